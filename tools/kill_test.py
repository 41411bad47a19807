#!/usr/bin/env python3
"""Kills the game with SIGKILL at random moments while it writes the profile, then checks the file:
it must pass SQLite's integrity check, open as a profile (never set aside), and hold every value
the game had committed before it died.

    tools/kill_test.py                         1,000 kills on build/dev, 3 processes at a time
    tools/kill_test.py --kills 50 --jobs 2 --build build/asan

Each round runs one of these on a profile of its own worker, at --log-level debug, where the game
announces every write ("Profile: saving ...") and confirms it once committed ("Profile: saved ..."):

    first-start  a fresh profile, the menu's first start (every key written in a row)
    menu         the monkey in the menu (settings, names, purchases, rewards)
    parking      a parking bot run (first start when fresh, coins and unlocks at the win)
    career       a career bot run (first start when fresh, level results at the end)

The kill lands right after a randomly chosen "saving" line, after a random pause of 0 to 3 ms, so
that it falls before, inside or just after the write. Afterwards the file (with its log) is copied
and checked with SQLite, read back with `haulage --dump-profile` (which changes nothing), and
compared key by key with what the game had confirmed: each value must be the confirmed one, or one
announced after it (the write under way when the process died, or one that failed and waited). A value that is neither is "lost"; a file that
fails a check, or that the next start sets aside, is "corrupt". The next round of the worker goes on
with the same file, so damage would show up in later rounds too.

Exit code 0 when nothing was corrupt or lost, 1 otherwise. --sabotage deletes the profile's
write-ahead log after each kill (committed writes that were not yet copied into the main file),
to show that the check does report lost values.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time
from collections import Counter

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
last = {}  # worker folder -> the values its last check read back
SAVING = re.compile(r'\] Profile: saving "([^"]*)"\t(\w+)\t(.*)$')
SAVED = re.compile(r'\] Profile: saved "([^"]*)"$')
# Weights: most rounds are the short runs, whose writes come early.
SCENARIOS = [("first-start", 4), ("menu", 4), ("parking", 1), ("career", 0.5)]


def dump(binary, profile):
    """The profile's values as --dump-profile prints them: {key: (type, value)}, or None and why."""
    p = subprocess.run([binary, "--dump-profile", "--profile", profile], capture_output=True, text=True,
                       errors="replace", timeout=60)
    if p.returncode != 0:
        return None, "dump-profile exit %d: %s" % (p.returncode, (p.stderr or p.stdout).strip()[:300])
    values = {}
    for line in p.stdout.splitlines():
        parts = line.split("\t", 2)
        if len(parts) == 3:
            values[parts[0]] = (parts[1], parts[2])
    return values, ""


def integrity(profile, scratch):
    """SQLite's own checks on a copy of the file and its log, opened as the next start would."""
    copy = os.path.join(scratch, "copy.db")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(copy + suffix):
            os.remove(copy + suffix)
    shutil.copyfile(profile, copy)
    if os.path.exists(profile + "-wal"):
        shutil.copyfile(profile + "-wal", copy + "-wal")
    try:
        con = sqlite3.connect(copy)
        try:
            check = con.execute("PRAGMA integrity_check").fetchall()
            app_id = con.execute("PRAGMA application_id").fetchone()[0]
        finally:
            con.close()
    except sqlite3.DatabaseError as e:
        return "sqlite: %s" % e
    if check != [("ok",)]:
        return "integrity_check: %s" % check[:3]
    if app_id != 0x4841554C:
        return "application_id %#x" % app_id
    return ""


class Totals:
    def __init__(self):
        self.lock = threading.Lock()
        self.kills = 0
        self.ended = 0        # ran to the end before the chosen write came
        self.timeouts = 0
        self.writes_seen = 0
        self.by_scenario = Counter()
        self.corrupt = []     # (round, scenario, what)
        self.lost = []        # (round, scenario, key, expected, got)
        self.rounds = 0
        self.most_writes = {}  # (scenario, fresh profile) -> writes of the last run that ended alone


def command(args, binary, scenario, profile, rng):
    base = [binary, "--headless", "--log-level", "debug", "--profile", profile, "--offline"]
    if scenario == "first-start":
        return base + ["--scene", "1", "--frames", "120"]
    if scenario == "menu":
        return base + ["--scene", "1", "--monkey", str(rng.randrange(1 << 30)), "--frames", str(60 * 60)]
    if scenario == "parking":
        return base + ["--play", "parking:%d" % rng.randint(1, 10)]
    return base + ["--play", "career:city:1"]


def one_round(args, binary, worker_dir, rng, totals, number):
    profile = os.path.join(worker_dir, "profile.db")
    scenario = rng.choices([s for s, _ in SCENARIOS], [w for _, w in SCENARIOS])[0]
    if scenario == "first-start" or not os.path.exists(profile):
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(profile + suffix):
                os.remove(profile + suffix)
        baseline = {}  # the menu and the bots make the first start themselves
    else:
        baseline = last.get(worker_dir)  # what the previous round's check read back
        if baseline is None:
            baseline, why = dump(binary, profile)
            if baseline is None:
                with totals.lock:
                    totals.corrupt.append((number, scenario, "before the run: " + why))
                return False
    # The write to kill at: any of those such a run makes (as many as the most seen when one ended
    # by itself; a fresh profile's runs make the first start's writes too).
    fresh = not baseline
    with totals.lock:
        most = totals.most_writes.get((scenario, fresh), 100 if fresh else 20)
    kill_at = rng.randint(1, max(1, most))
    pause = rng.uniform(0.0, 0.003)
    env = dict(os.environ)
    env["SDL_VIDEODRIVER"] = "dummy"
    env["ASAN_OPTIONS"] = "detect_leaks=0"
    env["XDG_DATA_HOME"] = worker_dir  # events and crash logs of the run stay in the worker's folder
    p = subprocess.Popen(command(args, binary, scenario, profile, rng), stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, env=env, preexec_fn=lambda: os.nice(5))
    committed = dict(baseline)
    unconfirmed = {}  # key -> values announced since its last confirmation
    inflight = None
    seen = 0
    killed = False
    set_aside = False
    deadline = time.monotonic() + args.timeout
    timer = threading.Timer(args.timeout, lambda: p.kill())
    timer.start()
    try:
        for raw in p.stderr:
            line = raw.decode("utf-8", "replace").rstrip("\n")
            if "moved aside" in line or "not a readable profile" in line:
                set_aside = True
            m = SAVING.search(line)
            if m:
                inflight = (m.group(1), (m.group(2), m.group(3)))
                # Until it is confirmed the file may hold this value or the last confirmed one; a
                # write that failed (no "saved") is saved later with another, unannounced.
                unconfirmed.setdefault(inflight[0], []).append(inflight[1])
                seen += 1
                if seen == kill_at and not killed:
                    if pause > 0.0005:
                        time.sleep(pause)
                    os.kill(p.pid, signal.SIGKILL)
                    killed = True
                continue
            m = SAVED.search(line)
            if m and inflight and inflight[0] == m.group(1):
                committed[inflight[0]] = inflight[1]
                unconfirmed.pop(inflight[0], None)
                inflight = None
    finally:
        timer.cancel()
        p.wait()
    timed_out = not killed and time.monotonic() >= deadline
    if killed and p.returncode != -signal.SIGKILL:
        killed = False  # it had ended on its own just before
    if killed and args.sabotage and os.path.exists(profile + "-wal"):
        os.remove(profile + "-wal")  # what a store that lost its log would leave

    problems = []
    if set_aside:
        problems.append("the game set the profile aside at start")
    if any(n.startswith("profile.db.bad-") for n in os.listdir(worker_dir)):
        problems.append("a set-aside profile file appeared")
    if os.path.exists(profile):
        why = integrity(profile, worker_dir)
        if why:
            problems.append(why)
        values, why = dump(binary, profile)
    else:
        values, why = ({}, "") if seen == 0 else (None, "no profile file after %d writes" % seen)
    if values is None:
        problems.append(why)
    lost = []
    if values is not None:
        for key, want in committed.items():
            got = values.get(key)
            if got == want or got in unconfirmed.get(key, []):
                continue
            lost.append((key, want, got))
        for key, got in values.items():
            if key not in committed and got not in unconfirmed.get(key, []):
                lost.append((key, None, got))
    with totals.lock:
        totals.rounds += 1
        totals.writes_seen += seen
        totals.by_scenario[scenario + (" killed" if killed else " ended")] += 1
        if killed:
            totals.kills += 1
        elif timed_out:
            totals.timeouts += 1
        else:
            totals.ended += 1
            totals.most_writes[(scenario, fresh)] = max(seen, 1)
        for what in problems:
            totals.corrupt.append((number, scenario, what))
        for key, want, got in lost:
            totals.lost.append((number, scenario, key, want, got))
    last[worker_dir] = values if not problems and not lost else None
    if problems:
        # Keep the evidence and go on with a fresh profile.
        keep = os.path.join(args.out, "round-%d" % number)
        os.makedirs(keep, exist_ok=True)
        for name in os.listdir(worker_dir):
            if name.startswith("profile.db"):
                shutil.move(os.path.join(worker_dir, name), os.path.join(keep, name))
    return killed


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "dev"), help="build folder (default build/dev)")
    ap.add_argument("--kills", type=int, default=1000, help="how many kills (default 1000)")
    ap.add_argument("--jobs", type=int, default=3, help="games at a time (default 3)")
    ap.add_argument("--seed", type=int, default=1, help="seed of the choices (default 1)")
    ap.add_argument("--timeout", type=float, default=300.0, help="seconds a run may take (default 300)")
    ap.add_argument("--out", default=None, help="folder for the workers' profiles and kept evidence")
    ap.add_argument("--sabotage", action="store_true",
                    help="delete the profile's log after each kill, to see the check report lost values")
    args = ap.parse_args()
    binary = os.path.join(args.build, "bin", "haulage")
    if not os.access(binary, os.X_OK):
        print("kill_test: no %s (cmake --build %s --target haulage)" % (binary, args.build))
        return 2
    args.out = args.out or tempfile.mkdtemp(prefix="haulage-kill-test-")
    totals = Totals()
    started = time.monotonic()
    print("kill_test: %d kills with %s, %d at a time, seed %d, files in %s"
          % (args.kills, binary, args.jobs, args.seed, args.out), flush=True)
    counter = [0]
    lock = threading.Lock()

    def worker(index):
        rng = random.Random(args.seed * 1000 + index)
        worker_dir = os.path.join(args.out, "worker-%d" % index)
        os.makedirs(worker_dir, exist_ok=True)
        while True:
            with lock:
                if totals.kills >= args.kills:
                    return
                counter[0] += 1
                number = counter[0]
            one_round(args, binary, worker_dir, rng, totals, number)

    threads = [threading.Thread(target=worker, args=(i,), daemon=True) for i in range(max(1, args.jobs))]
    for t in threads:
        t.start()
    next_report = time.monotonic() + 60
    while any(t.is_alive() for t in threads):
        time.sleep(0.5)
        if time.monotonic() >= next_report:
            next_report += 60
            with totals.lock:
                print("  ... %d kills, %d runs ended first, %d corrupt, %d lost, %.0f min"
                      % (totals.kills, totals.ended, len(totals.corrupt), len(totals.lost),
                         (time.monotonic() - started) / 60), flush=True)
    t = totals
    print("kill_test: %d rounds in %.0f s: %d killed during writes, %d ended before their kill, %d timed out; "
          "%d writes seen" % (t.rounds, time.monotonic() - started, t.kills, t.ended, t.timeouts, t.writes_seen))
    for name, n in sorted(t.by_scenario.items()):
        print("    %6d  %s" % (n, name))
    print("  corrupt: %d   lost values: %d" % (len(t.corrupt), len(t.lost)))
    for number, scenario, what in t.corrupt[:50]:
        print("  CORRUPT round %d (%s): %s" % (number, scenario, what))
    for number, scenario, key, want, got in t.lost[:50]:
        print("  LOST round %d (%s): %s: committed %s, file has %s" % (number, scenario, key, want, got))
    return 1 if (t.corrupt or t.lost) else 0


if __name__ == "__main__":
    sys.exit(main())
