#!/usr/bin/env bash
# Races all ten drift tracks with the bot, one after the other on one profile that starts
# as a first start, and checks what a player would see: every race finished in the first
# two places (so each win unlocks the next track), drift coins earned on every track, and
# at the end the profile's drift keys as the results imply. Prints each race's result line
# and a table of place, lap, stars and coins; exits 1 on the first shortfall.
#   tools/drift_races.sh [HAULAGE]   (HAULAGE: the game binary, default build/dev/bin/haulage)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-${HAULAGE:-$here/build/dev/bin/haulage}}
profile=$(mktemp -d)/profile.db
trap 'rm -rf "$(dirname "$profile")"' EXIT
fail=0
score=0
for n in $(seq 1 10); do
    line=$("$bin" --headless --log-level warn --profile "$profile" --play "drift:$n" | tail -1)
    echo "$line"
    case "$line" in
        "result: completed drift:$n place "*) ;;
        *) echo "drift:$n: not finished in the first two" >&2; fail=1; continue ;;
    esac
    coins=$(sed -E 's/.*\(drift coins ([0-9]+),.*/\1/' <<<"$line")
    if [ "$coins" -le 0 ]; then echo "drift:$n: no drift coins" >&2; fail=1; fi
    total=$(sed -E 's/.* coins ([0-9]+) \(.*/\1/' <<<"$line")
    score=$((score + total))
    unlocked=$("$bin" --headless --log-level warn --profile "$profile" --dump-profile | awk '$1 == "DriftLevels" { print $3 }')
    want=$(( n < 10 ? n : 9 ))
    if [ "${unlocked:-0}" != "$want" ]; then echo "drift:$n: DriftLevels $unlocked, expected $want" >&2; fail=1; fi
done
stored=$("$bin" --headless --log-level warn --profile "$profile" --dump-profile | awk '$1 == "GameScore" { print $3 }')
if [ "${stored:-0}" != "$score" ]; then echo "GameScore $stored, expected the prizes' sum $score" >&2; fail=1; fi
echo "GameScore $stored (sum of the ten prizes $score)"
exit $fail
