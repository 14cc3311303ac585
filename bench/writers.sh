#!/usr/bin/env bash
# qpwview's writers on large notebooks: seconds and peak memory (kB, from
# /usr/bin/time -f %M) of the 1M-cell notebooks as CSV and as an xlsx
# workbook, the ratio of their times, and the seconds of the PNG pictures of
# the sample's graphs.
#
#   bench/writers.sh    (BUILD=build-bench; SIZE=100000 for the 100k notebooks)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${BUILD:-build-bench}
size=${SIZE:-1000000}
label=${size}
case $size in 1000000) label=1M ;; 100000) label=100k ;; 10000) label=10k ;; esac

cmake -S . -B "$build" -DQPW_BENCH=ON -DQPW_TESTS=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-8}" --target qpw_bench qpwview sample >/dev/null
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Seconds and peak kB of one qpwview run, its stdout into OUT: "SECONDS KB".
run() {
  local out=$1
  shift
  /usr/bin/time -f '%e %M' -o "$tmp/time.txt" "$build/qpwview" "$@" >"$out"
  cat "$tmp/time.txt"
}

echo "qpwview writers: $(nproc) cores, $(uname -m), $(date -u +%Y-%m-%d)"
printf '%-20s %9s %9s %9s %9s %8s %10s\n' notebook "csv s" "csv kB" "xlsx s" "xlsx kB" "x/csv" \
  "xlsx bytes"
for notebook in "narrow/$label/styled" "wide/$label/styled"; do
  "$build/bench/qpw_bench" --sizes="$size" --write="$notebook:$tmp/nb.qpw"
  read -r csv_s csv_kb <<<"$(run /dev/null --format csv --output "$tmp/csv" "$tmp/nb.qpw")"
  read -r xlsx_s xlsx_kb <<<"$(run "$tmp/nb.xlsx" --xlsx - "$tmp/nb.qpw")"
  bytes=$(stat -c %s "$tmp/nb.xlsx")
  awk -v n="$notebook" -v cs="$csv_s" -v ck="$csv_kb" -v xs="$xlsx_s" -v xk="$xlsx_kb" \
    -v b="$bytes" 'BEGIN { printf "%-20s %9.2f %9d %9.2f %9d %8.2f %10d\n",
                           n, cs, ck, xs, xk, (cs > 0 ? xs / cs : 0), b }'
  rm -rf "$tmp/csv" "$tmp/nb.xlsx"
done
echo
echo "The sample's graphs as pictures (--format json beside them; PNG at the default scale 2)"
read -r svg_s svg_kb <<<"$(run /dev/null --svg "$tmp/svg" --format json "$build/sample.qpw")"
read -r png_s png_kb <<<"$(run /dev/null --png "$tmp/png" --format json "$build/sample.qpw")"
printf '%-24s %6s %9s\n' run seconds "peak kB"
printf '%-24s %6.2f %9d\n' "--svg DIR (5 graphs)" "$svg_s" "$svg_kb" "--png DIR (5 graphs)" \
  "$png_s" "$png_kb"
awk -v s="$svg_s" -v p="$png_s" 'BEGIN { printf "PNG, seconds per graph: %.3f\n", (p - s) / 5 }'
