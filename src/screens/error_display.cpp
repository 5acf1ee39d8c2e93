// The error display: what went wrong on the bottom row, then the main menu.

#include "rules/message_text.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {

namespace {

// The device's words after the line entry's "? " and a blank, up to column 79.
void writeDetail(Console& console, int messageLength, const std::string& detail) {
  const int column = messageLength + 4;
  const int room = 79 - column + 1;
  if (detail.empty() || room < 8) return;
  std::string words = cp437Shown(detail);
  if (static_cast<int>(words.size()) > room)
    words = words.substr(0, static_cast<size_t>(room - 3)) + "...";
  console.writeAt(25, column, words);
}

}  // namespace

Next showError(App& app, int code, const std::string& detail) {
  Console& console = app.console;
  console.clearScreen();
  console.errorTones();
  const std::string message = errorMessage(code);
  writeDetail(console, static_cast<int>(message.size()), detail);
  console.writeAt(25, 1, message);
  console.readLine("", true, false);
  return {mainMenu};
}

}  // namespace kestrano
