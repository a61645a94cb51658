#!/bin/sh
# Fuzzes packet reception: builds fuzz/reception_fuzz with clang, libFuzzer and
# the address and undefined-behaviour sanitizers in its own build directory,
# seeds a corpus from the demo capture, and runs for a bounded time.
#
#   tools/fuzz-reception.sh [SECONDS] [JOBS]     (default 120 s, 1 job)
#
# Build directory: build-fuzz/ (override with FUZZ_BUILD_DIR). A failing input
# is written to build-fuzz/artifacts/; keep it as a case in
# tests/station/reception/fuzz_regressions_test.cpp once it is fixed.
set -eu
seconds=${1:-120}
jobs=${2:-1}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}

cmake -S "$top" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_FUZZ=ON -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF >/dev/null
cmake --build "$build" --target reception_fuzz -j"$(nproc)"

corpus=$build/corpus
mkdir -p "$corpus" "$build/artifacts"
if [ -z "$(ls -A "$corpus")" ]; then
  # One seed per demo line (offset removed), with the mode bytes cleared, and
  # a few with modes switched on.
  n=0
  grep -av '^#' "$top/stationdir/SYSTEM/DEMO.CAP" | sed 's/^[0-9.]* //' | while IFS= read -r l; do
    n=$((n + 1))
    printf '\000\000%s\n' "$l" >"$corpus/seed$n"
    if [ $((n % 9)) -eq 0 ]; then printf '\377\377%s\n' "$l" >"$corpus/mode$n"; fi
  done
  # Message, bulletin, definition and telemetry lines, with the TLM screen shown for some.
  n=0
  while IFS= read -r l; do
    n=$((n + 1))
    printf '\000\000%s\n' "$l" >"$corpus/msg$n"
    printf '\120\000%s\n' "$l" >"$corpus/msgtlm$n"
  done <"$top/fuzz/message_seeds.txt"
  # One seed per report layout of today's traffic (fuzz/reception_seeds.txt).
  n=0
  while IFS= read -r l; do
    n=$((n + 1))
    printf '\000\000%s\n' "$l" >"$corpus/layout$n"
  done <"$top/fuzz/reception_seeds.txt"
fi

cd "$build"
exec ./fuzz/reception_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
  -max_len=2048 -timeout=10 -artifact_prefix="$build/artifacts/" -print_final_stats=1 "$corpus"
