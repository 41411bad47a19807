#!/usr/bin/env python3
"""Fuzzes the shipped level files: seeded mutations of every career level, road network, parking
course and drift track, each run through its loader and checker, its --map picture and a short
start of its scene (bin/haulage_fuzz_levels does the work, one line per input).

    tools/fuzz_levels.py                               10,000 inputs on build/asan, 4 processes
    tools/fuzz_levels.py --inputs 100000 --jobs 4 --scene-every 10 --map-every 4    the long run
    tools/fuzz_levels.py --build build/dev --from 5000 --inputs 20 --only city_03.json

Processes run at low priority, each capped in memory (--memory-mb: through ASan's own RSS and
allocation limits for a sanitizer build, whose shadow memory rules out an address-space limit,
and through RLIMIT_AS otherwise) and watched for a hang (--timeout seconds without an input
finishing). A crashed or hung process is started again after the input that stopped it. The
summary counts the clean outcomes (accepted, refused by kind of message) and lists every crash,
hang and process over the memory cap with the seed that reproduces it:

    bin/haulage_fuzz_levels --from SEED --count 1 --log-level info

Exit code 0 when there was no crash, hang or process over the cap, 1 otherwise.
"""
import argparse
import os
import re
import resource
import select
import signal
import subprocess
import sys
import threading
import time
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def is_sanitized(binary):
    try:
        out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=False).stdout
    except OSError:
        return False
    return "libasan" in out or "libubsan" in out


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.done = 0
        self.accepted = 0
        self.scenes = 0
        self.maps = 0
        self.refusals = Counter()
        self.crashes = []   # (seed, file, how, excerpt)
        self.hangs = []     # (seed, file)
        self.over_memory = []
        self.max_rss_kb = 0
        self.processes = 0


def shape(message):
    """A refusal's kind: its file and indices dropped, numbers as #."""
    m = re.sub(r"^[^:]*\.json: ", "", message)
    m = re.sub(r"\[\d+\]", "[]", m)
    m = re.sub(r"-?\d+(\.\d+)?(e[+-]?\d+)?", "#", m)
    m = re.sub(r"got .*", "got ...", m)
    m = re.sub(r"last read: .*", "last read: ...", m)
    return m[:110]


def run_batch(args, first, count, totals, sanitized):
    """Runs inputs first..first+count-1, restarting after a crash or a hang. Returns nothing."""
    binary = os.path.join(args.build, "bin", "haulage_fuzz_levels")
    seed = first
    end = first + count
    while seed < end:
        cmd = [binary, "--from", str(seed), "--count", str(end - seed)]
        if args.only:
            cmd += ["--only", args.only]
        if args.no_scene:
            cmd.append("--no-scene")
        if args.scene_every > 1:
            cmd += ["--scene-every", str(args.scene_every)]
        if args.map_every > 1:
            cmd += ["--map-every", str(args.map_every)]
        env = dict(os.environ)
        env.pop("HAULAGE_ASSETS", None)
        env["SDL_VIDEODRIVER"] = "dummy"
        limit_mb = args.memory_mb

        def cap():
            os.nice(10)
            if not sanitized:
                resource.setrlimit(resource.RLIMIT_AS, (limit_mb << 20, limit_mb << 20))

        if sanitized:
            env["ASAN_OPTIONS"] = ("detect_leaks=0:abort_on_error=1:hard_rss_limit_mb=%d:malloc_limit_mb=%d:"
                                   "allocator_may_return_null=0" % (limit_mb, limit_mb))
            env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
        stderr_path = os.path.join(args.out, "stderr-%d.txt" % seed)
        with open(stderr_path, "wb") as err:
            p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=err, env=env, preexec_fn=cap)
        with totals.lock:
            totals.processes += 1
        current = None  # (seed, file) started and not done
        last = time.monotonic()
        buf = b""
        hung = False
        fd = p.stdout.fileno()
        while True:
            ready, _, _ = select.select([fd], [], [], 1.0)
            if ready:
                chunk = os.read(fd, 65536)
                if not chunk:
                    break
                buf += chunk
                while b"\n" in buf:
                    line, buf = buf.split(b"\n", 1)
                    text = line.decode("utf-8", "replace")
                    parts = text.split(" ", 3)
                    if parts[0] == "start" and len(parts) >= 3:
                        current = (int(parts[1]), parts[2])
                        last = time.monotonic()
                    elif parts[0] == "done" and len(parts) >= 4:
                        fields = text.split(" | ")
                        head = fields[0].split()
                        with totals.lock:
                            totals.done += 1
                            if head[3] == "accepted":
                                totals.accepted += 1
                            else:
                                totals.refusals[shape(fields[2] if len(fields) > 2 else "")] += 1
                            totals.maps += head[4] == "map=1"
                            totals.scenes += head[5] == "scene=1"
                        seed = int(head[1]) + 1
                        current = None
                        last = time.monotonic()
            if current is not None and time.monotonic() - last > args.timeout:
                hung = True
                os.kill(p.pid, signal.SIGKILL)
        _, status, usage = os.wait4(p.pid, 0)
        p.returncode = os.waitstatus_to_exitcode(status)
        with totals.lock:
            totals.max_rss_kb = max(totals.max_rss_kb, usage.ru_maxrss)
        over = usage.ru_maxrss > args.memory_mb * 1024
        excerpt = ""
        try:
            with open(stderr_path, "r", errors="replace") as f:
                lines = [l.rstrip() for l in f if l.strip()]
            keep = [l for l in lines if re.search(r"ERROR|runtime error|SUMMARY|rss limit|terminate|what\(\)|#[0-3] ", l)]
            excerpt = " / ".join((keep or lines)[-6:])[:600]
        except OSError:
            pass
        if current is None and p.returncode == 0 and not hung:
            os.remove(stderr_path)
            if over:
                with totals.lock:
                    totals.over_memory.append((seed - 1, "(batch)", usage.ru_maxrss // 1024))
            break
        if current is None:
            # Died between inputs (or before the first one): note it against the next input.
            current = (seed, "(between inputs)")
        with totals.lock:
            if hung:
                totals.hangs.append(current)
            elif over or "rss limit" in excerpt or "allocation" in excerpt and "exceed" in excerpt:
                totals.over_memory.append((current[0], current[1], usage.ru_maxrss // 1024))
            else:
                how = "signal %d" % -p.returncode if p.returncode < 0 else "exit %d" % p.returncode
                totals.crashes.append((current[0], current[1], how, excerpt))
        seed = current[0] + 1


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "asan"), help="build folder (default build/asan)")
    ap.add_argument("--inputs", type=int, default=10000, help="how many mutated inputs (default 10000)")
    ap.add_argument("--from", dest="first", type=int, default=0, help="first seed (default 0)")
    ap.add_argument("--jobs", type=int, default=4, help="processes at a time (default 4)")
    ap.add_argument("--batch", type=int, default=500, help="inputs per process (default 500)")
    ap.add_argument("--timeout", type=float, default=120.0, help="seconds an input may take (default 120)")
    ap.add_argument("--memory-mb", type=int, default=1024, help="memory cap of each process (default 1024)")
    ap.add_argument("--only", help="mutate this file only (city_03.json, roads_city.json, course05.json, ...)")
    ap.add_argument("--no-scene", action="store_true", help="loaders, checkers and maps only")
    ap.add_argument("--scene-every", type=int, default=1,
                    help="start the scene of accepted inputs whose seed is a multiple of this only (default 1: all)")
    ap.add_argument("--map-every", type=int, default=1,
                    help="draw the map of inputs whose seed is a multiple of this only (default 1: all)")
    ap.add_argument("--out", default=None, help="folder for the processes' error output (default a temp folder)")
    args = ap.parse_args()
    binary = os.path.join(args.build, "bin", "haulage_fuzz_levels")
    if not os.access(binary, os.X_OK):
        print("fuzz_levels: no %s (cmake --build %s --target haulage_fuzz_levels)" % (binary, args.build))
        return 2
    args.out = args.out or "/tmp/haulage-fuzz-levels-%d" % os.getpid()
    os.makedirs(args.out, exist_ok=True)
    sanitized = is_sanitized(binary)
    totals = Totals()
    batches = [(s, min(args.batch, args.first + args.inputs - s))
               for s in range(args.first, args.first + args.inputs, args.batch)]
    started = time.monotonic()
    print("fuzz_levels: %d inputs (seeds %d..%d) on %s%s, %d processes, %d MB each, %.0f s a hang%s"
          % (args.inputs, args.first, args.first + args.inputs - 1, args.build,
             " (ASan+UBSan)" if sanitized else "", args.jobs, args.memory_mb, args.timeout,
             "".join([", scenes of 1 in %d seeds" % args.scene_every if args.scene_every > 1 else "",
                      ", maps of 1 in %d" % args.map_every if args.map_every > 1 else ""])), flush=True)
    pending = list(batches)
    workers = []
    lock = threading.Lock()

    def worker():
        while True:
            with lock:
                if not pending:
                    return
                first, count = pending.pop(0)
            run_batch(args, first, count, totals, sanitized)

    for _ in range(max(1, args.jobs)):
        t = threading.Thread(target=worker, daemon=True)
        t.start()
        workers.append(t)
    next_report = time.monotonic() + 60
    while any(t.is_alive() for t in workers):
        time.sleep(1)
        if time.monotonic() >= next_report:
            next_report += 60
            with totals.lock:
                print("  ... %d done, %d crashes, %d hangs, %d over memory, max RSS %.0f MB, %.0f min"
                      % (totals.done, len(totals.crashes), len(totals.hangs), len(totals.over_memory),
                         totals.max_rss_kb / 1024, (time.monotonic() - started) / 60), flush=True)
    elapsed = time.monotonic() - started
    t = totals
    print("fuzz_levels: %d inputs in %.0f s in %d processes" % (t.done + len(t.crashes) + len(t.hangs) + len(t.over_memory),
                                                               elapsed, t.processes))
    print("  clean: %d (accepted %d, refused %d); maps drawn %d; scenes started %d"
          % (t.done, t.accepted, t.done - t.accepted, t.maps, t.scenes))
    print("  crashes: %d   hangs: %d   over %d MB: %d   largest process: %.0f MB"
          % (len(t.crashes), len(t.hangs), args.memory_mb, len(t.over_memory), t.max_rss_kb / 1024))
    for seed, name, how, excerpt in t.crashes:
        print("  CRASH seed %d (%s): %s: %s" % (seed, name, how, excerpt))
    for seed, name in t.hangs:
        print("  HANG seed %d (%s): no end within %.0f s" % (seed, name, args.timeout))
    for seed, name, mb in t.over_memory:
        print("  MEMORY seed %d (%s): %d MB" % (seed, name, mb))
    if t.crashes or t.hangs or t.over_memory:
        print("  reproduce: %s --from SEED --count 1 --log-level info   (error output in %s)" % (binary, args.out))
    print("  clean refusals by kind (most common first):")
    for kind, n in t.refusals.most_common(25):
        print("    %7d  %s" % (n, kind))
    return 1 if (t.crashes or t.hangs or t.over_memory) else 0


if __name__ == "__main__":
    sys.exit(main())
