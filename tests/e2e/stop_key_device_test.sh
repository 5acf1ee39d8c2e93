#!/usr/bin/env bash
# On a printer that prints as it goes (a FIFO here) the stop key is looked at
# only between coupons: a key pressed while the printer takes nothing waits
# for the coupon under way to be taken whole. The paper advance is never
# stopped, and a key typed meanwhile does not cut it short.
source "$(dirname "$0")/lib.sh"

e2e_with_setup
e2e_sample_booklet 2000

# The whole run on blank forms, into a file, for the bytes a stopped run must begin with.
e2e_print_booklet 2 SAMPLE
e2e_wait_for "EDIT INFORMATION"
e2e_keys q
e2e_wait_for "EXIT=0"
mv "$E2E_DIR/LPT1" "$E2E_DIR/whole.prn"

# A spooler that takes 1000 bytes, stops taking for a second and a half
# (the pipe fills and the program waits inside a coupon), then takes the rest.
mkfifo "$E2E_DIR/LPT1"
python3 -c '
import sys, time
with open(sys.argv[1], "rb") as job, open(sys.argv[2], "wb") as out:
    out.write(job.read(1000)); out.flush()
    open(sys.argv[3], "w").close()
    time.sleep(1.5)
    out.write(job.read())' "$E2E_DIR/LPT1" "$E2E_DIR/got.prn" "$E2E_DIR/stalled" &
e2e_started $!
e2e_print_booklet 2 SAMPLE
for _ in $(seq 1 200); do [ -e "$E2E_DIR/stalled" ] && break; sleep 0.05; done
sleep 0.3
e2e_keys x
e2e_wait_for "EDIT INFORMATION"
e2e_expect_screen stopped_run_edit
python3 - "$E2E_DIR/whole.prn" "$E2E_DIR/got.prn" <<'PY' || fail "the stopped run is not whole coupons"
import sys
whole, got = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
assert len(got) > 30000, f"the printer was never kept waiting ({len(got)} bytes)"
assert len(got) < len(whole), "the key did not stop the run"
assert whole.startswith(got), "the bytes differ from the whole run's"
# A coupon's letterhead follows a blank line (the run's lead, or the separator
# that ends the coupon before): the paper must end just before a letterhead,
# never inside a coupon or its separator.
lead = b" \r\n" + b" " * 27 + b"KESTRANO SAMPLE LENDING\r\n"
starts, at = [], 0
while (at := whole.find(lead, at)) >= 0:
    if at == 0 or whole[at - 2:at] == b"\r\n":
        starts.append(at + 3)
    at += 1
assert len(starts) == 2000, f"{len(starts)} letterheads found in the whole run"
below = max(s for s in starts if s <= len(got))
assert len(got) in starts, f"cut inside a coupon: {len(got) - below} bytes after coupon {starts.index(below) + 1}'s letterhead: {got[-60:]!r}"
PY
e2e_keys q
e2e_wait_for "EXIT=0"

# The paper advance waits for the spooler; a key meanwhile does not stop it.
rm -f "$E2E_DIR/LPT1"
mkfifo "$E2E_DIR/LPT1"
e2e_stop
e2e_start SAMPLE
e2e_wait_for "[Press P-E-M]"
e2e_keys m
e2e_wait_for "Press [1-8]"
e2e_keys f
sleep 0.3
e2e_keys x
sleep 0.5
cat "$E2E_DIR/LPT1" >"$E2E_DIR/advance.prn" &
e2e_started $!
for _ in $(seq 1 100); do [ "$(stat -c %s "$E2E_DIR/advance.prn")" -ge 67 ] && break; sleep 0.05; done
[ "$(stat -c %s "$E2E_DIR/advance.prn")" -eq 67 ] || fail "the advance gave $(stat -c %s "$E2E_DIR/advance.prn") bytes, not 67"
e2e_keys q
e2e_wait_for "EXIT=0"
echo "ok"
