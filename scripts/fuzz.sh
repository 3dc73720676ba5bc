#!/usr/bin/env bash
# Runs one fuzz harness of the fuzz preset for SECONDS (0: until stopped), one job per core
# given in JOBS (default 1). New inputs go to build/fuzz/tests/fuzz/work/<harness>; the kept
# corpus in tests/fuzz/corpus/<harness> is read only.
#   scripts/fuzz.sh descriptor 3600
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: scripts/fuzz.sh <descriptor|png|level_records|qa_script|stored_values> [seconds]}"
seconds="${2:-0}"
jobs="${JOBS:-1}"
build=build/fuzz/tests/fuzz
[ -x "$build/fuzz_$name" ] || { echo "build the fuzz preset first: cmake --preset fuzz && cmake --build --preset fuzz" >&2; exit 2; }
mkdir -p "$build/work/$name"
exec "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$build/$name-" -jobs="$jobs" -workers="$jobs" \
  "$build/work/$name" "tests/fuzz/corpus/$name"
