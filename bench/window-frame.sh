#!/usr/bin/env bash
# The window's cost with twenty diggers on the endless level, half-way down,
# at the phone's size and at twice it, drawn for real under a virtual display
# (llvmpipe where there is no GPU): CPU per frame (every thread, the
# driver's rasterizer threads included) over 240 frames, and the process's
# peak resident memory, each size in its own process.
#   bench/window-frame.sh [BUILD_DIR] [RUNS]    (default build/release, 3 runs)
set -euo pipefail
build=${1:-build/release}
runs=${2:-3}
exe=$build/tests/picture/picture_tests
[[ -x $exe ]] || { echo "no $exe: cmake --build --preset release --target picture_tests" >&2; exit 1; }
for size in 540x960 1080x1920; do
  for run in $(seq "$runs"); do
    out=$(STRATUM_FRAME_TIME=$size xvfb-run -a -s "-screen 0 1200x2000x24 -noreset" \
          /usr/bin/time -v "$exe" --gtest_filter='*LogsTheFrameTimeWithTwentyDiggers' 2>&1)
    frame=$(grep -o '[0-9.]* ms of CPU a frame' <<<"$out" | head -1)
    rss=$(awk '/Maximum resident set size/ {print int($6 / 1024)}' <<<"$out")
    echo "$size run $run: ${frame:-not measured}, peak RSS ${rss} MB"
  done
done
