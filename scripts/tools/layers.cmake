kestrano_layer(rules)                                    # rounding, number text, code page 437, device errors, paper kind
kestrano_layer(seams BELOW rules)                        # Speaker, Clock, Disk, PrinterPort
kestrano_layer(console BELOW seams rules)                # the screen model: Screen, Console, keys, frames; Terminal
kestrano_layer(records BELOW rules)                      # booklet, setup record, money, due dates
kestrano_layer(files BELOW records seams rules)          # the item format, booklet and setup files, loan CSV
kestrano_layer(paper BELOW records seams rules)          # printer stream, coupon layout, page model
kestrano_layer(options BELOW paper rules)                # command-line words, usage texts, the environment
kestrano_layer(state BELOW paper files records console)  # App, screen helpers, error trap
kestrano_layer(screens BELOW state)                      # every screen
kestrano_layer(shell BELOW screens options)              # start-up and the screen loop

# The real machine, one room a set of system libraries.
find_package(PkgConfig REQUIRED)
include(GNUInstallDirs)
kestrano_layer(posix BELOW seams rules)                  # signals, the clock, the disk, the LPT1 port
# Where the delivered KQSETUP is installed, for the programs to point to.
target_compile_definitions(kestrano_posix PRIVATE KESTRANO_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/kestrano")

kestrano_layer(terminal BELOW console posix)             # curses, terminfo, key and colour tables, speaker
target_include_directories(kestrano_terminal PRIVATE ${CURSES_INCLUDE_DIRS})
target_compile_definitions(kestrano_terminal PRIVATE _XOPEN_SOURCE_EXTENDED NCURSES_WIDECHAR=1)
target_link_libraries(kestrano_terminal PUBLIC ${CURSES_LIBRARIES})

kestrano_layer(drawing BELOW paper rules)                # page drawing, grid font, payment codes
# Pages are drawn with cairo and a FreeType face.
pkg_check_modules(PAGE_DRAWING REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf cairo-png freetype2)
target_link_libraries(kestrano_drawing PUBLIC PkgConfig::PAGE_DRAWING)
# Payment codes are drawn from zint's vectors; zint ships no pkg-config file.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
target_include_directories(kestrano_drawing PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(kestrano_drawing PUBLIC ${ZINT_LIBRARY})

kestrano_layer(cups BELOW posix)                         # the CUPS server, queues and jobs
# Print jobs go to CUPS queues through libcups, which has no pkg-config file.
find_package(Cups 2.2 REQUIRED)
target_link_libraries(kestrano_cups PUBLIC Cups::Cups)

kestrano_layer(destinations BELOW drawing cups posix options paper)  # the printer a job goes to

add_executable(kestrano src/main.cpp)
target_link_libraries(kestrano PRIVATE kestrano_shell kestrano_terminal kestrano_destinations)

# kestrano-print: booklets printed from the command line, without screens.
kestrano_layer(batch BELOW destinations files paper options records)
add_executable(kestrano-print src/print_main.cpp)
target_link_libraries(kestrano-print PRIVATE kestrano_batch)
