#!/bin/sh
# Installs the build into a scratch prefix, moves the prefix elsewhere, and
# builds the example front end (examples/print_cells) against the installed
# host library through the CMake package and through pkg-config; both print
# every cell of the sample notebook, as many as qpwview's cell listing has.
# Usage: check_host_install.sh BUILD_DIR SOURCE_DIR CXX_COMPILER "CXX_FLAGS" SAMPLE
set -eu
build=$1
source=$2
cxx=$3
cxxflags=$4
sample=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/installed" --component Unspecified >/dev/null
mv "$scratch/installed" "$scratch/moved"
prefix=$scratch/moved
libdir=$(dirname "$(find "$prefix" -name 'libqpwfilter.so' | head -n 1)")
expected=$("$prefix/bin/qpwview" --format cells "$sample" | wc -l)

check() {
  LD_LIBRARY_PATH=$libdir "$1" "$sample" >"$scratch/cells.txt"
  head -n 1 "$scratch/cells.txt" | grep -qx 'Numbers!A1	Format'
  cells=$(grep -c '^[^	]*![A-Z][A-Z]*[0-9][0-9]*	' "$scratch/cells.txt")
  if [ "$cells" != "$expected" ]; then
    echo "$1: $cells cells, qpwview lists $expected" >&2
    exit 1
  fi
}

cmake -S "$source/examples/print_cells" -B "$scratch/cmake-use" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_CXX_FLAGS="$cxxflags -Wall -Wextra -Werror" \
  -DCMAKE_EXE_LINKER_FLAGS="$cxxflags" >/dev/null
cmake --build "$scratch/cmake-use" >/dev/null
check "$scratch/cmake-use/print_cells"

pcdir=$(dirname "$(find "$prefix" -name qpwhost.pc)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs qpwhost)
# shellcheck disable=SC2086
"$cxx" $cxxflags -std=c++17 -Wall -Wextra -Werror "$source/examples/print_cells/print_cells.cpp" \
  -o "$scratch/print_cells" $flags
check "$scratch/print_cells"
