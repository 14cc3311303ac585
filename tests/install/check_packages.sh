#!/usr/bin/env bash
# tools/packages.sh on a machine that lacks some packages, with dpkg-query,
# apt-get and id stood in for on PATH: as root it installs what is missing
# non-interactively; otherwise it says what is left out and the line to run;
# with nothing missing it says nothing.
# Usage: check_packages.sh SOURCE_DIR
set -euo pipefail
script="$1/tools/packages.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin"
# Every package asked about is installed but those in $MISSING.
cat >"$scratch/bin/dpkg-query" <<'FAKE'
#!/usr/bin/env bash
for package in "${@:3}"; do
  [[ " $MISSING " == *" $package "* ]] || echo "$package=install ok installed"
done
FAKE
cat >"$scratch/bin/apt-get" <<'FAKE'
#!/usr/bin/env bash
echo "apt-get $* ($DEBIAN_FRONTEND)" >>"$LOG"
FAKE
printf '#!/bin/sh\necho "$USER_ID"\n' >"$scratch/bin/id"
chmod +x "$scratch/bin/"*
export PATH="$scratch/bin:$PATH" LOG="$scratch/log"

failures=0
check() {  # check WHAT GOT EXPECTED
  if [ "$2" != "$3" ]; then
    printf '%s:\n--- got\n%s\n--- expected\n%s\n' "$1" "$2" "$3" >&2
    failures=$((failures + 1))
  fi
}

export MISSING="libxlsxwriter-dev python3-pybind11 valgrind"
USER_ID=0 "$script" test install >/dev/null
check "root installs the missing packages of make test" "$(cat "$LOG")" \
  "apt-get update (noninteractive)
apt-get install -y --no-install-recommends libxlsxwriter-dev python3-pybind11 (noninteractive)"

rm -f "$LOG"
check "a user is told what is left out" "$(USER_ID=1000 "$script" test install; \
  USER_ID=1000 "$script" test report)" "
Left out for want of Debian packages:
  libxlsxwriter-dev    qpwview --xlsx
  python3-pybind11     the Python module
For every feature, install them as root (make test does it when run as root):
  apt-get install --no-install-recommends libxlsxwriter-dev python3-pybind11"
check "and nothing is installed" "$(cat "$LOG" 2>/dev/null)" ""
check "make run needs only its own" "$(USER_ID=1000 "$script" run report | tail -n 1)" \
  "  apt-get install --no-install-recommends libxlsxwriter-dev"

export MISSING=""
check "nothing missing, nothing said" "$(USER_ID=0 "$script" ci install; "$script" ci report)" ""
check "and nothing run" "$(cat "$LOG" 2>/dev/null)" ""
exit "$failures"
