#!/usr/bin/env bash
# Plays career levels headless with the bot, all at once (one process a core), and prints
# one line a level: the level, the seconds the run took, and the bot's result line.
#   tools/run_career_levels.sh [LEVEL...]   LEVEL: career:city:3, city:3 or city (all ten)
# Without levels it plays all forty, each from a first-start profile of its own. Exit
# status 1 when any listed level is not completed.
# HAULAGE names the game binary (default build/release/bin/haulage, where ./play builds it);
# HAULAGE_JOBS the parallel runs.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${HAULAGE:-$here/build/release/bin/haulage}
jobs=${HAULAGE_JOBS:-$(nproc)}
if [ ! -x "$bin" ]; then
    echo "no game binary at $bin (run ./play --help once to build it, or set HAULAGE)" >&2
    exit 2
fi

levels=()
add_mode() {
    local mode=$1 skip=${2:-}
    for n in $(seq 1 10); do
        case " $skip " in *" $n "*) continue ;; esac
        levels+=("career:$mode:$n")
    done
}
if [ $# -eq 0 ]; then
    add_mode city
    add_mode jungle
    add_mode snow
    add_mode dessert
else
    for a in "$@"; do
        a=${a#career:}
        case $a in
            city | jungle | snow | dessert) add_mode "$a" ;;
            *:*) levels+=("career:$a") ;;
            *) echo "not a level: $a (career:MODE:N, MODE:N or MODE)" >&2; exit 2 ;;
        esac
    done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export bin work
run_one() {
    local level=$1 dir
    dir="$work/${level//:/_}"
    mkdir -p "$dir"
    local start end rc line
    start=$(date +%s.%N)
    "$bin" --headless --log-level warn --profile "$dir/profile.db" --events "$dir/events.jsonl" \
        --play "$level" > "$dir/out" 2> "$dir/err"
    rc=$?
    end=$(date +%s.%N)
    line=$(grep '^result: ' "$dir/out" | tail -n 1)
    [ -n "$line" ] || line="result: failed $level (exit $rc, no result line: $(tail -n 1 "$dir/err"))"
    printf '%s\t%.1fs\t%s\t%d\n' "$level" "$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')" "$line" "$rc" > "$dir/line"
}
export -f run_one
printf '%s\n' "${levels[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}

failed=0
for level in "${levels[@]}"; do
    f="$work/${level//:/_}/line"
    if [ ! -f "$f" ]; then
        printf '%s\t-\tresult: failed %s (not run)\n' "$level" "$level"
        failed=1
        continue
    fi
    IFS=$'\t' read -r name secs line rc < "$f"
    printf '%-20s %8s  %s\n' "$name" "$secs" "$line"
    [ "$rc" = 0 ] || failed=1
done
exit $failed
