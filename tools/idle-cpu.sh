#!/usr/bin/env bash
# Measures what an idle station costs: a run on the real clock, TNC stand-in
# on COM1 playing nothing, no keys. Prints the CPU seconds used, the share of
# one core, and the resident memory and threads near the end of the run.
# With --window the station opens its window (under xvfb-run when there is no
# display; install the Debian package xvfb for that). With --devices a GPS
# sits behind the stand-in's DTR switch and a weather instrument reads on COM2.
#
#   tools/idle-cpu.sh [--window] [--devices] [SECONDS] [path/to/vemo]
set -euo pipefail
cd "$(dirname "$0")/.."
window=0
devices=0
if [ "${1:-}" = "--window" ]; then
  window=1
  shift
fi
if [ "${1:-}" = "--devices" ]; then
  devices=1
  shift
fi
seconds="${1:-30}"
vemo="${2:-build/station/vemo}"
if [ ! -x "$vemo" ]; then
  cmake -S . -B build >/dev/null
  cmake --build build -j"$(nproc 2>/dev/null || echo 2)" --target vemo >/dev/null
fi
home="$(mktemp -d "${TMPDIR:-/tmp}/vemo-idle-XXXXXX")"
trap 'rm -rf "$home"' EXIT
cp -r stationdir/. "$home"
args=(--home "$home" --com1 sim: --run-for "$seconds")
if [ "$devices" = 1 ]; then
  : >"$home/SYSTEM/EMPTY.CAP"
  sed -i '11s/.*/0,"COM2:"/; 12s/.*/-1,-1,"4800"/; 13s/.*/-1,100/; 17s/.*/10,540/' "$home/CFIG71.VEM"
  args=(--home "$home" --com1 sim:SYSTEM/EMPTY.CAP@gps=SYSTEM/DRIVE.NMEA --com2 wx:SYSTEM/WXDEMO.DAT@loop
        --run-for "$seconds")
fi
[ "$window" = 1 ] || args=(--headless "${args[@]}")
run=()
if [ "$window" = 1 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "no display and no xvfb-run (apt-get install xvfb)" >&2; exit 1; }
  run=(xvfb-run -a)
fi
# The measured program reports on itself from a wrapper shell, so xvfb-run
# (when used) is not counted.
"${run[@]}" bash -c '
  "$@" >/dev/null 2>&1 &
  pid=$!
  start=$(date +%s.%N)
  sleep "$(awk -v s="'"$seconds"'" "BEGIN { print s * 0.9 }")"
  read -r utime stime < <(awk "{ print \$14, \$15 }" /proc/$pid/stat)
  rss=$(awk "/VmRSS/ { print \$2 }" /proc/$pid/status)
  threads=$(awk "/Threads/ { print \$2 }" /proc/$pid/status)
  now=$(date +%s.%N)
  wait $pid
  awk -v u="$utime" -v s="$stime" -v t0="$start" -v t1="$now" -v rss="$rss" -v th="$threads" \
      -v hz="$(getconf CLK_TCK)" "BEGIN {
    cpu = (u + s) / hz; wall = t1 - t0
    printf \"idle run: %.1f s, %.3f s CPU, %.2f%% of one core, %.1f MB resident, %d threads\n\",
           wall, cpu, 100 * cpu / wall, rss / 1024, th
  }"
' _ "$vemo" "${args[@]}"
