#!/usr/bin/env python3
"""Game seconds per CPU second of a headless autoplay run, for one or more builds side by side.

    bench/autoplay_speed.py [--rounds N] [--battles K] [--seed S] NAME=PATH/TO/nock [NAME=...]

Each round runs every build once, in turn; the table gives the median over the rounds of the CPU
time (user + system) and of game seconds per CPU second, and tells whether every build printed the
same battle lines (it must: the speed-ups may not change what happens). Every run gets a fresh data
folder; with --warm-cache it starts with the sound cache a first run of the same build left."""
import argparse
import hashlib
import json
import os
import resource
import shutil
import statistics
import subprocess
import tempfile


def run(path, battles, seed, level, cache=None):
    data = tempfile.mkdtemp(prefix="nock-autoplay-")
    if cache and os.path.isdir(cache):
        shutil.copytree(cache, os.path.join(data, "cache"))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    out = subprocess.run([path, "--headless", "--autoplay", "--level", str(level), "--battles", str(battles),
                          "--seed", str(seed), "--data-dir", data],
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    game = sum(json.loads(line)["seconds"] for line in out.decode().splitlines() if line.startswith("{"))
    if cache and not os.path.isdir(cache) and os.path.isdir(os.path.join(data, "cache")):
        shutil.copytree(os.path.join(data, "cache"), cache)
    shutil.rmtree(data, ignore_errors=True)
    return cpu, game, hashlib.md5(out).hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--battles", type=int, default=10)
    ap.add_argument("--level", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--warm-cache", action="store_true", help="start each run with the build's sound cache")
    ap.add_argument("builds", nargs="+", help="NAME=PATH")
    args = ap.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    cpu = {n: [] for n, _ in builds}
    speed = {n: [] for n, _ in builds}
    digests = {n: set() for n, _ in builds}
    caches = {n: tempfile.mkdtemp(prefix="nock-cache-") + "/cache" if args.warm_cache else None for n, _ in builds}
    if args.warm_cache:
        for name, path in builds:
            run(path, 1, args.seed, args.level, caches[name])  # fills the cache
    for _ in range(args.rounds):
        for name, path in builds:
            c, g, d = run(path, args.battles, args.seed, args.level, caches[name])
            cpu[name].append(c)
            speed[name].append(g / c if c > 0 else 0.0)
            digests[name].add(d)
    print(f"{'build':12}{'cpu s (median)':>16}{'game s / cpu s':>16}  battle lines md5")
    for name, _ in builds:
        print(f"{name:12}{statistics.median(cpu[name]):>16.3f}{statistics.median(speed[name]):>16.1f}  "
              + ",".join(sorted(digests[name])))


if __name__ == "__main__":
    main()
