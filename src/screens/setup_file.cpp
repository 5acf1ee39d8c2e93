/*
 * Moves the setup record between app.setup and the file at app.setupPath.
 */
#include "screens/setup_file.hpp"

#include "files/setup_file.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {

void loadSetup(App& app) {
  loadSetupFile(app.disk, app.setupPath, app.setup);
  // Set last, so a load that throws leaves the flag as it was.
  app.setupRead = true;
}

Next saveSetup(App& app) {
  announceFileWork(app, "Saving Setup File...");
  saveSetupFile(app.disk, app.setupPath, app.setup);
  return {mainMenu};
}

}  // namespace kestrano
