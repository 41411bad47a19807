#!/usr/bin/env python3
"""Soak: `haulage --soak N` goes once round every scene and level as a warm-up (splash, menu, the
forty career levels from the menu, the parking list and its ten courses, the drift scenes), then
makes N more scene changes round the same tour, printing the memory in use at every round. This
script runs it on a profile of its own and judges the growth of the heap's live bytes over the N
changes (the resident size is printed too, but the allocator keeps freed pages, so it is noisy).

    tools/soak.py                           1,000 changes on build/dev, growth under 1 MB
    tools/soak.py --changes 200 --build build/asan --limit-kb 512

Exit code 0 when the heap grew less than --limit-kb, 1 otherwise (or when the run failed).
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FINAL = re.compile(r"soak: (\d+) scene changes after a warm-up of (\d+): heap ([\d.]+) -> ([\d.]+) MB \(([+-]\d+) KB\), "
                   r"resident ([\d.]+) -> ([\d.]+) MB \(([+-]\d+) KB\)")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "dev"), help="build folder (default build/dev)")
    ap.add_argument("--changes", type=int, default=1000, help="scene changes after the warm-up (default 1000)")
    ap.add_argument("--limit-kb", type=int, default=1024, help="largest heap growth that passes (default 1024)")
    args = ap.parse_args()
    binary = os.path.join(args.build, "bin", "haulage")
    if not os.access(binary, os.X_OK):
        print("soak: no %s (cmake --build %s --target haulage)" % (binary, args.build))
        return 2
    folder = tempfile.mkdtemp(prefix="haulage-soak-")
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0", XDG_DATA_HOME=folder)
    cmd = [binary, "--headless", "--soak", str(args.changes), "--log-level", "warn", "--offline",
           "--profile", os.path.join(folder, "profile.db")]
    print("soak: %s" % " ".join(cmd), flush=True)
    started = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True, errors="replace")
    final = None
    for line in p.stdout:
        line = line.rstrip("\n")
        if line.startswith("soak: "):
            print(line, flush=True)
            final = FINAL.search(line) or final
    p.wait()
    seconds = time.monotonic() - started
    if p.returncode != 0 or not final:
        print("soak: the run failed (exit %d) after %.0f s" % (p.returncode, seconds))
        return 1
    changes, heap_kb, resident_kb = int(final.group(1)), int(final.group(5)), int(final.group(8))
    ok = heap_kb < args.limit_kb
    print("soak: %s: %d scene changes in %.0f s; heap %+d KB (%+.2f KB a change), resident %+d KB; limit %d KB"
          % ("pass" if ok else "FAIL", changes, seconds, heap_kb, heap_kb / max(1, changes), resident_kb,
             args.limit_kb))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
