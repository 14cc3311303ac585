#!/usr/bin/env bash
# The Debian packages of tools/packages.txt that a command needs.
#   tools/packages.sh LEVEL install   as root on a machine with apt-get, installs
#                                     the missing ones (non-interactively)
#   tools/packages.sh LEVEL report    names the features left out for want of
#                                     packages, and the apt-get line to run
# LEVEL is run (make run), test (make test) or ci (.ci/run): each takes the
# packages of the levels before it too. Nothing is said where nothing is missing,
# or where there is no dpkg to ask.
set -euo pipefail
list="$(dirname "$0")/packages.txt"
level=${1:?usage: packages.sh run|test|ci install|report}
action=${2:?usage: packages.sh run|test|ci install|report}
case $level in
  run) levels="run" command="make run" ;;
  test) levels="run test" command="make test" ;;
  ci) levels="run test ci" command=".ci/run" ;;
  *) echo "packages.sh: unknown level $level" >&2; exit 1 ;;
esac

# The packages of the level, then those of them that are not installed.
packages=()
while read -r package needed _; do
  [[ -z $package || $package == \#* ]] && continue
  [[ " $levels " == *" $needed "* ]] && packages+=("$package")
done <"$list"
command -v dpkg-query >/dev/null || exit 0
installed=" $(dpkg-query -W -f='${Package}=${Status}\n' "${packages[@]}" 2>/dev/null |
  sed -n 's/=install ok installed$//p' | tr '\n' ' ') "
missing=()
for package in "${packages[@]}"; do
  [[ $installed == *" $package "* ]] || missing+=("$package")
done
[ "${#missing[@]}" -eq 0 ] && exit 0

case $action in
  install)
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
      echo "Installing the Debian packages that are missing: ${missing[*]}"
      export DEBIAN_FRONTEND=noninteractive
      apt-get update
      apt-get install -y --no-install-recommends "${missing[@]}"
    fi
    ;;
  report)
    echo
    echo "Left out for want of Debian packages:"
    while read -r package needed feature; do
      [[ " ${missing[*]} " == *" $package "* ]] && printf '  %-20s %s\n' "$package" "$feature"
    done <"$list"
    echo "For every feature, install them as root ($command does it when run as root):"
    echo "  apt-get install --no-install-recommends ${missing[*]}"
    ;;
  *) echo "packages.sh: unknown action $action" >&2; exit 1 ;;
esac
