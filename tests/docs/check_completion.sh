#!/usr/bin/env bash
# The bash completion, sourced: options by their start, the values of
# --format and --values, the folders after --svg, the files elsewhere.
# Usage: check_completion.sh COMPLETION QPWVIEW
set -eu
completion=$1
qpwview=$2
# shellcheck source=/dev/null
source "$completion"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/pictures"
touch "$scratch/book.wb2" "$scratch/pie.wb2"

failures=0
expect() {  # expect "WORDS..." "REPLIES": complete the last word of WORDS
  read -r -a COMP_WORDS <<<"$1"
  if [[ $1 == *" " ]]; then
    COMP_WORDS+=("")
  fi
  COMP_WORDS[0]=$qpwview
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _qpwview
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
  if [ "$got" != "$2 " ]; then
    echo "'$1': got '$got', expected '$2 '" >&2
    failures=$((failures + 1))
  fi
}

expect "qpwview --form" "--format"
expect "qpwview --png" "--png --png-scale"
expect "qpwview --format " "cells csv html json text"
expect "qpwview --values r" "raw"
expect "qpwview --svg $scratch/" "$scratch/pictures"
expect "qpwview --sheet " ""
expect "qpwview --format csv $scratch/p" "$scratch/pictures $scratch/pie.wb2"
[ "$(complete -p qpwview)" = "complete -o filenames -F _qpwview qpwview" ] || failures=$((failures + 1))
exit "$failures"
