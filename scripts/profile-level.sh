#!/usr/bin/env bash
# Where a level frame's time goes: the stadium level with 50 people and the autoplay bot
# driving (bench/level), every frame's instructions counted by callgrind, which gives the same
# answer on a busy machine as on an idle one. Prints the top entries by their own cost; the
# whole profile stays in the file for callgrind_annotate or kcachegrind.
#   scripts/profile-level.sh [output file]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build/ci/level-frame.callgrind}"
cmake --preset ci >/dev/null
cmake --build --preset ci --target bench_level
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen \
  valgrind --tool=callgrind --toggle-collect='hs::World::Step(float)' --callgrind-out-file="$out" \
  build/ci/bench/level/bench_level --benchmark_filter=headless_autoplay >/dev/null 2>&1
callgrind_annotate "$out" 2>/dev/null | sed -n '/^Ir  *file:function/,$p' | head -32 | cut -c1-160
echo "whole profile: $out"
