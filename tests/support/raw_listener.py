#!/usr/bin/env python3
"""A network printer's raw port on the loopback address, for tests.

Usage: raw_listener.py OUT_DIR PORT_FILE

Listens on a free 127.0.0.1 port and writes that port to PORT_FILE once it
accepts connections. Each connection's bytes go to OUT_DIR/NNNN.bin, numbered
from 0001 in the order the connections came; the file is written under a
.part name and renamed when the peer closes, so a .bin file is always whole.
It never answers, like a printer that only takes bytes. SIGTERM ends it.
"""

import os
import signal
import socket
import sys
import threading


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    out_dir, port_file = sys.argv[1], sys.argv[2]
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))

    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(16)

    # The port file appears whole: the harness polls for it.
    tmp = port_file + ".part"
    with open(tmp, "w") as f:
        f.write(f"{server.getsockname()[1]}\n")
    os.rename(tmp, port_file)

    count = 0

    def receive(conn: socket.socket, number: int) -> None:
        final = os.path.join(out_dir, f"{number:04d}.bin")
        with conn, open(final + ".part", "wb") as out:
            while True:
                block = conn.recv(65536)
                if not block:
                    break
                out.write(block)
        os.rename(final + ".part", final)

    while True:
        conn, _ = server.accept()
        count += 1
        threading.Thread(target=receive, args=(conn, count), daemon=True).start()


if __name__ == "__main__":
    sys.exit(main())
