#!/usr/bin/env bash
# Writes the map of every drift track: OUTDIR/track_01.png .. track_10.png. A track that
# does not load (its file refused by the checker) is named with the reason, and the script
# exits 1.
#   tools/drift_maps.sh OUTDIR [HAULAGE]   (HAULAGE: the game binary, default build/bin/haulage)
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 OUTDIR [HAULAGE]" >&2
    exit 2
fi
out=$1
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-${HAULAGE:-$here/build/bin/haulage}}
mkdir -p "$out"
fail=0
for n in $(seq 1 10); do
    file=$(printf '%s/track_%02d.png' "$out" "$n")
    if ! "$bin" --log-level off --map "drift:$n" --screenshot "$file"; then
        echo "drift $n: no map" >&2
        fail=1
    fi
done
exit $fail
