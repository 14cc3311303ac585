#!/usr/bin/env bash
# Converting an archive: 1,000 builder notebooks in year folders, converted
# with `qpwview -r -j N --format csv --output` for N = 1, 2, 4, 8, 15, and
# through the Dask example on 2 and 8 worker processes; notebooks a second
# (best of ROUNDS runs) and the speed-up over one job. Then the folder work of
# the conversion alone (qpw_folder_ops: the same folders and files made
# again, nothing read or converted) at the same numbers of threads: what the
# file system allows the conversion. Needs a build with
# QPW_BENCH=ON (BUILD=build-bench by default) and the Python module:
#
#   bench/host/archive.sh             COUNT=1000 ROUNDS=3 by default
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${BUILD:-build-bench}
count=${COUNT:-1000}
rounds=${ROUNDS:-3}
cmake -S . -B "$build" -DQPW_BENCH=ON -DQPW_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target qpwview qpwfilter qpw_archive_tree qpw_folder_ops >/dev/null
# The Python module, for the Dask example, where this build has it.
cmake --build "$build" -j "$(nproc)" --target qpwfilter_python qpwfilter_python_files \
  >/dev/null 2>&1 || true
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/bench/host/qpw_archive_tree" "$tmp/archive" "$count"
qpwview="$(pwd)/$build/qpwview"

# The best wall seconds of `rounds` runs of the command, a new output folder each.
best() {
  local best=''
  for _ in $(seq "$rounds"); do
    rm -rf "$tmp/out"
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    local took
    took=$(awk "BEGIN{printf \"%.4f\", $EPOCHREALTIME - $start}")
    best=$(awk "BEGIN{b=\"$best\"; print (b == \"\" || $took < b) ? $took : b}")
  done
  echo "$best"
}

echo "$count notebooks ($(du -sk "$tmp/archive" | cut -f1) KB), $(nproc) processors, best of $rounds"
one=''
folders=''
for jobs in 1 2 4 8 15; do
  s=$(best "$qpwview" -r -j "$jobs" --format csv --output "$tmp/out" "$tmp/archive")
  one=${one:-$s}
  awk "BEGIN{printf \"qpwview -j %-2d  %7.3f s  %6.0f notebooks/s  %5.2fx\n\", $jobs, $s, $count/$s, $one/$s}"
done
rm -rf "$tmp/out"
"$qpwview" -r --format csv --output "$tmp/out" "$tmp/archive" >/dev/null 2>&1 || true
for jobs in 1 2 4 8 15; do
  s=''
  for _ in $(seq "$rounds"); do
    rm -rf "$tmp/again"
    took=$("$build/bench/host/qpw_folder_ops" "$tmp/out" "$tmp/again" "$jobs")
    s=$(awk "BEGIN{b=\"$s\"; print (b == \"\" || $took < b) ? $took : b}")
  done
  folders=${folders:-$s}
  awk "BEGIN{printf \"folders alone, %-2d threads %7.3f s  %6.0f notebooks/s  %5.2fx\n\", $jobs, $s, $count/$s, $folders/$s}"
done
if /usr/bin/python3 -c 'import dask.distributed' 2>/dev/null; then
  for workers in 2 8; do
    s=$(best env PYTHONPATH="$build/python" /usr/bin/python3 python/examples/dask_convert.py \
      --workers "$workers" --qpwview "$qpwview" --output "$tmp/out" "$tmp/archive")
    awk "BEGIN{printf \"Dask, %d workers %7.3f s  %6.0f notebooks/s  %5.2fx\n\", $workers, $s, $count/$s, $one/$s}"
  done
fi
