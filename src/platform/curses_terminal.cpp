/*
 * Shows the program's character screen through wide-character curses and turns what is typed into
 * its keys. The constructor takes over the terminal and restore gives it back; show keeps a copy
 * of the frame, and draw paints from that copy, so a resize noticed while reading a key can
 * repaint without the caller.
 */
#include "platform/curses_terminal.hpp"

#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <stdexcept>

#include "console/cp437.hpp"
#include "platform/curses_tables.hpp"
#include "platform/signals.hpp"

namespace kestrano {
namespace {

constexpr const char* enlargeRequest = "Please make this terminal at least 80 columns by 25 rows.";

// Has to run before curses starts, which takes its character encoding from the locale. When the
// user's locale is not UTF-8, only the character type is replaced; the other categories stay as
// the user set them.
void useUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

Key fromCharacter(wint_t ch) {
  if (ch == '\r' || ch == '\n') return {keyCode::enter, 28};
  if (ch == 127) return {keyCode::backspace, 14};
  if (ch == 27) return {keyCode::esc, 1};
  const auto byte = cp437FromUnicode(static_cast<char32_t>(ch));
  // A character with no CP437 byte still comes back as a key, with both values 0, so it ends a
  // wait.
  return byte ? Key{*byte, 0} : Key{0, 0};
}

}  // namespace

CursesTerminal::CursesTerminal() {
  useUtf8Locale();
  // newterm reports a failure by returning null, where initscr would end the program itself.
  if (newterm(nullptr, stdout, stdin) == nullptr) throw std::runtime_error("cannot start the terminal");
  active_ = true;
  // Raw mode hands Ctrl-C and the like over as characters instead of raising signals.
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(25);  // Esc answers at once
  curs_set(0);
  if (has_colors()) {
    start_color();
    // Both limits must hold. Otherwise only the eight base foregrounds get pairs, and draw makes
    // the bright ones with bold.
    wideColours_ = COLORS >= curses::foregrounds && COLOR_PAIRS >= curses::pairsNeeded;
    const int foregrounds = wideColours_ ? curses::foregrounds : 8;
    for (int fg = 0; fg < foregrounds; ++fg) {
      for (int bg = 0; bg < curses::backgrounds; ++bg) {
        init_pair(curses::pairOf(fg, bg), curses::colourOf(fg), curses::baseColours[bg]);
      }
    }
  }
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  // Lets the destructor follow an explicit restore without ending curses twice.
  if (!active_) return;
  active_ = false;
  curs_set(1);
  endwin();
}

bool CursesTerminal::bigEnough() const { return LINES >= screenRows && COLS >= screenColumns; }

void CursesTerminal::show(const Screen& frame, CursorShape cursor) {
  frame_ = frame;
  cursor_ = cursor;
  draw();
}

void CursesTerminal::draw() {
  if (!bigEnough()) {
    erase();
    curs_set(0);
    mvaddnstr(0, 0, enlargeRequest, COLS);
    refresh();
    return;
  }
  for (int row = 1; row <= screenRows; ++row) {
    for (int column = 1; column <= screenColumns; ++column) {
      const Cell& cell = frame_.at(row, column);
      // The low four bits are the colour and 16 is blink: 30 is colour 14 blinking, shown on an
      // eight-colour terminal as 14 % 8 = 6 in bold.
      const int fg = cell.fg & 15;
      const int bg = cell.bg & 7;  // the screen shows eight backgrounds
      attr_t attrs = (cell.fg & 16) ? A_BLINK : A_NORMAL;
      short pair = 0;
      if (has_colors()) {
        const int base = wideColours_ ? fg : fg % 8;
        if (!wideColours_ && fg >= 8) attrs |= A_BOLD;
        pair = curses::pairOf(base, bg);
      }
      const wchar_t text[2] = {static_cast<wchar_t>(cp437Glyph(cell.ch)), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, attrs, pair, nullptr);
      // In the bottom-right cell the glyph is written and curses reports that
      // the cursor cannot advance; that is expected.
      mvadd_wch(row - 1, column - 1, &cc);
    }
  }
  curs_set(cursor_.visible ? 1 : 0);
  // Frame rows and columns count from 1, curses positions from 0.
  move(cursor_.row - 1, cursor_.column - 1);
  refresh();
}

std::optional<Key> CursesTerminal::readKey(bool wait) {
  nodelay(stdscr, wait ? FALSE : TRUE);
  wint_t ch = 0;
  const int result = wget_wch(stdscr, &ch);
  // Comes before the test for ERR, so signals are looked at even when the read brought no key.
  checkSignals();
  if (result == ERR) return std::nullopt;
  if (result == KEY_CODE_YES && ch == KEY_RESIZE) {
    // Makes the next refresh repaint the whole screen, since after a resize the terminal may no
    // longer show what curses remembers.
    clearok(curscr, TRUE);
    draw();
    return std::nullopt;
  }
  if (!bigEnough()) return std::nullopt;  // keys wait until the terminal is large enough
  return result == KEY_CODE_YES ? curses::keyOfCode(static_cast<int>(ch)) : fromCharacter(ch);
}

Key CursesTerminal::waitKey() {
  // A resize or a terminal that is too small yields no key, so the wait goes round again.
  for (;;) {
    if (auto key = readKey(true)) return *key;
  }
}

std::optional<Key> CursesTerminal::pollKey() { return readKey(false); }

void CursesTerminal::ringBell() { beep(); }

bool CursesTerminal::available() { return isatty(STDIN_FILENO) == 1; }

}  // namespace kestrano
