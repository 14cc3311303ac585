#!/usr/bin/env bash
# The host's figures: peak memory of every stream form at 10 thousand and
# 1 million cells and on the full-grid notebook, wall time of csv and cells
# against a straight library read with routines that do nothing, and the
# resume check's memory and time. Needs a build with QPW_BENCH=ON:
#
#   bench/host/run.sh                 (BUILD=build-bench by default)
#   SKIP_GRID_RESUME=1 bench/host/run.sh   leaves out the full-grid resume check (minutes)
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD:-build-bench}
cmake -S . -B "$build" -DQPW_BENCH=ON -DQPW_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qpwview qpw_read_file qpw_host_notebooks >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/bench/host/qpw_host_notebooks" "$tmp"
qpwview="$build/qpwview"

# Peak resident memory (KB) and wall seconds of one run, its output discarded.
measure() {
  /usr/bin/time -f "%M %e" -o "$tmp/time" "$@" >/dev/null 2>&1 || true
  cat "$tmp/time"
}

echo "form       10k: KB   s    1M: KB   s    full grid: KB   s"
for form in csv json cells text html; do
  printf '%-8s' "$form"
  for nb in cells-10k cells-1m full-grid; do
    printf '  %12s' "$(measure "$qpwview" --format "$form" "$tmp/$nb.qpw" | tr ' ' '/')"
  done
  echo
done
echo
echo "wall time against the straight read (best of 3, seconds):"
best() {
  local b=
  for _ in 1 2 3; do
    local t
    t=$(measure "$@" | cut -d' ' -f2)
    if [ -z "$b" ] || awk "BEGIN{exit !($t < $b)}"; then b=$t; fi
  done
  echo "$b"
}
for nb in cells-1m full-grid; do
  straight=$(best "$build/bench/host/qpw_read_file" "$tmp/$nb.qpw")
  for form in csv cells; do
    t=$(best "$qpwview" --format "$form" "$tmp/$nb.qpw")
    echo "$nb $form: $t s, straight read $straight s, ratio $(awk "BEGIN{printf \"%.2f\", $t/$straight}")"
  done
done
echo
echo "check-resume (KB, s):"
echo "cells-1m: $(measure "$qpwview" --check-resume "$tmp/cells-1m.qpw")"
if [ -z "${SKIP_GRID_RESUME:-}" ]; then
  echo "full-grid: $(measure "$qpwview" --check-resume "$tmp/full-grid.qpw")"
fi
