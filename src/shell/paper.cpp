/*
 * Feeds paper through the printer stream, and blanks the screen as the program ends.
 */
#include "shell/paper.hpp"

#include <string>

#include "shell/error_trap.hpp"

namespace kestrano {

void formFeed(App& app) {
  // Set before printing, so a DeviceError here leads runProgram to the error display.
  trapErrors(app);
  const int lineFeeds = app.formType == 0 ? 65 : 20;
  app.printer.printText(std::string(static_cast<size_t>(lineFeeds), '\n'));
  app.printer.endLine();
  app.printer.endJob();
}

Next quitProgram(App& app) {
  app.console.clearScreen();
  app.console.setColours(7, 0);
  app.console.clearScreen();
  app.console.present();
  return programEnd;
}

}  // namespace kestrano
