#!/usr/bin/env bash
# The host's figures: peak memory of every stream form at 10 thousand and
# 1 million cells and on the full-grid notebook, wall time of csv and cells
# against a straight library read with routines that do nothing, and the
# resume check's memory and time. Needs a build with QPW_BENCH=ON:
#
#   bench/host/run.sh                 (BUILD=build-bench by default)
#   SKIP_GRID_RESUME=1 bench/host/run.sh   leaves out the full-grid resume check (minutes)
#   ROUNDS=31 bench/host/run.sh       more pairs for the ratios (15 by default)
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
# Wall seconds of one run, its output discarded.
seconds() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 || true
  awk "BEGIN{printf \"%.4f\", $EPOCHREALTIME - $start}"
}
median() { tr ' ' '\n' | grep . | sort -g | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
rounds=${ROUNDS:-15}
echo "wall time against the straight read ($rounds pairs, each form run right after"
echo "the straight read; medians, and the median of the pairs' ratios):"
for nb in cells-1m full-grid; do
  for form in csv cells; do
    straight='' times='' ratios=''
    for _ in $(seq "$rounds"); do
      s=$(seconds "$build/bench/host/qpw_read_file" "$tmp/$nb.qpw")
      t=$(seconds "$qpwview" --format "$form" "$tmp/$nb.qpw")
      straight="$straight $s" times="$times $t"
      ratios="$ratios $(awk "BEGIN{printf \"%.3f\", $t/$s}")"
    done
    echo "$nb $form: $(echo "$times" | median) s, straight read $(echo "$straight" | median) s," \
      "ratio $(echo "$ratios" | median)"
  done
done
echo
echo "check-resume (KB, s):"
echo "cells-1m: $(measure "$qpwview" --check-resume "$tmp/cells-1m.qpw")"
if [ -z "${SKIP_GRID_RESUME:-}" ]; then
  echo "full-grid: $(measure "$qpwview" --check-resume "$tmp/full-grid.qpw")"
fi
