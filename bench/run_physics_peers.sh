#!/usr/bin/env bash
# Cost of one game step for 1, 8 and 32 trucks (8 t, four wheels, circling on a plane,
# never touching), in one run on one core: our engine against a plain Bullet
# btRaycastVehicle program (in physics_peers_bench) and against Debian's godot3-server
# running the same trucks as VehicleBody nodes headless (physics_peers_godot.gd).
# Targets: at most 1.0 x the plain-Bullet cost and at most 0.5 x Godot's.
#   CORE=3 bench/run_physics_peers.sh      (default core 2; BUILD=build/bench)
set -euo pipefail
cd "$(dirname "$0")/.."
CORE=${CORE:-2}
BUILD=${BUILD:-build/bench}

cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DHAULAGE_BENCH=ON -DHAULAGE_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j8 --target physics_peers_bench >/dev/null

echo "== ours and plain Bullet (taskset -c $CORE)"
peers=$(taskset -c "$CORE" "$BUILD/bin/physics_peers_bench" --benchmark_color=false)
echo "$peers"

echo "== Godot (godot3-server, VehicleBody, --fixed-fps 60, taskset -c $CORE)"
godot=""
if ! command -v godot3-server >/dev/null 2>&1; then
  # Only this benchmark needs it; it is not part of the project's dependencies.
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  if ! { $SUDO apt-get install -y -qq --no-install-recommends godot3-server >/dev/null 2>&1; }; then
    echo "godot3-server is not installable here (apt-get install godot3-server failed): no Godot figures"
  fi
fi
if command -v godot3-server >/dev/null 2>&1; then
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cp bench/physics_peers_godot.gd "$scratch/"
  for n in 1 8 32; do
    line=$(cd "$scratch" && TRUCKS=$n taskset -c "$CORE" timeout 300 godot3-server -s physics_peers_godot.gd \
             --fixed-fps 60 2>/dev/null | grep '^godot ' || true)
    if [ -z "$line" ]; then
      echo "godot3-server did not report for N=$n (it did not run headless here)"
    else
      echo "$line"
      godot+="$line"$'\n'
    fi
  done
fi

echo "== per game step, ratios (ours / peer)"
for n in 1 8 32; do
  p=$(echo "$peers" | grep "^peer N=$n " || true)
  [ -z "$p" ] && continue
  ours=$(echo "$p" | sed -E 's/.*haulage_us=([0-9.]+).*/\1/')
  bullet=$(echo "$p" | sed -E 's/.*bullet_us=([0-9.]+).*/\1/')
  naive=$(echo "$p" | sed -E 's/.*bullet_naive_us=([0-9.]+).*/\1/')
  g=$(echo "$godot" | grep "^godot N=$n " | sed -E 's/.*us_per_step=([0-9.]+).*/\1/' || true)
  awk -v n="$n" -v o="$ours" -v b="$bullet" -v nv="$naive" -v g="${g:-}" 'BEGIN {
    rb = o / b
    line = sprintf("N=%-2d ours %8.2f us | Bullet %8.2f us (rays from inside the chassis: %.2f) -> %.2fx %s", n, o, b, nv, rb, (rb <= 1.0 ? "(<= 1.0: ok)" : "(> 1.0: over target)"))
    if (g != "") { rg = o / g; line = line sprintf(" | Godot %8.2f us -> %.2fx %s", g, rg, (rg <= 0.5 ? "(<= 0.5: ok)" : "(> 0.5: over target)")) }
    else line = line " | Godot: no figure"
    print line
  }'
done
