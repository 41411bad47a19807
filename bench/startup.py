#!/usr/bin/env python3
"""Start-up: from launching the game to its first frame drawn in a window (SDL's offscreen
driver: no display needed), straight into the menu (--scene 1; the splash's ten seconds are
the game's own). The first run is the cold one; the median of the others is the warm
start. Target: warm start at most 300 ms.

    taskset -c 2-14 bench/startup.py [build/rel] [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/rel"
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 8
exe = os.path.join(build, "bin", "haulage")
env = dict(os.environ, SDL_VIDEODRIVER="offscreen")
times = []
with tempfile.TemporaryDirectory() as tmp:
    profile = os.path.join(tmp, "profile.db")
    for i in range(runs):
        start = time.monotonic()
        p = subprocess.Popen([exe, "--scene", "1", "--frames", "3", "--log-level", "info", "--profile", profile],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env, text=True)
        seen = None
        for line in p.stderr:
            if "first frame drawn" in line and seen is None:
                seen = time.monotonic() - start
        p.wait()
        if seen is None:
            sys.exit(f"startup: run {i + 1} drew no frame (exit code {p.returncode})")
        times.append(seen * 1000.0)
load = os.getloadavg()[0]
print("runs (ms): " + " ".join(f"{t:.0f}" for t in times))
print(f"cold_ms={times[0]:.0f} warm_median_ms={statistics.median(times[1:]):.0f} (target 300) load={load:.1f}")
