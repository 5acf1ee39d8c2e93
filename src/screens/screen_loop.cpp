#include "screens/screen_loop.hpp"

#include <optional>

#include "rules/device_error.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {

Next startUp(App& app) {
  app.console.setTextScreen();
  loadSetup(app);
  if (!app.booklet.fileName.empty()) return loadBooklet(app, app.booklet.fileName);
  return {mainMenu};
}

int runProgram(App& app, ScreenFn first) {
  Next next{first};
  std::optional<DeviceError> pendingError;
  for (;;) {
    try {
      if (pendingError) {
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
