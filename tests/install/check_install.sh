#!/bin/sh
# Installs the build into a scratch prefix and builds a C program against the
# installed header and library through pkg-config.
# Usage: check_install.sh BUILD_DIR C_COMPILER "C_FLAGS"
set -eu
build=$1
cc=$2
cflags=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

# The C library and qpwview only: the Python module goes to the interpreter.
cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null
pcdir=$(dirname "$(find "$prefix" -name qpwfilter.pc)")
flags=$(PKG_CONFIG_PATH=$pcdir pkg-config --define-variable=prefix="$prefix" --cflags --libs qpwfilter)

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
