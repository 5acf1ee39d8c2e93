#!/usr/bin/env python3
"""A proxy in front of a CUPS scheduler's socket that fails part-way, for tests.

Usage: stalling_proxy.py UPSTREAM_SOCKET PORT_FILE MODE COUNT

Listens on a free 127.0.0.1 port (written to PORT_FILE once it accepts) and
joins each connection to the scheduler's socket file. By MODE:
  stall  the first COUNT bytes the client sends on a connection pass; then
         nothing more is read from the client or passed on, and the
         connection stays open: a scheduler that stopped reading mid-document
  cut    the first COUNT bytes pass; then both sides are closed: a scheduler
         that dropped the connection
  pace   every byte passes, at most COUNT bytes each 20 ms: a scheduler that
         takes a document steadily, never silent for long, but slowly
  lose   every request passes whole; the COUNT-th answer of a connection is
         swallowed, with all that follows on it, and the connection stays
         open: a scheduler that acted on a request whose answer never came
  fail   as lose, but in place of the COUNT-th answer the client gets an IPP
         answer of status server-error-internal-error
In lose and fail modes that happens once: the connections after it pass.
The scheduler's answers pass otherwise. SIGTERM ends it.
"""

import re
import socket
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache folder left in the source tree
from loopback_server import serve  # noqa: E402 (beside this script)

MODES = ("stall", "cut", "pace", "lose", "fail")

# The status line that begins a final answer (1xx answers are interim).
FINAL_ANSWER = re.compile(rb"(?:^|(?<=\n))HTTP/1\.[01] [2-5][0-9][0-9] ")


def ipp_attribute(tag: int, name: bytes, value: bytes) -> bytes:
    return (bytes([tag]) + len(name).to_bytes(2, "big") + name +
            len(value).to_bytes(2, "big") + value)


def internal_error(version: bytes, request_id: bytes) -> bytes:
    """An HTTP answer carrying an IPP server-error-internal-error."""
    body = (version + (0x0500).to_bytes(2, "big") + request_id + b"\x01" +
            ipp_attribute(0x47, b"attributes-charset", b"utf-8") +
            ipp_attribute(0x48, b"attributes-natural-language", b"en") +
            ipp_attribute(0x41, b"status-message", b"the scheduler failed inside (test proxy)") +
            b"\x03")
    head = (b"HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\n"
            b"Content-Length: %d\r\n\r\n" % len(body))
    return head + body


def ipp_header(answer: bytes):
    """The version and request id of an answer's IPP body, once they are in."""
    end = answer.find(b"\r\n\r\n")
    if end < 0:
        return None
    body = answer[end + 4:]
    if b"chunked" in answer[:end].lower():
        line = body.find(b"\r\n")
        if line < 0:
            return None
        body = body[line + 2:]
    if len(body) < 8:
        return None
    return body[0:2], body[4:8]


def main() -> int:
    if len(sys.argv) != 5 or sys.argv[3] not in MODES:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    upstream_path, port_file, mode, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    held = []  # stalled connections stay open until the proxy ends
    once = threading.Lock()
    spent = []  # the lose or fail mode has acted

    def answers(up: socket.socket, client: socket.socket) -> None:
        seen = 0
        try:
            while block := up.recv(65536):
                if mode not in ("lose", "fail") or spent:
                    client.sendall(block)
                    continue
                at = None
                for match in FINAL_ANSWER.finditer(block):
                    seen += 1
                    if seen == count:
                        at = match.start()
                        break
                if at is None:
                    client.sendall(block)
                    continue
                with once:
                    if spent:
                        client.sendall(block)
                        continue
                    spent.append(True)
                client.sendall(block[:at])
                answer = block[at:]
                while mode == "fail" and ipp_header(answer) is None:
                    more = up.recv(65536)
                    if not more:
                        return
                    answer += more
                if mode == "fail":
                    client.sendall(internal_error(*ipp_header(answer)))
                while up.recv(65536):  # the rest of the scheduler's words are swallowed
                    pass
                held.append((client, up))
                return
        except OSError:
            pass

    def join(client: socket.socket, _number: int) -> None:
        up = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        up.connect(upstream_path)
        threading.Thread(target=answers, args=(up, client), daemon=True).start()
        passed = 0
        limit = count if mode in ("stall", "cut") else None
        slot, in_slot = time.monotonic(), 0  # pace: the bytes passed in this 20 ms
        try:
            while limit is None or passed < limit:
                want = 65536 if limit is None else min(65536, limit - passed)
                if mode == "pace":
                    if in_slot >= count:
                        time.sleep(max(0.0, slot + 0.02 - time.monotonic()))
                        slot, in_slot = time.monotonic(), 0
                    want = min(want, count - in_slot)
                block = client.recv(want)
                if not block:
                    up.close()
                    return
                up.sendall(block)
                passed += len(block)
                in_slot += len(block)
        except OSError:
            return
        if mode == "cut":
            client.shutdown(socket.SHUT_RDWR)
            client.close()
            up.close()
        else:
            held.append((client, up))

    # Small buffers, so that a client's writes block soon after the proxy stops
    # reading; a paced connection's own, so that it never waits on them.
    serve(port_file, join, receive_buffer=None if mode == "pace" else 4096)
    return 0


if __name__ == "__main__":
    sys.exit(main())
