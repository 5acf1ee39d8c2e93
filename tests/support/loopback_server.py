"""A server on a free loopback port, for the test helpers that stand in for a
printer or a scheduler.

serve(port_file, handle): listens on 127.0.0.1, writes the port to port_file
once it accepts connections (whole: the harness polls for the file), and
hands each connection, with its number counted from 1, to handle on a thread
of its own. SIGTERM ends the process.
"""

import os
import signal
import socket
import threading
from typing import Callable, Optional


def serve(
    port_file: str,
    handle: Callable[[socket.socket, int], None],
    receive_buffer: Optional[int] = None,
) -> None:
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    if receive_buffer is not None:
        server.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, receive_buffer)
    server.bind(("127.0.0.1", 0))
    server.listen(16)

    tmp = port_file + ".part"
    with open(tmp, "w") as f:
        f.write(f"{server.getsockname()[1]}\n")
    os.rename(tmp, port_file)

    count = 0
    while True:
        conn, _ = server.accept()
        count += 1
        threading.Thread(target=handle, args=(conn, count), daemon=True).start()
