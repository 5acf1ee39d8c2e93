# The run command's arguments as the program, started in another folder,
# must be given them: every path means what it meant where the command was
# typed. Source this file, then: run_arguments WORK ARG...
# It sets RUN_ARGUMENTS (an array) and exports KESTRANO_PRINTER likewise.
#   --printer PATH, --printer pdf:DIR, --setup FILE: the path made absolute
#     (or relative to WORK when it lies inside it);
#   the booklet's name (the other words, joined by one blank as the program
#     joins them): where it was typed when such a file is there, else a name
#     in WORK, where the program's own load screen looks;
#   every other option and value as given.

# A path typed in the current folder, as seen from the folder $1.
run_path_from() {
  local work=$1 path=$2
  case "$path" in
    /*) ;;
    *) path="$PWD/$path" ;;
  esac
  # -s: links are kept as links (a link to a printer device is that printer).
  realpath -m -s --relative-base="$work" -- "$path"
}

run_printer_from() {
  local work=$1 dest=$2
  case "$dest" in
    cups | cups:* | cups-raw:*) printf '%s\n' "$dest" ;;
    pdf:) printf '%s\n' "$dest" ;;
    pdf:*) printf 'pdf:%s\n' "$(run_path_from "$work" "${dest#pdf:}")" ;;
    '') printf '\n' ;;
    *) run_path_from "$work" "$dest" ;;
  esac
}

run_arguments() {
  local work
  work=$(realpath -m -s -- "$1")
  shift
  RUN_ARGUMENTS=()
  local words=() over=0 word name value
  while [ $# -gt 0 ]; do
    word=$1
    shift
    if [ $over = 1 ] || [ "${#word}" -le 1 ] || [ "${word:0:1}" != - ]; then
      words+=("$word")
      continue
    fi
    if [ "$word" = -- ]; then
      over=1
      continue
    fi
    name=${word%%=*}
    case "$name" in
      --printer | --setup | --forms | --media | --payment-code | --scan-line | --offset) ;;
      *)
        RUN_ARGUMENTS+=("$word")  # a flag, or a word the program refuses
        continue
        ;;
    esac
    if [ "$name" != "$word" ]; then
      value=${word#*=}
    elif [ $# -gt 0 ]; then
      value=$1
      shift
    else
      RUN_ARGUMENTS+=("$word")  # the program says that it needs a value
      continue
    fi
    case "$name" in
      --printer) value=$(run_printer_from "$work" "$value") ;;
      --setup) [ -z "$value" ] || value=$(run_path_from "$work" "$value") ;;
    esac
    RUN_ARGUMENTS+=("$name=$value")
  done
  if [ -n "${KESTRANO_PRINTER:-}" ]; then
    KESTRANO_PRINTER=$(run_printer_from "$work" "$KESTRANO_PRINTER")
    export KESTRANO_PRINTER
  fi
  local booklet="${words[*]:-}"
  booklet="${booklet#"${booklet%%[! ]*}"}"  # the program drops leading blanks too
  [ -n "$booklet" ] || return 0
  if [ -e "$booklet" ] || [ "${booklet:0:1}" = / ]; then
    booklet=$(run_path_from "$work" "$booklet")
  fi
  RUN_ARGUMENTS+=(-- "$booklet")
}
