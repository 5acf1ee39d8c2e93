/*
 * Streams the setup record to and from KQSETUP through an item reader and writer over app.disk.
 */
#include "setup/setup_file.hpp"

#include "shell/error_trap.hpp"
#include "shell/main_menu.hpp"

namespace kestrano {

void loadSetup(App& app) {
  auto file = app.disk.openRead(setupFileName);
  ItemReader reader(*file);
  readSetupFile(reader, app.setup);
}

Next saveSetup(App& app) {
  announceFileWork(app, "Saving Setup File...");
  auto file = app.disk.create(setupFileName);
  ItemWriter writer(*file);
  writeSetupFile(writer, app.setup);
  // An exception before this point leaves the old file in place.
  file->close();
  return {mainMenu};
}

}  // namespace kestrano
