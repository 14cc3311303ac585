#!/bin/sh
# The manual page formats without a warning, and names every long option that
# qpwview --help lists.
# Usage: check_man_page.sh MAN_PAGE QPWVIEW
set -eu
page=$1
qpwview=$2
warnings=$(groff -ww -z -man "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
missing=""
for option in $("$qpwview" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
  # The option whole: not followed by more of a name (--png beside --png-scale).
  grep -qE -- "$escaped([^a-z\\\\]|\\\\[^-]|\$)" "$page" || missing="$missing $option"
done
if [ -n "$missing" ]; then
  echo "$page does not describe:$missing" >&2
  exit 1
fi
