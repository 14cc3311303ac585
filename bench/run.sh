#!/usr/bin/env bash
# Builds the benchmark program and runs everything it measures, then prints
# the tables: exact host-operation and memory counts, throughput against the
# bare record walk, time per cell across sizes, chunked reading, resuming,
# and callgrind's instructions per cell (repeatable, unlike seconds).
#
#   bench/run.sh                 everything (several minutes)
#   MIN_TIME=0.05 bench/run.sh   shorter timing runs
#   SIZES=10000,100000 bench/run.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build-bench}
sizes=${SIZES:-10000,100000,1000000}
min_time=${MIN_TIME:-0.2}
repetitions=${REPETITIONS:-3}

cmake -S . -B "$build" -DQPW_BENCH=ON -DQPW_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qpw_bench >/dev/null
bench="$build/bench/qpw_bench"

echo "qpwfilter benchmarks: $(nproc) cores, $(uname -m), $(date -u +%Y-%m-%d)"
"$bench" --sizes="$sizes" --counts
"$bench" --sizes="$sizes" --quiet --benchmark_min_time="$min_time" \
  --benchmark_repetitions="$repetitions"

if ! command -v valgrind >/dev/null; then
  echo "(valgrind not found: no instruction counts)"
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Instructions of the function named, counted by callgrind over one --once run.
instructions() {
  local fn=$1 notebook=$2 design=$3
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" --collect-atstart=no \
    --toggle-collect="$fn" "$bench" --once="$notebook" --design="$design" \
    >"$tmp/once.txt" 2>"$tmp/cg.txt"
  sed -n 's/.*I *refs: *//p' "$tmp/cg.txt" | tr -d ,
}
# Inclusive instructions of one function in the last callgrind run.
inclusive() {
  callgrind_annotate --inclusive=yes "$tmp/cg.out" 2>/dev/null |
    awk -v fn="$1" 'index($0, fn) { gsub(",", "", $1); print $1; exit }'
}
echo
echo "Instructions (callgrind, one read of the 100 thousand cell notebooks)"
printf '%-20s %-7s %12s %12s %12s %14s\n' notebook design "Ir/cell" "set-up/cell" \
  "cells/cell" "walk Ir/rec"
for notebook in narrow/100k/styled narrow/100k/plain wide/100k/styled wide/100k/plain; do
  walk=$(instructions 'qpwbench::WalkRecords*' "$notebook" paged)
  for design in single paged; do
    total=$(instructions 'qpwbench::ReadNotebook*' "$notebook" "$design")
    setup=$(inclusive ':PxStreamSection')
    cells_read=$(inclusive ':PxStreamRead')
    read -r delivered records <<<"$(awk '{ print $2, $5 }' "$tmp/once.txt")"
    awk -v t="$total" -v s="${setup:-0}" -v r="${cells_read:-0}" -v w="$walk" \
      -v c="$delivered" -v n="$records" -v nb="$notebook" -v d="$design" \
      'BEGIN { printf "%-20s %-7s %12.1f %12.1f %12.1f %14.1f\n", nb, d, t / c, s / c, r / c, w / n }'
  done
done
