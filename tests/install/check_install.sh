#!/bin/sh
# Installs the build into a scratch prefix, moves the prefix elsewhere, and
# builds a C program against the installed header and library through
# pkg-config and through the CMake package: neither hard-codes the prefix.
# Usage: check_install.sh BUILD_DIR C_COMPILER "C_FLAGS"
set -eu
build=$1
cc=$2
cflags=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The C library and qpwview only: the Python module goes to the interpreter.
cmake --install "$build" --prefix "$scratch/installed" --component Unspecified >/dev/null
mv "$scratch/installed" "$scratch/moved"
prefix=$scratch/moved
pcdir=$(dirname "$(find "$prefix" -name qpwfilter.pc)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs qpwfilter)
includedir=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=includedir qpwfilter)
if [ ! -f "$includedir/qpwfilter.h" ]; then
  echo "pkg-config points elsewhere: $flags" >&2
  exit 1
fi

cat >"$prefix/use.c" <<'PROGRAM'
#include <qpwfilter.h>
#include <stdint.h>

int main(void) {
  uint8_t item[2] = {0, 0};
  PxEntry table[QPW_ENTRY_COUNT] = {0};
  PxGetRtns(table, QPW_ENTRY_COUNT);
  if (PxGetInfo(item, 2) != 1 || item[0] + item[1] * 256 != QPW_ROUTINE_TABLE_OFFSET) {
    return 1;
  }
  return table[QPW_ENTRY_DO_SPECIAL - 1] == (PxEntry)PxDoSpecial ? 0 : 1;
}
PROGRAM
# shellcheck disable=SC2086
"$cc" $cflags -std=c11 -pedantic -Wall -Wextra -Werror "$prefix/use.c" -o "$prefix/use" $flags
libdir=$(dirname "$(find "$prefix" -name 'libqpwfilter.so' | head -n 1)")
LD_LIBRARY_PATH=$libdir "$prefix/use"

# The CMake package of the moved prefix.
mkdir -p "$scratch/cmake-use"
cp "$prefix/use.c" "$scratch/cmake-use/use.c"
cat >"$scratch/cmake-use/CMakeLists.txt" <<'PROJECT'
cmake_minimum_required(VERSION 3.16)
project(use C)
find_package(qpwfilter REQUIRED)
add_executable(use use.c)
target_link_libraries(use PRIVATE qpwfilter::qpwfilter)
PROJECT
# With the build's C flags, so that a 32-bit build's package is found by a
# 32-bit consumer.
cmake -S "$scratch/cmake-use" -B "$scratch/cmake-use/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="$cflags" -DCMAKE_EXE_LINKER_FLAGS="$cflags" >/dev/null
cmake --build "$scratch/cmake-use/build" >/dev/null
LD_LIBRARY_PATH=$libdir "$scratch/cmake-use/build/use"

# qpwview with its manual page and its bash completion.
for file in bin/qpwview share/man/man1/qpwview.1 share/bash-completion/completions/qpwview; do
  [ -f "$prefix/$file" ] || { echo "not installed: $file" >&2; exit 1; }
done
