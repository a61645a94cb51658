#!/usr/bin/env bash
# Replay speed against Direwolf's decode_aprs: a 100,000-line capture built
# from the demo traffic goes once through the whole headless station (map
# shown, TNC stand-in at full speed, --until-drained) and once through
# decode_aprs. Prints the best of three wall-clock times of each and the
# ratio. Installs the Debian package direwolf when decode_aprs is missing.
#
#   tools/replay-speed.sh [LINES] [path/to/vemo]
set -euo pipefail
cd "$(dirname "$0")/.."
lines="${1:-100000}"
vemo="${2:-build-rel/station/vemo}"
if [ ! -x "$vemo" ]; then
  cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DVEMO_SANITIZE=OFF -DVEMO_BENCH=OFF >/dev/null
  cmake --build build-rel -j"$(nproc 2>/dev/null || echo 2)" --target vemo >/dev/null
  vemo=build-rel/station/vemo
fi
if ! command -v decode_aprs >/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y direwolf >/dev/null || { apt-get update >/dev/null && apt-get install -y direwolf >/dev/null; }
  else
    sudo apt-get install -y direwolf >/dev/null
  fi
fi
work="$(mktemp -d "${TMPDIR:-/tmp}/vemo-speed-XXXXXX")"
trap 'rm -rf "$work"' EXIT
cp -r stationdir "$work/home"
# The demo's monitor lines, repeated up to the count, all due at once.
awk -v n="$lines" '/^[0-9]/ { sub(/^[^ ]+ /, ""); line[k++] = $0 }
  END { for (i = 0; i < n; ++i) print "0 " line[i % k] }' stationdir/SYSTEM/DEMO.CAP > "$work/capture.txt"
cut -d' ' -f2- "$work/capture.txt" > "$work/lines.txt"

best() {  # best wall time of three runs of "$@", in seconds
  local b=""
  for _ in 1 2 3; do
    local t0 t1
    t0=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s.%N)
    b=$(awk -v a="$t0" -v z="$t1" -v b="$b" 'BEGIN { t = z - a; if (b == "" || t < b) b = t; print b }')
  done
  echo "$b"
}
station=$(best "$vemo" --home "$work/home" --headless --virtual-clock \
  --com1 "sim:$work/capture.txt@fast" --until-drained)
decode=$(best sh -c "decode_aprs < '$work/lines.txt'")
awk -v s="$station" -v d="$decode" -v n="$lines" 'BEGIN {
  printf "%d lines: station %.3f s (%.0f lines/s), decode_aprs %.3f s (%.0f lines/s)\n", n, s, n / s, d, n / d
  printf "station faster than decode_aprs by %.2fx\n", d / s
}'
