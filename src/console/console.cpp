/*
 * Keeps a text screen in memory, with a cursor and current colours, and sends it to the terminal
 * only when something changed and the program polls or waits for a key, or pauses. Writing goes
 * through putChar, which wraps at the last column. A scroll at the bottom is only noted as due and
 * is carried out by the next character or line end, so a filled last row stays in view until more
 * is written. Typed lines build on the same cursor moves, including stepping back over a wrap.
 */
#include "console/console.hpp"

#include "rules/answers.hpp"
#include "rules/device_error.hpp"
#include "rules/rounding.hpp"

namespace kestrano {

Console::Console(Terminal& terminal, Speaker& speaker, Clock& clock)
    : terminal_(terminal), speaker_(speaker), clock_(clock) {}

void Console::setTextScreen() {
  fg_ = 7;
  bg_ = 0;
  clearScreen();
}

void Console::clearScreen() {
  screen_.fill(blank());
  row_ = 1;
  column_ = 1;
  scrollDue_ = false;
  dirty_ = true;
}

void Console::setColours(double foreground, double background) {
  const int fg = toInt(foreground);
  const int bg = toInt(background);
  // Both numbers are checked before either is stored, so a refused call leaves the colours as they
  // were.
  if (fg < 0 || fg > 31 || bg < 0 || bg > 15) throw DeviceError{errorCode::illegalFunctionCall};
  fg_ = static_cast<std::uint8_t>(fg);
  bg_ = static_cast<std::uint8_t>(bg);
}

void Console::moveTo(int row, int column) {
  if (row < 1 || row > screenRows || column < 1 || column > screenColumns) {
    throw DeviceError{errorCode::illegalFunctionCall};
  }
  row_ = row;
  column_ = column;
  // Otherwise the next character, written at the new place, would first scroll the screen.
  scrollDue_ = false;
}

void Console::makeDueScroll() {
  if (!scrollDue_) return;
  screen_.scrollUp(blank());
  scrollDue_ = false;
  dirty_ = true;
}

void Console::nextRow() {
  column_ = 1;
  if (row_ >= scrollRows) {
    // The row is remembered because stepBack and present still need the place where the text
    // ended.
    scrollDueFrom_ = row_;
    row_ = scrollRows;
    scrollDue_ = true;
  } else {
    ++row_;
  }
}

void Console::putChar(std::uint8_t ch) {
  makeDueScroll();
  screen_.at(row_, column_) = Cell{ch, fg_, bg_};
  dirty_ = true;
  if (++column_ > screenColumns) nextRow();
}

void Console::lineEnd() {
  makeDueScroll();
  nextRow();
}

void Console::writeText(std::string_view text) {
  const int length = static_cast<int>(text.size());
  // Text that would cross the right edge starts on a new row if it fits on one. From column 70, 11
  // characters end at column 80 and stay; 12 would reach 81 and move down. Text longer than a row
  // starts where it is and wraps.
  if (column_ + length - 1 > screenColumns && length <= screenColumns) lineEnd();
  for (char c : text) putChar(static_cast<std::uint8_t>(c));
}

void Console::writeAt(int row, int column, std::string_view text) {
  moveTo(row, column);
  writeText(text);
}

void Console::clearStatusLine() {
  // An 80th blank would end the row and leave a scroll due.
  writeAt(screenRows, 1, std::string(79, ' '));
}

void Console::present() {
  if (!dirty_) return;
  // While a scroll is due the cursor is shown at the end of the row it left, not on the row still
  // to come.
  terminal_.show(screen_, CursorShape{cursorVisible_, scrollDue_ ? scrollDueFrom_ : row_,
                                      scrollDue_ ? screenColumns : column_});
  dirty_ = false;
}

Key Console::readKeyPress() {
  present();
  return terminal_.waitKey();
}

std::string Console::pollKey() {
  present();
  const auto key = terminal_.pollKey();
  if (!key) return "";
  if (key->ch != 0) return std::string(1, static_cast<char>(key->ch));
  // The braces make a two-character string; a C string literal would end at the zero.
  return std::string{'\0', static_cast<char>(key->scan)};
}

// Back one position, across a row start to column 80 of the row above, and a
// blank written there; the cursor stays on the blank.
void Console::stepBack() {
  // The screen has not moved yet, so the scroll is called off and the cursor returns to the last
  // cell filled.
  if (scrollDue_) {
    scrollDue_ = false;
    row_ = scrollDueFrom_;
    column_ = screenColumns;
  } else if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = screenColumns;
  } else {
    return;
  }
  screen_.at(row_, column_) = blank();
  dirty_ = true;
}

std::string Console::readLine(std::string_view prompt, bool questionMark, bool stayOnRow) {
  writeText(prompt);
  if (questionMark) writeText("? ");
  std::string line;
  cursorVisible_ = true;
  // Showing the cursor changes no cell, so present() would skip it without this.
  dirty_ = true;
  for (;;) {
    const Key key = readKeyPress();
    if (key.ch == keyCode::enter) break;
    if (key.ch == keyCode::backspace || (key.ch == 0 && key.scan == scanCode::left)) {
      if (!line.empty()) {
        // Each typed character took one cell, so the answer and the screen shrink together and the
        // prompt is not erased.
        line.pop_back();
        stepBack();
      }
    } else if (key.ch == keyCode::esc) {
      while (!line.empty()) {
        line.pop_back();
        stepBack();
      }
    } else if (line.size() < longestAnswer) {
      line.push_back(static_cast<char>(key.ch));
      putChar(key.ch);
    }
    dirty_ = true;
  }
  cursorVisible_ = false;
  dirty_ = true;
  if (!stayOnRow) lineEnd();
  return line;
}

// The tones sound over the screen as it was last shown: a refused key does
// not flash what the screen is about to draw again.
void Console::errorTones() {
  speaker_.tone(1000, 2);
  speaker_.tone(800, 2);
}

void Console::beep() {
  speaker_.tone(toInt(timerHz / 1492.0), 8);
}

void Console::waitSeconds(double seconds) {
  present();
  // Rounded to whole ticks; a time that rounds to zero shows the screen and returns.
  const int ticks = toInt(seconds * ticksPerSecond);
  for (int i = 0; i < ticks; ++i) clock_.waitTickChange();
}

}  // namespace kestrano
