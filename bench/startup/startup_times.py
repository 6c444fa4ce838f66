#!/usr/bin/env python3
"""Start-up figures of one or more builds of the game, measured side by side.

    bench/startup/startup_times.py [--rounds N] [--warm] NAME=PATH/TO/nock [NAME=...]

A build may carry flags of its own: "gl=build/bin/nock --renderer gpu".

Each round runs every build once per case, in turn, so that the machine's load falls on all of
them alike; the table shows the median (and the lowest and highest) of the rounds, in ms:

  window-first-frame   a window (on one Xvfb server started beforehand) until its first frame is shown, no sound device
  window+sound         the same with SDL's dummy sound device (a device that plays, unheard)
  window-main-cpu      no sound device: CPU time of the main thread until the first frame
  window+sound-main-cpu  the same with the dummy sound device
  window+sound-2s      with the dummy device: until the 120th frame (two seconds at 60 Hz, when nothing stalls)
  window+sound-longest with the dummy device: the longest time between two of those first 120 frames
  headless-first-tick  --headless until the first tick runs (its "run: quit after" line)
  version              --version, the whole process

Every run gets a data folder of its own; with --warm the folder is kept between the rounds of a
build, so caches made by the first round serve the later ones."""
import argparse
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def build_shim(folder):
    out = os.path.join(folder, "first_frame_shim.so")
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", "-o", out, os.path.join(HERE, "first_frame_shim.c"), "-ldl"],
                   check=True)
    return out


def start_xvfb():
    """One X server for every window run (as xvfb-run would start), so its start-up is not counted."""
    if not shutil.which("Xvfb"):
        print("no Xvfb: the window cases are left out", file=sys.stderr)
        return None
    read, write = os.pipe()
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as f:
        display = ":" + f.readline().strip()
    return proc, display


def elapsed_until(cmd, env, marker):
    """ms from exec until a stderr line starting with `marker` (or until exit when marker is None).
    For the frame markers: the first frame, the last one, or the longest gap between frames."""
    env = dict(env)
    t0 = time.monotonic_ns()
    env["NOCK_T0_NS"] = str(t0)
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    found = None
    frames = []
    cpu = []
    for line in proc.stderr:
        if marker is None:
            continue
        if line.startswith("frame-ms"):
            frames.append(float(line.split()[1]))
            cpu.append(float(line.split()[2]))
        elif not marker.startswith("frame") and line.startswith(marker) and found is None:
            found = (time.monotonic_ns() - t0) / 1e6
    proc.wait()
    if marker is None:
        return (time.monotonic_ns() - t0) / 1e6
    if marker == "frame-first":
        return frames[0] if frames else None
    if marker == "frame-first-cpu":
        return cpu[0] if cpu else None
    if marker == "frame-last":
        return frames[-1] if frames else None
    if marker == "frame-gap":
        return max(b - a for a, b in zip(frames, frames[1:])) if len(frames) > 1 else None
    return found


def print_table(results, builds, cases):
    print(f"{'case':22}" + "".join(f"{name:>26}" for name, _ in builds))
    for case in cases:
        row = f"{case:22}"
        for name, _ in builds:
            v = results[(name, case)]
            row += f"{statistics.median(v):>10.1f} ({min(v):6.1f}-{max(v):6.1f})" if v else f"{'-':>26}"
        print(row)


def print_rows(results, builds, start):
    """ROW lines (figure, nock, versus, ratio, target): each build's windowed first frame against its
    own headless first tick, measured in the same rounds."""
    def med(name, case):
        v = results[(name, case)]
        return statistics.median(v) if v else None

    for name, path in builds:
        head = med(name, "headless-first-tick")
        for case, what in (("window+sound", "dummy sound device"), ("window-first-frame", "no sound device")):
            w = med(name, case)
            if w is None or head is None:
                continue
            flags = " ".join(path[1:]) or "renderer auto"
            print(f"ROW\tfirst frame in a window (Xvfb, {what}; {start}), {flags}: ms\t{w:.0f}"
                  f"\theadless first tick: {head:.0f}\t+{w - head:.0f} ms\t<= headless + 150")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--warm", action="store_true", help="keep each build's data folder between rounds")
    ap.add_argument("--rows", action="store_true", help="bench/run-all's rows instead of the table")
    ap.add_argument("builds", nargs="+", help="NAME=PATH [FLAGS]")
    args = ap.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    builds = [(name, shlex.split(path)) for name, path in builds]
    work = tempfile.mkdtemp(prefix="nock-startup-")
    shim = build_shim(work)
    xvfb = start_xvfb()
    base_env = {k: v for k, v in os.environ.items() if k not in ("SDL_AUDIODRIVER", "LD_PRELOAD")}
    cases = {
        "window-first-frame": ({"LD_PRELOAD": shim}, [], "frame-first"),
        "window+sound": ({"LD_PRELOAD": shim, "SDL_AUDIODRIVER": "dummy"}, [], "frame-first"),
        "window-main-cpu": ({"LD_PRELOAD": shim}, [], "frame-first-cpu"),
        "window+sound-main-cpu": ({"LD_PRELOAD": shim, "SDL_AUDIODRIVER": "dummy"}, [], "frame-first-cpu"),
        "window+sound-2s": ({"LD_PRELOAD": shim, "SDL_AUDIODRIVER": "dummy", "NOCK_FRAMES": "120"}, [], "frame-last"),
        "window+sound-longest": ({"LD_PRELOAD": shim, "SDL_AUDIODRIVER": "dummy", "NOCK_FRAMES": "120"}, [], "frame-gap"),
        "headless-first-tick": ({}, ["--headless", "--quit-after", "0"], "run: quit after"),
        "version": ({}, ["--version"], None),
    }
    results = {(name, case): [] for name, _ in builds for case in cases}
    folders = {name: os.path.join(work, name + "-warm") for name, _ in builds}
    for r in range(args.rounds):
        for case, (extra_env, flags, marker) in cases.items():
            for name, path in builds:
                data = folders[name] if args.warm else tempfile.mkdtemp(dir=work)
                cmd = path[:1] + ["--data-dir", data] + path[1:] + flags
                env = dict(base_env, **extra_env)
                if case.startswith("window"):
                    if not xvfb:
                        continue
                    env["DISPLAY"] = xvfb[1]
                value = elapsed_until(cmd, env, marker)
                if value is not None:
                    results[(name, case)].append(value)
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
    if args.rows:
        print_rows(results, builds, "later starts, caches made" if args.warm else "a first start")
    else:
        print_table(results, builds, cases)
    if xvfb:
        xvfb[0].terminate()
        xvfb[0].wait()
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
