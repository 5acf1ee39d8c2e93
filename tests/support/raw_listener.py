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
import socket
import sys

sys.dont_write_bytecode = True  # no cache folder left in the source tree
from loopback_server import serve  # noqa: E402 (beside this script)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    out_dir, port_file = sys.argv[1], sys.argv[2]

    def receive(conn: socket.socket, number: int) -> None:
        final = os.path.join(out_dir, f"{number:04d}.bin")
        with conn, open(final + ".part", "wb") as out:
            while True:
                block = conn.recv(65536)
                if not block:
                    break
                out.write(block)
        os.rename(final + ".part", final)

    serve(port_file, receive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
