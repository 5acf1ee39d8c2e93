#!/usr/bin/env bash
# On a terminal a run of several booklets shows one line of progress,
# rewritten in place and blanked at the end; a quick run of one shows none.
# SIGTERM or SIGINT stops a run between coupons: the process ends by the
# signal, and the job under way is dropped, never delivered in part; so do
# two signals close together and SIGQUIT, which end it at once.
source "$(dirname "$0")/lib.sh"
source "$E2E_SOURCE/tests/batch/print_lib.sh"

e2e_with_setup
print_samples
mkfifo "$E2E_DIR/spool"

# A spooler: every job read from the FIFO and appended to a file, until it is stopped.
start_spooler() {
  python3 -c '
import sys
with open(sys.argv[2], "ab") as out:
    while True:
        with open(sys.argv[1], "rb") as job:
            out.write(job.read())
            out.flush()' "$E2E_DIR/spool" "$E2E_DIR/$1" &
  SPOOLER=$!
  e2e_started "$SPOOLER"
}

# kestrano-print in a terminal of its own, everything it writes to the
# terminal kept in $E2E_DIR/terminal.log.
print_on_terminal() {
  local args=""
  for a in "$@"; do args+=" $(printf '%q' "$a")"; done
  e2e_stop
  rm -f "$E2E_DIR/terminal.log"
  e2e_pane 80 25 "read go && $(printf '%q' "$E2E_PRINT")$args"
  tmux -L "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION" -o "cat >>$(printf '%q' "$E2E_DIR/terminal.log")"
  e2e_keys Enter
}

# kestrano-print run in $E2E_DIR with the arguments after the first two, its
# errors in err, is sent the signals $1 (one after another, at once) once the
# shell words $2 hold (looked at every 10 ms, for up to 10 seconds). Sets
# status, how it ended, and waited, the whole seconds from the signal to its end.
print_signalled() {
  local signals=$1 ready=$2 pid signalled signal
  shift 2
  (ulimit -c 0 && cd "$E2E_DIR" && exec "$E2E_PRINT" "$@") 2>"$E2E_DIR/err" &
  pid=$!
  e2e_started "$pid"
  for _ in $(seq 1 1000); do
    eval "$ready" && break
    sleep 0.01
  done
  for signal in $signals; do kill -s "$signal" "$pid"; done
  signalled=$SECONDS
  status=0
  wait "$pid" || status=$?
  waited=$((SECONDS - signalled))
}

# Three booklets, 21 coupons, to a spooler that is not there yet: the line
# waits at the start; the spooler comes, everything prints, the line goes.
print_on_terminal --printer spool a.bk b.bk c.bk
e2e_wait_for "kestrano-print: 0/3 booklets, 0/21 coupons"
e2e_expect_screen batch_progress_waiting
start_spooler got
e2e_wait_for "EXIT=0"
e2e_expect_screen batch_progress_blanked  # the progress line did not stay; the summary took its place
last="kestrano-print: 3/3 booklets, 21/21 coupons"
grep -qF "$(printf '\r%s\r%*s\r' "$last" $((${#last})) '')" "$E2E_DIR/terminal.log" \
  || fail "the last count was not blanked: $(od -c "$E2E_DIR/terminal.log" | tail -5)"
kill "$SPOOLER"
print_batch --printer want.prn a.bk b.bk c.bk
cmp "$E2E_DIR/got" "$E2E_DIR/want.prn" || fail "the spooler did not get the three jobs whole"

# One booklet, over in a moment: no line at all.
print_on_terminal a.bk
e2e_wait_for "EXIT=0"
! grep -q "booklets" "$E2E_DIR/terminal.log" || fail "a quick run showed progress"

# A signal while the printer keeps the run waiting: the process ends by it
# at once, not after the printer's time-out, and says how far it came.
for signal in TERM INT; do
  print_signalled "$signal" "sleep 0.5" --printer spool a.bk b.bk
  [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "SIG$signal: status $status"
  [ "$waited" -lt 5 ] || fail "SIG$signal: it waited for the printer"
  [ "$(cat "$E2E_DIR/err")" = "kestrano-print: ended before the batch was done: 0 of 2 booklets printed whole; a.bk was dropped" ] \
    || fail "SIG$signal: $(cat "$E2E_DIR/err")"
done

# SIGTERM in the middle of a thousand PDFs: the files there are whole
# documents, and the one being drawn is gone.
{
  echo "name,account,payment,payments,start,final"
  for i in $(seq 1000 1999); do echo "CUSTOMER $i,A-$i,99.99,12,01/15/91,130.25"; done
} >"$E2E_DIR/many.csv"
mkdir "$E2E_DIR/pdfs"
print_signalled TERM '[ -n "$(find "$E2E_DIR/pdfs" -name "*.pdf" -print -quit)" ]' \
  --csv many.csv --printer pdf:pdfs
[ "$status" -eq 143 ] || fail "SIGTERM among PDFs: status $status"
count=$(find "$E2E_DIR/pdfs" -name '*.pdf' | wc -l)
[ "$count" -ge 1 ] && [ "$count" -lt 1000 ] || fail "SIGTERM among PDFs: $count files"
# The signal comes while a job is drawn (that one dropped) or as one has
# just been delivered (none dropped).
said="kestrano-print: ended before the batch was done: $count of 1000 booklets printed whole"
grep -qxE "$said(; many.csv.* was dropped)?" "$E2E_DIR/err" || fail "SIGTERM among PDFs, $count files: $(cat "$E2E_DIR/err")"
[ "$(find "$E2E_DIR/pdfs" -type f | wc -l)" -eq "$count" ] || fail "a part of a job was left: $(ls -a "$E2E_DIR/pdfs" | head)"
for pdf in "$E2E_DIR"/pdfs/*.pdf; do
  [ "$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')" = 4 ] || fail "$pdf is not a whole booklet"
done

# Signals amid long booklets into a regular LPT1: one SIGTERM, two signals
# close together (a closing terminal's two hang-ups, an impatient double
# Ctrl-C), and SIGQUIT. Each way it keeps the booklets printed whole and
# nothing of the one dropped, and says which they are. A signal may come
# between two booklets, which drops none.
for i in 1 2 3 4 5 6; do
  printf '"LONG LOAN %s","L-%s",99.99,4000,"01/15/91"\r\n0,0,0,0,0\r\n"130.25","","","","",""\r\n' "$i" "$i" \
    >"$E2E_DIR/long$i.bk"
done
print_batch --printer one.prn long1.bk
one=$(stat -c %s "$E2E_DIR/one.prn")
longs=(long1.bk long2.bk long3.bk long4.bk long5.bk long6.bk)
for case in TERM:143 "HUP HUP:129" "INT INT:130" QUIT:131; do
  signals=${case%%:*} want_status=${case#*:}
  rm -f "$E2E_DIR/LPT1"
  print_signalled "$signals" '[ "$(stat -c %s "$E2E_DIR/LPT1" 2>/dev/null || echo 0)" -gt $((one * 3 / 2)) ]' \
    "${longs[@]}"
  [ "$status" -eq "$want_status" ] || fail "$signals into LPT1: status $status"
  whole=$(sed -n 's/^kestrano-print: ended before the batch was done: \([0-9]*\) of 6 booklets printed whole.*/\1/p' "$E2E_DIR/err")
  [ -n "$whole" ] && [ "$whole" -lt 6 ] || fail "$signals into LPT1: $(cat "$E2E_DIR/err")"
  grep -qxE "kestrano-print: .*whole(; long$((whole + 1)).bk was dropped)?" "$E2E_DIR/err" \
    || fail "$signals into LPT1, $whole whole: $(cat "$E2E_DIR/err")"
  [ "$(wc -l <"$E2E_DIR/err")" -eq 1 ] || fail "$signals into LPT1 said more than one line: $(cat "$E2E_DIR/err")"
  [ "$(stat -c %s "$E2E_DIR/LPT1")" -eq $((one * whole)) ] \
    || fail "$signals into LPT1: $(stat -c %s "$E2E_DIR/LPT1") bytes, not the $whole booklets printed whole"
done
want=()
for i in $(seq 1 "$whole"); do want+=("long$i.bk"); done
rm -f "$E2E_DIR/whole.prn"
print_batch --printer whole.prn "${want[@]}"
cmp "$E2E_DIR/LPT1" "$E2E_DIR/whole.prn" || fail "LPT1 is not the $whole booklets printed whole"

# An LPT1 that may only grow (chattr +a) cannot be cut back: the line says
# what of the booklet dropped stays there.
mkdir "$E2E_DIR/grows"
: >"$E2E_DIR/grows/LPT1"
trap 'chattr -a "$E2E_DIR/grows/LPT1" 2>/dev/null || true; e2e_stop_started; e2e_cleanup' EXIT
if chattr +a "$E2E_DIR/grows/LPT1" 2>/dev/null; then
  for signals in TERM QUIT; do
    print_signalled "$signals" '[ "$(stat -c %s "$E2E_DIR/grows/LPT1")" -gt $((one / 2)) ]' \
      --printer grows/LPT1 long1.bk long2.bk
    grep -qx "kestrano-print: ended before the batch was done: 0 of 2 booklets printed whole; long1.bk was dropped, but what was written .*stays at the end of grows/LPT1: it could not be cut back.*" "$E2E_DIR/err" \
      || fail "$signals into an LPT1 that only grows: $(cat "$E2E_DIR/err")"
    chattr -a "$E2E_DIR/grows/LPT1"
    : >"$E2E_DIR/grows/LPT1"
    chattr +a "$E2E_DIR/grows/LPT1"
  done
else
  echo "skipped: an LPT1 that only grows (chattr +a needs root and a file system that keeps it)"
fi

# SIGTERM while a thousand booklets' bytes are drawn: no PDF, not even a part.
print_batch --csv many.csv --printer many.prn
print_signalled TERM "sleep 0.5" --render many.prn -o drawn.pdf
[ "$status" -eq 143 ] || fail "SIGTERM while drawing: status $status"
[ -z "$(find "$E2E_DIR" -maxdepth 1 \( -name drawn.pdf -o -name '.kestrano-*' \))" ] \
  || fail "SIGTERM while drawing left a file: $(ls -a "$E2E_DIR")"
echo "ok"
