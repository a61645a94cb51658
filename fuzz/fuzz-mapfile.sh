#!/bin/sh
# Fuzzes the map-file readers (ASCII and compressed forms) and the editor on
# what they read: builds fuzz/mapfile_fuzz with clang, libFuzzer and the
# address and undefined-behaviour sanitizers in its own build directory,
# seeds a corpus from the kept cases and a few shipped maps, and runs for a
# bounded time.
#
#   fuzz/fuzz-mapfile.sh [SECONDS] [JOBS]     (default 120 s, 1 job)
#
# Build directory: build-fuzz/ (override with FUZZ_BUILD_DIR). A failing input
# is written to build-fuzz/artifacts/mapfile-*; once it is fixed, copy it
# into tests/editor/mapfile_cases/ (the test suite runs every case there).
set -eu
seconds=${1:-120}
jobs=${2:-1}
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$top/build-fuzz}

cmake -S "$top" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMO_FUZZ=ON -DVEMO_TESTS=OFF -DVEMO_BENCH=OFF >/dev/null
cmake --build "$build" --target mapfile_fuzz -j"$(nproc)"

corpus=$build/mapfile-corpus
mkdir -p "$corpus" "$build/artifacts"
if [ -z "$(ls -A "$corpus")" ]; then
  cp "$top"/tests/editor/mapfile_cases/* "$corpus"/ 2>/dev/null || true
  cp "$top"/tests/editor/fixtures/*.MAP "$top"/tests/editor/usgs/*.GRF "$corpus"/ 2>/dev/null || true
  # A few small shipped maps, both forms.
  find "$top/stationdir/MAPS" -iname '*.map' -size -8k 2>/dev/null | head -20 | while read -r f; do
    cp "$f" "$corpus/"
  done
fi

cd "$build"
exec ./fuzz/mapfile_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
  -max_len=65536 -timeout=20 -artifact_prefix="$build/artifacts/mapfile-" -print_final_stats=1 \
  "$corpus"
