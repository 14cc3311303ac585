# Bash completion for qpwview: its options (as `qpwview --help` lists them),
# the values of those that take a fixed set, folders and files for the rest.
_qpwview() {
  local cur=${COMP_WORDS[COMP_CWORD]}
  local prev=""
  if [ "$COMP_CWORD" -gt 0 ]; then
    prev=${COMP_WORDS[COMP_CWORD - 1]}
  fi
  COMPREPLY=()
  case $prev in
    --format)
      mapfile -t COMPREPLY < <(compgen -W "text csv json cells html" -- "$cur")
      return ;;
    --values)
      mapfile -t COMPREPLY < <(compgen -W "shown raw" -- "$cur")
      return ;;
    --xlsx-graphs)
      mapfile -t COMPREPLY < <(compgen -W "chart picture both" -- "$cur")
      return ;;
    --encoding)
      mapfile -t COMPREPLY < <(compgen -W "WINDOWS-1252 CP437 CP850 CP1250 CP1251 \
        CP1253 CP1254 CP1257 UTF-8" -- "$cur")
      return ;;
    --output | --svg | --png)
      mapfile -t COMPREPLY < <(compgen -d -- "$cur")
      return ;;
    --sheet | --graph | --columns | --pause | --png-scale | --id | -j | --jobs | --part | \
      --include | --exclude | --max-input)
      return ;;
    --html | --xlsx | --library | --report)
      mapfile -t COMPREPLY < <(compgen -f -- "$cur")
      return ;;
  esac
  if [[ $cur == -* ]]; then
    local options
    options=$("${COMP_WORDS[0]}" --help 2>/dev/null | grep -o -- '--[a-z][a-z-]*' | sort -u)
    mapfile -t COMPREPLY < <(compgen -W "$options" -- "$cur")
    return
  fi
  mapfile -t COMPREPLY < <(compgen -f -- "$cur")
}
complete -o filenames -F _qpwview qpwview
