#!/usr/bin/env python3
"""A proxy in front of a CUPS scheduler's socket that fails part-way, for tests.

Usage: stalling_proxy.py UPSTREAM_SOCKET PORT_FILE MODE BYTES

Listens on a free 127.0.0.1 port (written to PORT_FILE once it accepts) and
joins each connection to the scheduler's socket file. The first BYTES bytes
the client sends on a connection pass; then, by MODE:
  stall  nothing more is read from the client or passed on, and the
         connection stays open: a scheduler that stopped reading mid-document
  cut    both sides are closed: a scheduler that dropped the connection
The scheduler's answers always pass. SIGTERM ends it.
"""

import socket
import sys
import threading

sys.dont_write_bytecode = True  # no cache folder left in the source tree
from loopback_server import serve  # noqa: E402 (beside this script)


def main() -> int:
    if len(sys.argv) != 5 or sys.argv[3] not in ("stall", "cut"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    upstream_path, port_file, mode, limit = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    held = []  # stalled connections stay open until the proxy ends

    def answers(up: socket.socket, client: socket.socket) -> None:
        try:
            while block := up.recv(65536):
                client.sendall(block)
        except OSError:
            pass

    def join(client: socket.socket, _number: int) -> None:
        up = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        up.connect(upstream_path)
        threading.Thread(target=answers, args=(up, client), daemon=True).start()
        passed = 0
        try:
            while passed < limit:
                block = client.recv(min(65536, limit - passed))
                if not block:
                    up.close()
                    return
                up.sendall(block)
                passed += len(block)
        except OSError:
            return
        if mode == "cut":
            client.shutdown(socket.SHUT_RDWR)
            client.close()
            up.close()
        else:
            held.append((client, up))

    # Small buffers, so that a client's writes block soon after the proxy stops reading.
    serve(port_file, join, receive_buffer=4096)
    return 0


if __name__ == "__main__":
    sys.exit(main())
