"""A program started on an 80 x 25 pseudo-terminal, timed to what it draws:
the start-up measure of the benchmarks that time a terminal program."""

import fcntl
import os
import pty
import select
import struct
import termios
import time

MENU_MARKER = b"Version 1.1"  # drawn with the main menu


def spawn(argv, cwd):
    """(pid, terminal fd) of `argv` started in `cwd` on an 80 x 25 terminal."""
    pid, fd = pty.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            os.environ["TERM"] = "xterm-256color"
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, marker, timeout=10.0):
    """What the program drew up to and with `marker`; TimeoutError when it never comes."""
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
    """What the program draws until it has been quiet for `quiet` seconds."""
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
    """Ends the program (SIGTERM) and waits for it."""
    try:
        os.kill(pid, 15)
    except ProcessLookupError:
        pass
    drain(fd, 0.1)
    os.waitpid(pid, 0)
    os.close(fd)


def startup(argv, cwd, marker=MENU_MARKER):
    """Seconds from the start of `argv` to `marker` drawn."""
    start = time.perf_counter()
    pid, fd = spawn(argv, cwd)
    try:
        read_until(fd, marker)
        return time.perf_counter() - start
    finally:
        finish(pid, fd)
