#include "terminal/curses_terminal.hpp"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <climits>
#include <clocale>
#include <cstring>
#include <cwchar>
#include <stdexcept>

#include "posix/signals.hpp"
#include "rules/cp437.hpp"
#include "terminal/curses_tables.hpp"
#include "terminal/narrow_glyphs.hpp"
#include "terminal/size_request.hpp"
#include "terminal/terminfo.hpp"

namespace kestrano {
namespace {

Key fromCharacter(char32_t ch) {
  if (ch == '\r' || ch == '\n') return {keyCode::enter, 28};
  if (ch == 127) return {keyCode::backspace, 14};
  if (ch == 27) return {keyCode::esc, 1};
  const auto byte = cp437FromUnicode(ch);
  return byte ? Key{*byte, 0} : Key{0, 0};
}

// The locale's character set has this character, and it takes one column.
bool localeShows(char32_t ch) {
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const auto wide = static_cast<wchar_t>(ch);
  return std::wcrtomb(bytes, wide, &state) != static_cast<size_t>(-1) && wcwidth(wide) == 1;
}

// The PC's accented letters (Ç to Ö and Ü, á to Ñ), as a name may hold them.
bool isAccentedLetter(int byte) {
  return (byte >= 0x80 && byte <= 0x9A) || (byte >= 0xA0 && byte <= 0xA5);
}

// What ends the program's screen: attributes and colours off, the cursor
// back, the keypad out of its application mode, the shell's screen again.
std::string restoreEscapes() {
  std::string escapes;
  for (const char* name : {"sgr0", "op", "cnorm", "rmkx", "rmcup"})
    escapes += terminfo::capability(name);
  return escapes;
}

}  // namespace

CursesTerminal::CursesTerminal() {
  std::setlocale(LC_ALL, "");
  rememberTerminalModes();
  if (newterm(nullptr, stdout, stdin) == nullptr)
    throw std::runtime_error("cannot start the terminal");
  active_ = true;
  restoreTerminalOnCrash(restoreEscapes());
  wakeOnResize();
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // the wait for a key polls, together with the signals
  set_escdelay(25);       // Esc answers at once
  curs_set(0);
  if (has_colors()) {
    start_color();
    wideColours_ = COLORS >= curses::foregrounds && COLOR_PAIRS >= curses::pairsNeeded;
    const int foregrounds = wideColours_ ? curses::foregrounds : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
      for (int bg = 0; bg < curses::backgrounds; ++bg) {
        init_pair(curses::pairOf(fg, bg), curses::colourOf(fg), curses::baseColours[bg]);
      }
    }
  }
  chooseGlyphs();
}

CursesTerminal::~CursesTerminal() {
  restore();
}

void CursesTerminal::restore() {
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
  leaveTerminalOnCrash();
}

// Each byte as its own glyph where the locale's character set has it (all of
// them in UTF-8), else as the terminal's line drawing, else as plain ASCII.
void CursesTerminal::chooseGlyphs() {
  for (int byte = 0; byte < 256; ++byte) {
    Glyph& glyph = glyphs_[static_cast<size_t>(byte)];
    const char32_t ch = cp437Glyph(static_cast<std::uint8_t>(byte));
    const curses::NarrowGlyph& narrow = curses::narrowGlyphs[static_cast<size_t>(byte)];
    if (localeShows(ch)) {
      glyph.wide = static_cast<wchar_t>(ch);
      continue;
    }
    if (isAccentedLetter(byte)) lettersShown_ = false;
    if (narrow.acs != 0 && terminfo::hasLineDrawing(narrow.acs)) {
      glyph.acs = narrow.acs;
    } else {
      glyph.ascii = narrow.ascii;
    }
  }
}

std::optional<std::string> CursesTerminal::localeNotice() const {
  if (lettersShown_) return std::nullopt;
  const char* name = std::setlocale(LC_CTYPE, nullptr);
  const std::string locale =
      name != nullptr && std::strlen(name) <= 10 ? "Locale " + std::string(name) : "This locale";
  return locale + " cannot type or show accented letters: start with LC_ALL=C.UTF-8.";
}

bool CursesTerminal::bigEnough() const {
  return LINES >= screenRows && COLS >= screenColumns;
}

void CursesTerminal::show(const Screen& frame, CursorShape cursor) {
  frame_ = frame;
  cursor_ = cursor;
  draw();
}

void CursesTerminal::draw() {
  if (!bigEnough()) {
    erase();
    curs_set(0);
    int row = 0;
    for (const std::string& line : sizeRequest(COLS, LINES, shownWhole_))
      mvaddnstr(row++, 0, line.c_str(), COLS);
    refresh();
    return;
  }
  shownWhole_ = true;
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = frame_.at(row, column);
      const int fg = cell.fg & 15;
      const int bg = cell.bg & 7;  // the screen shows eight backgrounds
      attr_t attrs = (cell.fg & 16) ? A_BLINK : A_NORMAL;
      short pair = 0;
      if (has_colors()) {
        const int base = wideColours_ ? fg : fg % 8;
        if (!wideColours_ && fg >= 8) attrs |= A_BOLD;
        pair = curses::pairOf(base, bg);
      }
      // In the bottom-right cell the glyph is written and curses reports that
      // the cursor cannot advance; that is expected.
      const Glyph& glyph = glyphs_[cell.ch];
      if (glyph.wide != 0) {
        const wchar_t text[2] = {glyph.wide, L'\0'};
        cchar_t cc;
        setcchar(&cc, text, attrs, pair, nullptr);
        mvadd_wch(row - 1, column - 1, &cc);
      } else {
        const chtype ch =
            glyph.acs != 0 ? NCURSES_ACS(glyph.acs) : static_cast<chtype>(glyph.ascii);
        mvaddch(row - 1, column - 1, ch | attrs | COLOR_PAIR(pair));
      }
    }
  }
  curs_set(cursor_.visible ? 1 : 0);
  move(cursor_.row - 1, cursor_.column - 1);
  refresh();
}

std::optional<Key> CursesTerminal::readKey(bool wait) {
  for (;;) {
    checkSignals();
    // curses may hold input it has already read (after an Esc), so it is
    // asked first; it waits the escape delay for the rest of a key's sequence.
    // Bytes are read one by one and decoded here, by the locale: curses's own
    // decoding (wget_wch) takes the keys after a byte that is no character
    // there as the rest of it, and loses them.
    const int code = wgetch(stdscr);
    if (code == KEY_RESIZE) {
      clearok(curscr, TRUE);
      draw();
      continue;
    }
    if (code != ERR) {
      std::optional<Key> key;
      int refused = 0;
      if (code >= KEY_MIN) {
        refused = typed_.dropUnfinished();
        key = curses::keyOfCode(code);
      } else {
        const auto outcome = typed_.take(static_cast<unsigned char>(code));
        refused = outcome.refused;
        if (outcome.character) key = fromCharacter(*outcome.character);
      }
      // A run of refused bytes (one character of another encoding) gives one tone.
      if (refused > 0 && !refusing_) beep();
      refusing_ = refused > 0 && !key;
      if (!key) continue;
      // A key typed while the screens cannot be seen is dropped: it would
      // act on a screen nobody saw (a menu choice, an answer, a quit).
      if (bigEnough()) return *key;
      continue;
    }
    refusing_ = false;  // input ran dry: a later refusal sounds again
    if (!wait) return std::nullopt;
    waitForInput();
  }
}

void CursesTerminal::waitForInput() {
  pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {signalWakeFd(), POLLIN, 0}};
  if (poll(ready, 2, -1) < 0) return;  // a signal: looked at by the caller
  if (ready[1].revents != 0) drainSignalWake();
  // The terminal has gone away: the program ends as on a hang-up.
  if ((ready[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw TerminatingSignal{SIGHUP};
}

Key CursesTerminal::waitKey() {
  return *readKey(true);
}

std::optional<Key> CursesTerminal::pollKey() {
  return readKey(false);
}

void CursesTerminal::ringBell() {
  beep();
}

bool CursesTerminal::available() {
  return isatty(STDIN_FILENO) == 1;
}

std::optional<std::string> CursesTerminal::refusal() {
  return terminfo::refusal();
}

}  // namespace kestrano
