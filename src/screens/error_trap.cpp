/*
 * Switches the trap flag in App and words an error code for the screen or for a one-line report.
 * announceFileWork shows its line before it sets the flag.
 */
#include "screens/error_trap.hpp"

#include "rules/device_error.hpp"
#include "rules/number_text.hpp"

namespace kestrano {
void trapErrors(App& app) {
  app.trapOn = true;
}

void untrapErrors(App& app) {
  app.trapOn = false;
}

void announceFileWork(App& app, std::string_view line) {
  app.console.clearScreen();
  app.console.writeAt(12, 32, line);
  app.console.present();  // seen while the disk works
  trapErrors(app);
}

std::string errorMessage(int code) {
  if (const char* text = displayedName(code)) return std::string(text) + ". [ENTER] for menu";
  // numberText brings its own blank in front of a positive code, so none follows "No." here.
  return "Error No." + numberText(code, 7) + " has occured. [ENTER] for menu.";
}

std::string errorReport(int code) {
  return "Error " + std::to_string(code) + ": " + errorDescription(code);
}

}  // namespace kestrano
