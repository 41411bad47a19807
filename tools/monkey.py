#!/usr/bin/env python3
"""Long monkey runs: `haulage --headless --monkey SEED` started in every scene of the game, each
for as many minutes of game time as asked (60 frames a second), in parallel. The monkey taps,
holds and drags on whatever is shown, presses keys and types; it wanders into other scenes as a
player does, and opens the game again when it quits.

    tools/monkey.py                               30 minutes from each scene on build/asan
    tools/monkey.py --minutes 2 --build build/dev --seed 7 --jobs 3

A run fails when the game crashes (a signal, or an exit code other than 0 and 1), when the
sanitizers report anything, or when the monkey finds the screen stuck (nothing changed for 30 s
of game time: exit code 1 with "monkey: stuck"). The summary lists every run with what the monkey
did and the first lines of any report; each run's output is kept in --out.

Exit code 0 when every run passed, 1 otherwise.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Build index and name of each scene a run starts in; the drift race (3) when the game has it.
SCENES = [(0, "Splash"), (1, "Menu"), (2, "Career"), (3, "Drift"), (4, "Parking"), (10, "DriftTest")]
SANITIZER = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")


def registered(binary, index):
    p = subprocess.run([binary, "--headless", "--scene", str(index), "--frames", "0", "--log-level", "off"],
                       capture_output=True, text=True, env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    return p.returncode != 2


def run(args, binary, index, name, seed, results, lock):
    folder = os.path.join(args.out, "%s-%d" % (name, seed))
    os.makedirs(folder, exist_ok=True)
    frames = int(args.minutes * 60 * 60)
    cmd = [binary, "--headless", "--scene", str(index), "--monkey", str(seed), "--frames", str(frames),
           "--log-level", "warn", "--profile", os.path.join(folder, "profile.db"), "--offline"]
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["ASAN_OPTIONS"] = "detect_leaks=0:abort_on_error=1"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    env["XDG_DATA_HOME"] = folder
    started = time.monotonic()
    with open(os.path.join(folder, "output.txt"), "wb") as out:
        p = subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, env=env, preexec_fn=lambda: os.nice(5))
    seconds = time.monotonic() - started
    with open(os.path.join(folder, "output.txt"), "r", errors="replace") as f:
        text = f.read()
    summary = ""
    for line in text.splitlines():
        if line.startswith("monkey: ") and " actions, " in line:
            summary = line
    reports = [l for l in text.splitlines() if SANITIZER.search(l)]
    if reports:
        verdict = "SANITIZER"
    elif p.returncode == 1 and "monkey: stuck" in text:
        verdict = "STUCK"
    elif p.returncode != 0:
        verdict = "CRASH (%s)" % ("signal %d" % -p.returncode if p.returncode < 0 else "exit %d" % p.returncode)
    else:
        verdict = "ok"
    with lock:
        results.append((name, seed, verdict, seconds, summary, reports[:3], folder))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "asan"), help="build folder (default build/asan)")
    ap.add_argument("--minutes", type=float, default=30.0, help="game time of each run (default 30)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the first run (default 1; each run adds one)")
    ap.add_argument("--jobs", type=int, default=3, help="games at a time (default 3)")
    ap.add_argument("--out", default=None, help="folder for the runs' output and profiles")
    args = ap.parse_args()
    binary = os.path.join(args.build, "bin", "haulage")
    if not os.access(binary, os.X_OK):
        print("monkey: no %s (cmake --build %s --target haulage)" % (binary, args.build))
        return 2
    args.out = args.out or tempfile.mkdtemp(prefix="haulage-monkey-")
    scenes = [(i, n) for i, n in SCENES if registered(binary, i)]
    print("monkey: %s, %.0f min of game time from each of %s, %d at a time, output in %s"
          % (binary, args.minutes, ", ".join(n for _, n in scenes), args.jobs, args.out), flush=True)
    results, lock = [], threading.Lock()
    pending = [(i, n, args.seed + k) for k, (i, n) in enumerate(scenes)]
    started = time.monotonic()

    def worker():
        while True:
            with lock:
                if not pending:
                    return
                index, name, seed = pending.pop(0)
            run(args, binary, index, name, seed, results, lock)

    threads = [threading.Thread(target=worker, daemon=True) for _ in range(max(1, args.jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    failed = 0
    for name, seed, verdict, seconds, summary, reports, folder in sorted(results):
        print("  %-10s seed %-4d %-10s %6.0f s  %s" % (name, seed, verdict, seconds, summary[len("monkey: "):]))
        for r in reports:
            print("      " + r)
        if verdict != "ok":
            failed += 1
            print("      output: %s" % os.path.join(folder, "output.txt"))
    print("monkey: %d runs, %.0f min of game time in all, %.0f s; %d failed"
          % (len(results), args.minutes * len(results), time.monotonic() - started, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
