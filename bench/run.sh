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
# Instructions of the function named, counted by callgrind over one --once
# run; the run's own line (cells delivered, cell records) stays in once.txt.
instructions() {
  local fn=$1 notebook=$2 design=$3
  shift 3
  valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.out" --collect-atstart=no \
    --toggle-collect="$fn" "$bench" --once="$notebook" --design="$design" \
    --sizes=10000,100000,1000000 "$@" >"$tmp/once.txt" 2>"$tmp/cg.txt"
  sed -n 's/.*I *refs: *//p' "$tmp/cg.txt" | tr -d ,
}
# Inclusive instructions of the entry point named, in the last callgrind run.
inclusive() {
  callgrind_annotate --inclusive=yes "$tmp/cg.out" >"$tmp/annotate.txt" 2>/dev/null || true
  awk -v fn="$1" 'index($0, fn) { gsub(",", "", $1); print $1; exit }' "$tmp/annotate.txt"
}
echo
echo "Instructions per cell (callgrind; set-up = PxStreamSection: header, column"
echo "index scan; cells = PxStreamRead; walk = the bare record walk per record)"
printf '%-20s %-7s %10s %10s %10s %10s %9s\n' notebook design "Ir/cell" "set-up" "cells" \
  "walk/rec" "walk/read"
for notebook in narrow/10k/styled narrow/100k/styled narrow/1M/styled narrow/100k/plain \
  wide/10k/styled wide/100k/styled wide/1M/styled wide/100k/plain; do
  walk=$(instructions 'qpwbench::WalkRecords*' "$notebook" paged)
  designs=paged
  case $notebook in */100k/*) designs="single paged" ;; esac
  for design in $designs; do
    total=$(instructions 'qpwbench::ReadThroughEntryPoints*' "$notebook" "$design")
    setup=$(inclusive ':PxStreamSection')
    cells_read=$(inclusive ':PxStreamRead')
    read -r delivered records <<<"$(awk '{ print $2, $5 }' "$tmp/once.txt")"
    awk -v t="$total" -v s="${setup:-0}" -v r="${cells_read:-0}" -v w="$walk" \
      -v c="$delivered" -v n="$records" -v nb="$notebook" -v d="$design" \
      'BEGIN { printf "%-20s %-7s %10.1f %10.1f %10.1f %10.1f %9.3f\n",
               nb, d, t / c, s / c, r / c, w / n, w / t }'
  done
done
echo
echo "Chunked reading, instructions per cell (callgrind, paged; x = / straight read)"
printf '%-20s %-16s %10s %8s\n' notebook reading "Ir/cell" x
for notebook in narrow/100k/styled wide/100k/styled; do
  straight=$(instructions 'qpwbench::ReadThroughEntryPoints*' "$notebook" paged)
  read -r delivered records <<<"$(awk '{ print $2, $5 }' "$tmp/once.txt")"
  for chunking in "--pause=1" "--pause=1 --save-restore" "--pause=100" \
    "--pause=100 --save-restore"; do
    # shellcheck disable=SC2086
    total=$(instructions 'qpwbench::ReadThroughEntryPoints*' "$notebook" paged $chunking)
    awk -v t="$total" -v s="$straight" -v c="$delivered" -v nb="$notebook" -v k="$chunking" \
      'BEGIN { sub(/--pause=/, "pause ", k); sub(/ --save-restore/, "+save", k);
               printf "%-20s %-16s %10.1f %8.2f\n", nb, k, t / c, t / s }'
  done
done
