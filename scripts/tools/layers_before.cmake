kestrano_layer(console)                                  # screen model, line entry, the seams
kestrano_layer(records BELOW console)                    # booklet, setup record, money, due dates
kestrano_layer(files BELOW records console)              # the item format, booklet and setup files
kestrano_layer(paper BELOW records console)              # printer stream, coupon layout
kestrano_layer(platform BELOW paper console)             # the real machine
kestrano_layer(state BELOW paper files records console)  # App, screen helpers, error trap
kestrano_layer(screens BELOW state)                      # every screen
kestrano_layer(shell BELOW screens)                      # start-up and the screen loop

# Pages are drawn with cairo and a FreeType face.
find_package(PkgConfig REQUIRED)
pkg_check_modules(PAGE_DRAWING REQUIRED IMPORTED_TARGET cairo cairo-ft cairo-pdf cairo-png freetype2)
target_link_libraries(kestrano_platform PUBLIC PkgConfig::PAGE_DRAWING)
# Payment codes are drawn from zint's vectors; zint ships no pkg-config file.
find_path(ZINT_INCLUDE_DIR zint.h REQUIRED)
find_library(ZINT_LIBRARY zint REQUIRED)
target_include_directories(kestrano_platform PRIVATE ${ZINT_INCLUDE_DIR})
target_link_libraries(kestrano_platform PUBLIC ${ZINT_LIBRARY})
# Print jobs go to CUPS queues through libcups, which has no pkg-config file.
find_package(Cups 2.2 REQUIRED)
target_link_libraries(kestrano_platform PUBLIC Cups::Cups)

target_include_directories(kestrano_platform PRIVATE ${CURSES_INCLUDE_DIRS})
# Where the delivered KQSETUP is installed, for the programs to point to.
include(GNUInstallDirs)
target_compile_definitions(kestrano_platform PRIVATE
  KESTRANO_DATA_DIR="${CMAKE_INSTALL_FULL_DATADIR}/kestrano")
target_compile_definitions(kestrano_platform PRIVATE _XOPEN_SOURCE_EXTENDED NCURSES_WIDECHAR=1)
target_link_libraries(kestrano_platform PUBLIC ${CURSES_LIBRARIES})

add_executable(kestrano src/main.cpp)
target_link_libraries(kestrano PRIVATE kestrano_shell kestrano_platform)

# kestrano-print: booklets printed from the command line, without screens.
kestrano_layer(batch BELOW platform files paper records console)
add_executable(kestrano-print src/print_main.cpp)
target_link_libraries(kestrano-print PRIVATE kestrano_batch)
