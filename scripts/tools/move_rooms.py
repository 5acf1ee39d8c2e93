#!/usr/bin/env python3
"""The house's rooms: moves src/console/ and src/platform/ into folders named
for what they hold, the command-line words into src/options/, rewrites every
include, and prints what it could not place. Run once from the top of the tree
(a clean git work tree); it refuses to run twice."""
import os, re, subprocess, sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
os.chdir(ROOT)
if not os.path.isdir("src/platform"):
    sys.exit("move_rooms: src/platform/ is gone already")

def git(*args):
    subprocess.run(["git", *args], check=True)

# old path under src/ (without extension) -> new path
MOVES = {
    # the number and text rules
    "console/rounding": "rules/rounding",
    "console/number_text": "rules/number_text",
    "console/cp437": "rules/cp437",
    "console/device_error": "rules/device_error",
    "console/paper_kind": "rules/paper_kind",
    "console/answers": "rules/answers",
    "console/centring": "rules/centring",
    "console/version": "rules/version",
    # the seams
    "console/disk": "seams/disk",
    "console/printer_port": "seams/printer_port",
    # the terminal
    "platform/curses_terminal": "terminal/curses_terminal",
    "platform/curses_tables": "terminal/curses_tables",
    "platform/narrow_glyphs": "terminal/narrow_glyphs",
    "platform/terminfo": "terminal/terminfo",
    "platform/speakers": "terminal/speakers",
    "platform/typed_characters": "terminal/typed_characters",
    # POSIX
    "platform/signals": "posix/signals",
    "platform/machine_clock": "posix/machine_clock",
    "platform/posix_disk": "posix/posix_disk",
    "platform/lpt_port": "posix/lpt_port",
    "platform/installation": "posix/installation",
    # drawing
    "platform/page_drawing": "drawing/page_drawing",
    "platform/grid_font": "drawing/grid_font",
    "platform/payment_code_drawing": "drawing/payment_code_drawing",
    "platform/page_canvas": "drawing/page_canvas",
    "platform/grid_pdf": "drawing/grid_pdf",
    "platform/scan_line_drawing": "drawing/scan_line_drawing",
    # CUPS
    "platform/cups_server": "cups/cups_server",
    "platform/cups_queue": "cups/cups_queue",
    "platform/cups_job": "cups/cups_job",
    # the destinations
    "platform/printer_ports": "destinations/open_printer",
    "platform/pdf_pages_port": "destinations/pdf_pages_port",
    "platform/pdf_folder": "destinations/pdf_folder",
    "platform/cups_ports": "destinations/cups_ports",
    # the command line and the environment, shared by both programs
    "paper/command_words": "options/command_words",
    "paper/print_settings": "options/print_settings",
    "shell/command_line": "options/kestrano_command_line",
    "batch/batch_command_line": "options/print_command_line",
}
TEST_MOVES = {
    "tests/console/cp437_test.cpp": "tests/rules/cp437_test.cpp",
    "tests/console/number_text_test.cpp": "tests/rules/number_text_test.cpp",
    "tests/platform/cups_job_test.cpp": "tests/cups/cups_job_test.cpp",
    "tests/platform/curses_tables_test.cpp": "tests/terminal/curses_tables_test.cpp",
    "tests/platform/narrow_glyphs_test.cpp": "tests/terminal/narrow_glyphs_test.cpp",
    "tests/platform/typed_characters_test.cpp": "tests/terminal/typed_characters_test.cpp",
    "tests/platform/installation_test.cpp": "tests/posix/installation_test.cpp",
    "tests/platform/payment_code_places_test.cpp": "tests/destinations/payment_code_places_test.cpp",
    "tests/platform/pdf_folder_test.cpp": "tests/destinations/pdf_folder_test.cpp",
    "tests/platform/scan_line_pages_test.cpp": "tests/destinations/scan_line_pages_test.cpp",
    "tests/platform/lpt_port_test.cpp": "tests/posix/lpt_port_test.cpp",
    "tests/platform/posix_disk_list_test.cpp": "tests/posix/posix_disk_list_test.cpp",
    "tests/platform/posix_disk_mount_test.cpp": "tests/posix/posix_disk_mount_test.cpp",
    "tests/platform/signals_test.cpp": "tests/posix/signals_test.cpp",
    "tests/platform/page_drawing_test.cpp": "tests/drawing/page_drawing_test.cpp",
    "tests/platform/page_pictures_test.cpp": "tests/drawing/page_pictures_test.cpp",
    "tests/platform/payment_code_drawing_test.cpp": "tests/drawing/payment_code_drawing_test.cpp",
    "tests/platform/payment_code_pages_test.cpp": "tests/destinations/payment_code_pages_test.cpp",
    "tests/shell/command_line_test.cpp": "tests/options/kestrano_command_line_test.cpp",
    "tests/batch/batch_command_line_test.cpp": "tests/options/print_command_line_test.cpp",
}

moved_headers = {}
for old, new in MOVES.items():
    found = False
    for ext in (".hpp", ".cpp"):
        if os.path.exists(f"src/{old}{ext}"):
            os.makedirs(os.path.dirname(f"src/{new}{ext}"), exist_ok=True)
            git("mv", f"src/{old}{ext}", f"src/{new}{ext}")
            found = True
    if not found:
        print(f"move_rooms: no src/{old}.*: placed elsewhere already?")
    moved_headers[f"{old}.hpp"] = f"{new}.hpp"
for old, new in TEST_MOVES.items():
    if os.path.exists(old):
        os.makedirs(os.path.dirname(new), exist_ok=True)
        git("mv", old, new)
    else:
        print(f"move_rooms: no {old}")

# devices.hpp: the terminal stays with the screen model it shows; the speaker
# and the clock are seams.
devices = open("src/console/devices.hpp").read()
cut = devices.index("// The PC timer's rate")
head_end = devices.index("namespace kestrano {") + len("namespace kestrano {\n")
terminal_part = devices[head_end:cut].rstrip() + "\n\n}  // namespace kestrano\n"
open("src/console/terminal.hpp", "w").write(
    "#pragma once\n\n// The seam to the terminal: what the screen model needs of one.\n\n"
    "#include <optional>\n\n#include \"console/keys.hpp\"\n#include \"console/screen.hpp\"\n\n"
    "namespace kestrano {\n" + terminal_part)
os.makedirs("src/seams", exist_ok=True)
open("src/seams/speaker_clock.hpp", "w").write(
    "#pragma once\n\n// The seams to a speaker and a clock. The real ones are the machine's;\n"
    "// tests have their own.\n\n#include <cstdint>\n\nnamespace kestrano {\n\n" + devices[cut:])
git("rm", "-q", "src/console/devices.hpp")
git("add", "src/console/terminal.hpp", "src/seams/speaker_clock.hpp")

# installation: the environment lookup joins the options.
inst_hpp = open("src/posix/installation.hpp").read()
inst_cpp = open("src/posix/installation.cpp").read()
env_decl = re.search(r"\n// An environment variable's value.*?;\n", inst_hpp, re.S).group(0)
env_def = re.search(r"\nstd::optional<std::string> environmentValue.*?\n}\n", inst_cpp, re.S).group(0)
open("src/posix/installation.hpp", "w").write(inst_hpp.replace(env_decl, "\n").replace("#include <optional>\n", ""))
open("src/posix/installation.cpp", "w").write(inst_cpp.replace(env_def, "").replace("#include <cstdlib>\n", ""))
open("src/options/environment.hpp", "w").write(
    "#pragma once\n\n#include <optional>\n#include <string>\n\nnamespace kestrano {\n"
    + env_decl + "\n}  // namespace kestrano\n")
open("src/options/environment.cpp", "w").write(
    "#include \"options/environment.hpp\"\n\n#include <cstdlib>\n\nnamespace kestrano {\n"
    + env_def + "\n}  // namespace kestrano\n")
git("add", "src/options/environment.hpp", "src/options/environment.cpp")

# The command line read as one text is the options' too.
prog_hpp = open("src/shell/program.hpp").read()
prog_cpp = open("src/shell/program.cpp").read()
decl = re.search(r"\n// The command line as one text.*?;\n", prog_hpp, re.S).group(0)
defn = re.search(r"\nstd::string commandLineText\(.*?\n}\n", prog_cpp, re.S).group(0)
open("src/shell/program.hpp", "w").write(prog_hpp.replace(decl, "\n"))
open("src/shell/program.cpp", "w").write(prog_cpp.replace(defn, ""))
kcl_hpp = open("src/options/kestrano_command_line.hpp").read()
kcl_cpp = open("src/options/kestrano_command_line.cpp").read()
kcl_hpp = kcl_hpp.replace("\n// The usage text of --help.", decl + "\n// The usage text of --help.")
kcl_cpp = kcl_cpp.replace('#include "shell/program.hpp"\n', "")
kcl_cpp = kcl_cpp.replace("\nCommandLine readCommandLine(", defn + "\nCommandLine readCommandLine(")
open("src/options/kestrano_command_line.hpp", "w").write(kcl_hpp)
open("src/options/kestrano_command_line.cpp", "w").write(kcl_cpp)
mm = open("tests/screens/main_menu_test.cpp").read()
if "commandLineText" in mm:
    mm = mm.replace('#include "shell/program.hpp"', '#include "options/kestrano_command_line.hpp"\n#include "shell/program.hpp"')
    open("tests/screens/main_menu_test.cpp", "w").write(mm)

# Every include of a moved header, in the sources, tests and benchmarks.
def sources():
    for top in ("src", "tests", "bench"):
        for d, _, files in os.walk(top):
            for f in files:
                if f.endswith((".cpp", ".hpp")):
                    yield os.path.join(d, f)

include_re = re.compile(r'#include "([^"]+)"')
for path in sources():
    text = open(path).read()
    orig = text
    def repl(m):
        name = m.group(1)
        return f'#include "{moved_headers.get(name, name)}"'
    text = include_re.sub(repl, text)
    if '"console/devices.hpp"' in text:
        wants_terminal = re.search(r"\b(Terminal|CursorShape)\b", text)
        wants_seams = re.search(r"\b(Speaker|Clock|ticksPerSecond|timerHz)\b", text)
        lines = []
        if wants_terminal: lines.append('#include "console/terminal.hpp"')
        if wants_seams or not wants_terminal: lines.append('#include "seams/speaker_clock.hpp"')
        text = text.replace('#include "console/devices.hpp"', "\n".join(lines))
    if '"posix/installation.hpp"' in text and "environmentValue" in text:
        keep = "deliveredSetupPath" in text
        text = text.replace('#include "posix/installation.hpp"',
                            ('#include "posix/installation.hpp"\n' if keep else "")
                            + '#include "options/environment.hpp"')
    if text != orig:
        open(path, "w").write(text)

# The loan reader takes the longest typed line from the rules, not from Console.
ans = open("src/rules/answers.hpp").read()
if "longestAnswer" not in ans:
    ans = ans.replace("#include <string>\n", "#include <cstddef>\n#include <string>\n")
    ans = ans.replace("namespace kestrano {\n", "namespace kestrano {\n\n// The longest line a user may type"
                      " as an answer (and a loan's text may hold).\ninline constexpr std::size_t longestAnswer = 255;\n", 1)
    open("src/rules/answers.hpp", "w").write(ans)
for path in ("src/files/loan_csv.cpp", "src/console/console.cpp", "src/console/console.hpp"):
    text = open(path).read()
    text = text.replace("Console::maxLineLength", "longestAnswer")
    text = re.sub(r"\n *// The longest line the line entry takes[^\n]*\n *static constexpr std::size_t maxLineLength = 255;\n", "\n", text)
    text = text.replace("maxLineLength", "longestAnswer")
    if path.endswith("loan_csv.cpp"):
        text = text.replace('#include "console/console.hpp"\n', "")
    if path.endswith("console.cpp") and '"rules/answers.hpp"' not in text:
        text = text.replace('#include "console/console.hpp"\n', '#include "console/console.hpp"\n\n#include "rules/answers.hpp"\n', 1)
    open(path, "w").write(text)

# What is left where nothing should be.
left = []
for d in ("src/platform", "tests/platform"):
    if os.path.isdir(d):
        left += [os.path.join(d, f) for f in os.listdir(d)]
for path in sources():
    for m in include_re.finditer(open(path).read()):
        if m.group(1).startswith("platform/") or m.group(1) == "console/devices.hpp":
            left.append(f"{path}: {m.group(1)}")
if left:
    print("move_rooms: still to place by hand:\n  " + "\n  ".join(left))
# The layers in CMakeLists.txt: the folders' libraries declared first, then
# each system library given to the room that uses it.
cm = open("CMakeLists.txt").read()
first = cm.index("kestrano_layer(console)")
last = cm.index("\n", cm.index("kestrano_layer(shell BELOW screens)"))
cm = cm[:first] + open(os.path.join(os.path.dirname(__file__), "layers.cmake")).read().rstrip("\n") + cm[last:]
cm = re.sub(r"\nkestrano_layer\(platform [^)]*\)[^\n]*", "", cm)
def room_of(command):
    for words, room in ((("PAGE_DRAWING", "ZINT", "HARFBUZZ", "harfbuzz"), "drawing"),
                        (("Cups", "CUPS_"), "cups"),
                        (("CURSES", "_XOPEN", "NCURSES"), "terminal"),
                        (("KESTRANO_DATA", "KESTRANO_SOURCE_DATA"), "posix")):
        if any(w in command for w in words):
            return room
    return None
def give(m):
    room = room_of(m.group(0))
    return m.group(0).replace("kestrano_platform", f"kestrano_{room}") if room else m.group(0)
cm = re.sub(r"target_\w+\(kestrano_platform\b[^)]*\)", give, cm)
cm = cm.replace("target_link_libraries(kestrano PRIVATE kestrano_shell kestrano_platform)",
                "target_link_libraries(kestrano PRIVATE kestrano_shell kestrano_terminal kestrano_destinations)")
cm = re.sub(r"kestrano_layer\(batch BELOW [^)]*\)[^\n]*",
            "kestrano_layer(batch BELOW destinations files paper options records)  # kestrano-print, without screens", cm)
cm = cm.replace("foreach(layer console records files)", "foreach(layer rules seams records files)")
cm = cm.replace("""    tests/support/*.cpp tests/console/*.cpp tests/platform/*.cpp tests/records/*.cpp tests/files/*.cpp
    tests/paper/*.cpp tests/state/*.cpp tests/screens/*.cpp tests/shell/*.cpp tests/batch/*.cpp)""",
"""    tests/support/*.cpp tests/rules/*.cpp tests/seams/*.cpp tests/console/*.cpp tests/records/*.cpp
    tests/files/*.cpp tests/paper/*.cpp tests/options/*.cpp tests/state/*.cpp tests/screens/*.cpp
    tests/shell/*.cpp tests/posix/*.cpp tests/terminal/*.cpp tests/drawing/*.cpp tests/cups/*.cpp
    tests/destinations/*.cpp tests/batch/*.cpp)""")
cm = cm.replace("kestrano_shell kestrano_batch kestrano_platform GTest::gtest_main",
                "kestrano_shell kestrano_batch kestrano_terminal GTest::gtest_main")
cm = cm.replace("kestrano_shell kestrano_platform benchmark::benchmark",
                "kestrano_shell kestrano_batch kestrano_terminal benchmark::benchmark")
open("CMakeLists.txt", "w").write(cm)
if "kestrano_platform" in cm:
    print("move_rooms: CMakeLists.txt still names kestrano_platform: "
          + ", ".join(l.strip() for l in cm.splitlines() if "kestrano_platform" in l))
