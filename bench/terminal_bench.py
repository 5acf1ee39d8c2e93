#!/usr/bin/env python3
"""Start-up to the main menu drawn (median of runs, against /bin/true started
the same way), and the bytes sent to the terminal when the menu is drawn again
after a refused key. The program runs on a pseudo-terminal of 80 x 25.

usage: terminal_bench.py PROGRAM SOURCE_DIR [RUNS]"""

import fcntl
import os
import pty
import select
import shutil
import statistics
import struct
import sys
import tempfile
import termios
import time


def spawn(argv, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        os.environ["TERM"] = "xterm-256color"
        os.execv(argv[0], argv)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, marker, timeout=10.0):
    data = b""
    end = time.monotonic() + timeout
    while marker not in data:
        ready, _, _ = select.select([fd], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            raise TimeoutError(marker)
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
    return data


def drain(fd, quiet=0.3):
    data = b""
    while True:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            return data
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return data
        if not chunk:
            return data
        data += chunk


def finish(pid, fd):
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    drain(fd, 0.1)
    os.waitpid(pid, 0)
    os.close(fd)


def main():
    program, source = os.path.abspath(sys.argv[1]), sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    work = tempfile.mkdtemp(prefix="kestrano-bench-")
    shutil.copy(os.path.join(source, "data", "KQSETUP"), work)
    try:
        startups, trues = [], []
        for _ in range(runs):
            start = time.perf_counter()
            pid, fd = spawn([program], work)
            read_until(fd, b"Version 1.1")
            drain(fd, 0.05)
            startups.append(time.perf_counter() - start - 0.05)
            finish(pid, fd)

            start = time.perf_counter()
            pid, fd = spawn(["/bin/true"], work)
            try:
                os.read(fd, 1)
            except OSError:
                pass
            os.waitpid(pid, 0)
            trues.append(time.perf_counter() - start)
            os.close(fd)

        pid, fd = spawn([program], work)
        read_until(fd, b"Version 1.1")
        drain(fd)
        sent = []
        for key in (b"x", b"9", b"x"):
            os.write(fd, key)
            sent.append(len(drain(fd, 0.5)))
        finish(pid, fd)

        print(f"start-up to the menu drawn: median {statistics.median(startups) * 1000:.1f} ms"
              f" over {runs} runs (/bin/true the same way: {statistics.median(trues) * 1000:.1f} ms)")
        print(f"bytes sent when the menu is drawn again after a refused key: {sent}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
