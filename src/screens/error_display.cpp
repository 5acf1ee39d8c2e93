// The error display: what went wrong on the bottom row, then the main menu.

#include "screens/screens.hpp"
#include "state/error_trap.hpp"

namespace kestrano {

Next showError(App& app, int code) {
  Console& console = app.console;
  console.clearScreen();
  console.errorTones();
  console.writeAt(25, 1, errorMessage(code));
  console.readLine("", true, false);
  return {mainMenu};
}

}  // namespace kestrano
