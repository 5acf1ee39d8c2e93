/*
 * Runs the program as a chain of screens: each returns the next, an empty one ends it with 0, and
 * with the trap off a DeviceError ends it with its code.
 */
#include "shell/program.hpp"

#include <optional>

#include "screens/screens.hpp"
#include "console/device_error.hpp"
#include "screens/setup_file.hpp"
#include "state/error_trap.hpp"

namespace kestrano {

Next startUp(App& app) {
  app.console.setTextScreen();
  loadSetup(app);
  if (!app.booklet.fileName.empty()) return loadBooklet(app, app.booklet.fileName);
  return {mainMenu};
}

std::string commandLineText(int argc, const char* const* argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text.push_back(' ');
    text.append(argv[i]);
  }
  // An empty first argument leaves a leading blank: "" and "x" join as " x", giving "x".
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

int runProgram(App& app, ScreenFn first) {
  Next next{first};
  std::optional<DeviceError> pendingError;
  for (;;) {
    try {
      if (pendingError) {
        // Copied and cleared before the error screen runs, or the same error would be shown again
        // on every pass.
        const DeviceError error = *pendingError;
        pendingError.reset();
        next = showError(app, error.code, error.detail);
      }
      if (!next.screen) return 0;
      next = next.screen(app);
    } catch (const DeviceError& error) {
      app.printer.abandonJob();
      if (!app.trapOn) {
        app.console.writeText(errorReport(error.code));
        return error.code;
      }
      pendingError = error;
    }
  }
}

}  // namespace kestrano
