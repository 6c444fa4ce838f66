#!/usr/bin/env python3
"""CPU use of the game in a window (on one Xvfb server started beforehand), as % of one core.

    bench/still/still_cpu.py [--rounds N] [--seconds S] NAME=PATH/TO/nock [NAME=...]

Every case plays a fresh player into campaign level 1 (bench/still/*.script), waits until the
screen has settled, then counts the CPU time the game process (every thread: the software GL
rasteriser's too) and the X server spend over S seconds of wall time:

  still          the level-1 tutorial standing over the paused battle
  still-drawn    the same with --draw-every-frame: every frame drawn and shown, as before
  battle         the tutorial closed and the autoplay pilot fighting

each with SDL's GL renderer (Mesa's llvmpipe under Xvfb) and with its software renderer
(SDL_RENDER_DRIVER, which both older and newer builds obey). Rounds run every case of every build in turn, so the machine's load falls
on all alike; the table shows the median (lowest-highest) of the rounds. A build that does not
know --draw-every-frame (an older one) draws every frame anyway: its still-drawn is left out."""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "startup"))
from startup_times import start_xvfb  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """user + system time of a process and all its threads so far."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def supports(path, flag):
    out = subprocess.run([path, "--help"], capture_output=True, text=True).stdout
    return flag in out


def measure(path, script, flags, env, settle, seconds, xvfb_pid, work):
    """(game %, X server %) of one core over `seconds`, `settle` seconds after the tutorial shows."""
    data = tempfile.mkdtemp(dir=work)
    cmd = [path, "--data-dir", data, "--script", os.path.join(HERE, script), "--quit-after", "120"] + flags
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    shown = threading.Event()

    def drain():  # a full pipe would stall the game
        for line in proc.stderr:
            if line.strip() == "tutorial":
                shown.set()

    threading.Thread(target=drain, daemon=True).start()
    try:
        if not shown.wait(60):
            return None
        time.sleep(settle)
        g0, x0, t0 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), time.monotonic()
        time.sleep(seconds)
        g1, x1, t1 = cpu_seconds(proc.pid), cpu_seconds(xvfb_pid), time.monotonic()
        return 100 * (g1 - g0) / (t1 - t0), 100 * (x1 - x0) / (t1 - t0)
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def median_of(results, name, case, which=0):
    v = [r[which] for r in results.get((name, case), [])]
    return statistics.median(v) if v else None


def print_table(results, builds, cases, args):
    print(f"% of one core over {args.seconds:g} s, median (lowest-highest) of {args.rounds}; game process / X server")
    print(f"{'case':22}" + "".join(f"{name:>36}" for name, _ in builds))
    for case, _, _ in cases:
        row = f"{case:22}"
        for name, _ in builds:
            v = results[(name, case)]
            if not v:
                row += f"{'-':>36}"
                continue
            g = [a for a, _ in v]
            x = [b for _, b in v]
            row += f"{statistics.median(g):>9.1f} ({min(g):5.1f}-{max(g):5.1f}) / {statistics.median(x):6.1f}    "
        print(row)


def print_rows(results, name, args):
    """ROW lines: figure, nock, versus, ratio, target."""
    def f(v):
        return "-" if v is None else "%.1f" % v

    def ratio(a, b):
        return "-" if a is None or not b else "%.3f" % (a / b)

    for r in ("gl", "software"):
        still = median_of(results, name, f"still ({r})")
        drawn = median_of(results, name, f"still-drawn ({r})")
        battle = median_of(results, name, f"battle ({r})")
        x = median_of(results, name, f"still ({r})", 1)
        print(f"ROW\tstill screen (level-1 tutorial over the paused battle), {r}: % of one core\t{f(still)}"
              f"\tevery frame drawn: {f(drawn)}\t{ratio(still, drawn)}\t< 10 (X server: {f(x)})")
        print(f"ROW\t  busy battle, {r}: % of one core\t{f(battle)}\tstill screen: {f(still)}"
              f"\t{ratio(still, battle)}\t-")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--rounds", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=5.0)
    ap.add_argument("--rows", action="store_true", help="bench/run-all's rows (of the first build) instead of the table")
    ap.add_argument("builds", nargs="+", help="NAME=PATH")
    args = ap.parse_args()
    builds = [b.split("=", 1) for b in args.builds]
    xvfb = start_xvfb()
    if not xvfb:
        sys.exit(1)
    work = tempfile.mkdtemp(prefix="nock-still-")
    renderers = {"gl": "opengl", "software": "software"}
    # case: (script, flags, seconds to settle after the tutorial shows)
    kinds = {
        "still": ("tutorial.script", [], 1.5),
        "still-drawn": ("tutorial.script", ["--draw-every-frame"], 1.5),
        "battle": ("battle.script", [], 4.0),
    }
    cases = [(f"{kind} ({r})", kind, driver) for r, driver in renderers.items() for kind in kinds]
    knows = {name: supports(path, "--draw-every-frame") for name, path in builds}
    results = {(name, case): [] for name, _ in builds for case, _, _ in cases}
    env0 = {k: v for k, v in os.environ.items() if k not in ("SDL_RENDER_DRIVER", "LD_PRELOAD")}
    for r in range(args.rounds):
        for case, kind, driver in cases:
            script, flags, settle = kinds[kind]
            for name, path in builds:
                if flags and not knows[name]:
                    continue
                env = dict(env0, DISPLAY=xvfb[1], SDL_RENDER_DRIVER=driver)
                if driver == "software":  # the window's own pixels, not a GL texture in their place
                    env["SDL_FRAMEBUFFER_ACCELERATION"] = "0"
                got = measure(path, script, flags, env, settle, args.seconds, xvfb[0].pid, work)
                if got:
                    results[(name, case)].append(got)
        print(f"round {r + 1}/{args.rounds} done", file=sys.stderr)
    if args.rows:
        print_rows(results, builds[0][0], args)
    else:
        print_table(results, builds, cases, args)
    xvfb[0].terminate()
    xvfb[0].wait()
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
