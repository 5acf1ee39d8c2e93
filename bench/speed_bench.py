#!/usr/bin/env python3
"""The speed of the paper paths, each against its peer, side by side in one run:
interleaved rounds (ours, then the peer, round after round), medians.

  1. a 1,000-coupon booklet to pdf:, against CUPS's texttopdf on the same text
  2. 1,000 booklets of 12 coupons from CSV to pdf:, against writing 1,000 files
     of the same sizes, each fsynced and renamed
  3. the same run with --payment-code code128, against the run without
  4. the peak memory of the 1,000-booklet run, and of rows 3 and 7's runs
  5. kestrano's start-up to the main menu drawn, against a bare curses program,
     with each kind of destination: LPT1, pdf:, cups: and cups-raw: (a private
     CUPS scheduler with the queue is started for this row)
  6. kestrano-print of a 32,767-coupon booklet into LPT1, against writing the
     same bytes into a file with one fdatasync at the end (dd conv=fdatasync)
  7. row 2's run with --payment-code qr, against the run without
  8. kestrano-print of 1,000 booklets of 12 coupons into LPT1, against the
     same as row 6; with the peak memory of rows 6 and 8's runs
  9. row 2's run into one file with its manifest (--merge), and with --cut-stack,
     against row 2's run into a file a booklet; and the peak memory of the merged
     run of 1,000 and of 10,000 booklets

Every run writes into a folder of its own, made for it: a folder emptied or
deleted just before would leave ext4 with inodes it does not reuse for
minutes, which slows the next run's file creation. The folders are left
where they are (the work folder is named at the end); remove it when done.

usage: speed_bench.py BUILD_DIR [ROUNDS] [--rows 6,8]
  (a Release build of kestrano and kestrano-print; --rows runs only the rows named)"""

import argparse
import contextlib
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from pty_timing import startup

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEXTTOPDF = "/usr/lib/cups/filter/texttopdf"
TEXT_OPTIONS = "cpi=10 lpi=6 page-top=0 page-bottom=0 page-left=18 page-right=18"

# A terminal program drawing one line and waiting for a key, as curses does at its lightest.
BARE_CURSES = r"""
#include <curses.h>
#include <locale.h>
int main(void) {
  setlocale(LC_ALL, "");
  initscr(); cbreak(); noecho(); keypad(stdscr, TRUE);
  mvaddstr(12, 30, "Version 1.1");
  refresh();
  getch();
  endwin();
  return 0;
}
"""

# Files of the given sizes, each written, fsynced and renamed into place, as
# a folder of PDF files is made whole: argv is the folder, then the sizes.
REFERENCE_WRITER = r"""
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
int main(int argc, char** argv) {
  static char bytes[1 << 20];
  memset(bytes, 'x', sizeof bytes);
  char temporary[4096], final[4096];
  for (int i = 2; i < argc; ++i) {
    long size = atol(argv[i]);
    snprintf(temporary, sizeof temporary, "%s/.f%05d.tmp", argv[1], i);
    snprintf(final, sizeof final, "%s/f%05d.pdf", argv[1], i);
    int fd = open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return 1;
    while (size > 0) {
      long part = size < (long)sizeof bytes ? size : (long)sizeof bytes;
      if (write(fd, bytes, (size_t)part) != part) return 1;
      size -= part;
    }
    if (fsync(fd) != 0 || close(fd) != 0 || rename(temporary, final) != 0) return 1;
  }
  int dir = open(argv[1], O_RDONLY | O_DIRECTORY);
  return dir < 0 || fsync(dir) != 0;
}
"""


class Work:
    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="kestrano-speed-")
        self.count = 0

    def fresh(self, name):
        """A new folder with the delivered setup file in it."""
        self.count += 1
        path = os.path.join(self.root, f"{name}-{self.count:03d}")
        os.mkdir(path)
        shutil.copy(os.path.join(SOURCE, "data", "KQSETUP"), path)
        return path

    def file(self, name):
        return os.path.join(self.root, name)


@contextlib.contextmanager
def private_scheduler(queue):
    """A private CUPS scheduler with one raw queue (tests/support/private_cups.sh),
    named to the programs started from here by CUPS_SERVER; stopped on leaving."""
    script = os.path.join(SOURCE, "tests", "support", "private_cups.sh")
    harness = subprocess.Popen(["bash", script, "serve", queue], stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
    try:
        for line in harness.stdout:
            key, _, value = line.strip().partition("=")
            if key == "PRIVATE_CUPS_SOCKET":
                os.environ["CUPS_SERVER"] = value
            if key == "ready":
                break
        else:
            raise RuntimeError("the private CUPS scheduler did not start")
        yield
    finally:
        os.environ.pop("CUPS_SERVER", None)
        harness.stdin.close()  # the harness stops everything it started
        harness.wait(timeout=60)


def compile_c(work, name, source, libraries):
    path = work.file(name)
    with open(path + ".c", "w") as f:
        f.write(source)
    subprocess.run(["cc", "-O2", "-o", path, path + ".c", *libraries], check=True)
    return path


def timed(argv, cwd, stdout=None):
    """(wall seconds, peak resident kB) of one whole process."""
    out = os.open(stdout, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644) if stdout else None
    null = os.open(os.devnull, os.O_WRONLY)
    actions = [(null, 2)] + ([(out, 1)] if out is not None else [])
    start = time.perf_counter()
    pid = _spawn_in(argv, cwd, actions)
    _, status, usage = os.wait4(pid, 0)
    wall = time.perf_counter() - start
    for fd in (out, null):
        if fd is not None:
            os.close(fd)
    if os.waitstatus_to_exitcode(status) != 0:
        raise RuntimeError(f"{argv} failed with {status}")
    return wall, usage.ru_maxrss


def _spawn_in(argv, cwd, actions):
    pid = os.fork()
    if pid == 0:
        try:
            os.chdir(cwd)
            for source, target in actions:
                os.dup2(source, target)
            os.execv(argv[0], argv)
        finally:
            os._exit(127)
    return pid


def loans(path, rows, payments):
    with open(path, "w") as f:
        f.write("name,account,payment,payments,start,final\n")
        for i in range(1, rows + 1):
            f.write(f"CUSTOMER NUMBER {i:04d},ACCT-{i:04d},{50 + i % 400}.{i % 100:02d},"
                    f"{payments},{1 + i % 12:02d}/15/91,130.25\n")


def peak_kb(argv, cwd):
    """The peak resident kB of one run, as /usr/bin/time tells it: a child forked
    from this Python process would count the Python process's pages too."""
    done = subprocess.run(["/usr/bin/time", "-f", "%M", *argv], cwd=cwd, check=True,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(done.stderr.split()[-1])


def synced_copy(source, folder):
    """The bytes of `source` written into a new file in `folder`, with one fdatasync at the end."""
    return ["/bin/dd", f"if={source}", f"of={os.path.join(folder, 'copy')}", "bs=1M",
            "conv=fdatasync", "status=none"]


def folder_sizes(path):
    return [os.path.getsize(os.path.join(path, n)) for n in sorted(os.listdir(path)) if n.endswith(".pdf")]


def folder_bytes(path):
    return sum(folder_sizes(path))


def summary(name, ours, peer, peer_name, unit=1000, unit_name="ms"):
    ratios = [a / b for a, b in zip(ours, peer)]
    print(f"{name}\n    ours {statistics.median(ours) * unit:8.1f} {unit_name}"
          f"   {peer_name} {statistics.median(peer) * unit:8.1f} {unit_name}"
          f"   ratio of medians {statistics.median(ours) / statistics.median(peer):.2f}x"
          f" (rounds {min(ratios):.2f} to {max(ratios):.2f}x)")


def code_summary(number, code, rows, code_bytes, pdf_bytes):
    summary(f"{number}. the same run with --payment-code {code}", *rows[code], "without")
    print(f"    PDF bytes: {statistics.median(code_bytes[code]) / 1e6:.2f} MB with {code},"
          f" {statistics.median(pdf_bytes) / 1e6:.2f} MB without")


def arguments():
    parser = argparse.ArgumentParser(usage=__doc__.split("usage: ")[1])
    parser.add_argument("build")
    parser.add_argument("rounds", nargs="?", type=int, default=7)
    parser.add_argument("--rows", default="1,2,3,4,5,6,7,8,9",
                        type=lambda text: {int(row) for row in text.split(",")})
    options = parser.parse_args()
    if not options.rows <= {1, 2, 3, 4, 5, 6, 7, 8, 9}:
        parser.error("the rows are 1 to 9")
    return options


def main():
    options = arguments()
    build = os.path.abspath(options.build)
    rounds = options.rounds
    wanted = options.rows
    kestrano, printer = os.path.join(build, "kestrano"), os.path.join(build, "kestrano-print")
    work = Work()
    curses = compile_c(work, "bare-curses", BARE_CURSES, ["-lncursesw"])
    writer = compile_c(work, "reference-writer", REFERENCE_WRITER, [])
    loans(work.file("one1000.csv"), 1, 1000)
    loans(work.file("one32767.csv"), 1, 32767)
    loans(work.file("loans.csv"), 1000, 12)
    if 9 in wanted:
        loans(work.file("loans10000.csv"), 10000, 12)

    # The peers' inputs: the raw text of the runs, as kestrano-print prints it.
    if 1 in wanted:
        raw1000 = work.fresh("raw")
        timed([printer, "--csv", work.file("one1000.csv")], raw1000)
        with open(os.path.join(raw1000, "LPT1"), "rb") as f:
            text = f.read().decode("cp437")
        with open(work.file("run1000.txt"), "w", encoding="utf-8") as f:
            f.write(text)
    if 6 in wanted:
        raw32767 = work.fresh("raw")
        timed([printer, "--csv", work.file("one32767.csv")], raw32767)
        lpt1_32767 = os.path.join(raw32767, "LPT1")
    if 8 in wanted:
        raw_batch = work.fresh("raw")
        timed([printer, "--csv", work.file("loans.csv")], raw_batch)
        lpt1_1000 = os.path.join(raw_batch, "LPT1")
    if 2 in wanted:
        sizes_dir = work.fresh("sizes")
        timed([printer, "--csv", work.file("loans.csv"), "--printer", "pdf:."], sizes_dir)
        sizes = [str(s) for s in folder_sizes(sizes_dir)]

    destinations = ["LPT1", "pdf:.", "cups:coupons", "cups-raw:coupons"]
    rows = {k: ([], []) for k in ("single", "batch", "code128", "qr", "raw", "rawbatch", "merge",
                                  "stack", *destinations)}
    merged_memory = {1000: [], 10000: []}
    raw_memory = []
    memory, pdf_bytes = [], []
    code_bytes, code_memory = {"code128": [], "qr": []}, {"code128": [], "qr": []}
    with private_scheduler("coupons") if 5 in wanted else contextlib.nullcontext():
        for _ in range(rounds):
            if 1 in wanted:
                d = work.fresh("single")
                rows["single"][0].append(timed([printer, "--csv", work.file("one1000.csv"), "--printer", "pdf:."], d)[0])
                rows["single"][1].append(timed(["/bin/sh", "-c", f"exec {TEXTTOPDF} 1 bench run 1 '{TEXT_OPTIONS}' "
                                                f"{work.file('run1000.txt')}"], d, os.path.join(d, "texttopdf.pdf"))[0])

            # Rows 3, 4 and 7 are measured against row 2's run.
            if wanted & {2, 3, 4, 7, 9}:
                d = work.fresh("batch")
                wall, rss = timed([printer, "--csv", work.file("loans.csv"), "--printer", "pdf:."], d)
                rows["batch"][0].append(wall)
                memory.append(rss)
                pdf_bytes.append(folder_bytes(d))
            if 2 in wanted:
                d = work.fresh("written")
                rows["batch"][1].append(timed([writer, d, *sizes], d)[0])

            for row, code in ((3, "code128"), (7, "qr")):
                if row in wanted:
                    d = work.fresh(code)
                    wall, rss = timed([printer, "--csv", work.file("loans.csv"), "--printer", "pdf:.",
                                       "--payment-code", code], d)
                    rows[code][0].append(wall)
                    rows[code][1].append(rows["batch"][0][-1])
                    code_bytes[code].append(folder_bytes(d))
                    code_memory[code].append(rss)

            if 9 in wanted:
                for key, extra in (("merge", []), ("stack", ["--cut-stack"])):
                    d = work.fresh(key)
                    wall, rss = timed([printer, "--csv", work.file("loans.csv"), "--printer", "pdf:.",
                                       "--merge", "day", *extra], d)
                    rows[key][0].append(wall)
                    rows[key][1].append(rows["batch"][0][-1])
                    if key == "merge":
                        merged_memory[1000].append(rss)
                d = work.fresh("merge10000")
                merged_memory[10000].append(timed([printer, "--csv", work.file("loans10000.csv"),
                                                   "--printer", "pdf:.", "--merge", "day"], d)[1])

            if 5 in wanted:
                for destination in destinations:
                    d = work.fresh("start")
                    rows[destination][0].append(startup([kestrano, "--printer", destination], d))
                    rows[destination][1].append(startup([curses], d))

            if 6 in wanted:
                d = work.fresh("lpt1")
                rows["raw"][0].append(timed([printer, "--csv", work.file("one32767.csv")], d)[0])
                rows["raw"][1].append(timed(synced_copy(lpt1_32767, d), d)[0])
                raw_memory.append(peak_kb([printer, "--csv", work.file("one32767.csv")], work.fresh("lpt1")))

            if 8 in wanted:
                d = work.fresh("lpt1")
                rows["rawbatch"][0].append(timed([printer, "--csv", work.file("loans.csv")], d)[0])
                rows["rawbatch"][1].append(timed(synced_copy(lpt1_1000, d), d)[0])
                raw_memory.append(peak_kb([printer, "--csv", work.file("loans.csv")], work.fresh("lpt1")))

    print(f"{rounds} interleaved rounds, medians; every run in a fresh folder under {work.root}")
    if 1 in wanted:
        summary("1. a 1,000-coupon booklet to pdf:, whole process", *rows["single"], "texttopdf")
    if 2 in wanted:
        summary("2. 1,000 booklets of 12 coupons from CSV to pdf:", *rows["batch"], "1,000 files fsynced+renamed")
    if 3 in wanted:
        code_summary("3", "code128", rows, code_bytes, pdf_bytes)
    if 4 in wanted:
        print("4. peak memory of the 1,000-booklet run")
        for name, peaks in (("without a code", memory), ("code128", code_memory["code128"]),
                            ("qr", code_memory["qr"])):
            if peaks:
                print(f"    {name:15} median {statistics.median(peaks) / 1024:.1f} MB"
                      f" (rounds {min(peaks) / 1024:.1f} to {max(peaks) / 1024:.1f} MB)")
    if 5 in wanted:
        print("5. start-up of kestrano to the main menu drawn")
        for destination in destinations:
            summary(f"   --printer {destination}", *rows[destination], "bare curses")
    if 6 in wanted:
        summary("6. kestrano-print of a 32,767-coupon booklet into LPT1", *rows["raw"], "dd conv=fdatasync")
    if 7 in wanted:
        code_summary("7", "qr", rows, code_bytes, pdf_bytes)
    if 8 in wanted:
        summary("8. kestrano-print of 1,000 booklets of 12 coupons into LPT1", *rows["rawbatch"],
                "dd conv=fdatasync")
    if raw_memory:
        print(f"    peak memory of the raw runs (/usr/bin/time): median {statistics.median(raw_memory) / 1024:.1f} MB"
              f" (rounds {min(raw_memory) / 1024:.1f} to {max(raw_memory) / 1024:.1f} MB)")
    if 9 in wanted:
        summary("9. row 2's run into one file with --merge", *rows["merge"], "a file a booklet")
        summary("   and with --cut-stack", *rows["stack"], "a file a booklet")
        for booklets, peaks in merged_memory.items():
            print(f"    peak memory of the merged run of {booklets:,} booklets: median"
                  f" {statistics.median(peaks) / 1024:.1f} MB")

if __name__ == "__main__":
    main()
