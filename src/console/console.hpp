#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/keys.hpp"
#include "console/screen.hpp"
#include "console/terminal.hpp"
#include "seams/speaker_clock.hpp"

namespace kestrano {

// The one text screen and keyboard: a cursor, the current colours and the
// 80 x 25 cells, shown on the terminal whenever the program waits.
class Console {
 public:
  Console(Terminal& terminal, Speaker& speaker, Clock& clock);

  // 80 x 25 text mode: light grey on black, cleared.
  void setTextScreen();
  void clearScreen();
  // Colour numbers are made whole by the rounding rule; a foreground outside
  // 0..31 or a background outside 0..15 is error 5.
  void setColours(double foreground, double background);
  // Row 1..25 and column 1..80, else error 5. Cancels a due scroll.
  void moveTo(int row, int column);
  void writeText(std::string_view text);
  void writeAt(int row, int column, std::string_view text);
  void lineEnd();
  // 79 blanks from row 25, column 1; column 80 is left alone.
  void clearStatusLine();

  Key readKeyPress();
  std::uint8_t readKey() { return readKeyPress().ch; }
  std::uint8_t readKeyFolded() { return foldUpper(readKey()); }
  // Empty when no key waits; one character; or 0 and the scan code.
  std::string pollKey();

  // The typed-line entry; an empty prompt writes nothing.
  std::string readLine(std::string_view prompt, bool questionMark, bool stayOnRow);

  void errorTones();
  void beep();
  void waitSeconds(double seconds);

  // Shows the screen on the terminal if it changed since it was last shown.
  void present();

  const Screen& screen() const { return screen_; }
  int row() const { return row_; }
  int column() const { return column_; }
  std::uint8_t foreground() const { return fg_; }
  std::uint8_t background() const { return bg_; }

 private:
  Cell blank() const { return Cell{' ', fg_, bg_}; }
  void makeDueScroll();
  void putChar(std::uint8_t ch);
  void nextRow();
  void stepBack();

  Terminal& terminal_;
  Speaker& speaker_;
  Clock& clock_;
  Screen screen_;
  int row_ = 1;
  int column_ = 1;
  std::uint8_t fg_ = 7;
  std::uint8_t bg_ = 0;
  bool scrollDue_ = false;
  int scrollDueFrom_ = 0;  // the row the cursor left when the scroll became due
  bool cursorVisible_ = false;
  bool dirty_ = true;
};

}  // namespace kestrano
