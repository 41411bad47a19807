#!/usr/bin/env bash
# Writes the map of every career level: OUTDIR/city_01.png .. dessert_10.png.
#   tools/career_maps.sh OUTDIR [HAULAGE]   (HAULAGE: the game binary, default build/release/bin/haulage, where ./play builds it)
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [HAULAGE]" >&2
    exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-${HAULAGE:-$here/build/release/bin/haulage}}
mkdir -p "$out"
fail=0
for mode in city jungle snow dessert; do
    for n in $(seq 1 10); do
        file=$(printf '%s/%s_%02d.png' "$out" "$mode" "$n")
        if ! "$bin" --log-level warn --map "career:$mode:$n" --screenshot "$file"; then
            echo "$mode $n: no map" >&2
            fail=1
        fi
    done
done
exit $fail
