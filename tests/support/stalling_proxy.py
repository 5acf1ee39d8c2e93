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

import os
import signal
import socket
import sys
import threading


def main() -> int:
    if len(sys.argv) != 5 or sys.argv[3] not in ("stall", "cut"):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    upstream_path, port_file, mode, limit = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    # Small buffers, so that a client's writes block soon after the proxy stops reading.
    server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    server.bind(("127.0.0.1", 0))
    server.listen(16)
    tmp = port_file + ".part"
    with open(tmp, "w") as f:
        f.write(f"{server.getsockname()[1]}\n")
    os.rename(tmp, port_file)

    held = []  # stalled connections stay open until the proxy ends

    def answers(up: socket.socket, client: socket.socket) -> None:
        try:
            while block := up.recv(65536):
                client.sendall(block)
        except OSError:
            pass

    def serve(client: socket.socket) -> None:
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

    while True:
        client, _ = server.accept()
        threading.Thread(target=serve, args=(client,), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
