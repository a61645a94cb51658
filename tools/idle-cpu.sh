#!/usr/bin/env bash
# Measures the CPU time an idle station uses: a headless run of 30 s on the
# real clock, TNC stand-in on COM1 playing nothing, no keys. Prints the CPU
# seconds used and the share of one core.
#
#   tools/idle-cpu.sh [SECONDS] [path/to/vemo]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
vemo="${2:-build/station/vemo}"
if [ ! -x "$vemo" ]; then
  cmake -S . -B build >/dev/null
  cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target vemo >/dev/null
fi
home="$(mktemp -d "${TMPDIR:-/tmp}/vemo-idle-XXXXXX")"
trap 'rm -rf "$home"' EXIT
cp -r stationdir/. "$home"
TIMEFORMAT='%R %U %S'
times="$( { time "$vemo" --home "$home" --headless --com1 sim: --run-for "$seconds" >/dev/null 2>&1; } 2>&1 )"
read -r real user sys <<<"$times"
awk -v r="$real" -v u="$user" -v s="$sys" 'BEGIN {
  cpu = u + s
  printf "idle run: %.1f s wall, %.3f s CPU (user %.3f, system %.3f), %.2f%% of one core\n", r, cpu, u, s, 100 * cpu / r
}'
