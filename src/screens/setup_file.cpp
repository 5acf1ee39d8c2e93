#include "screens/setup_file.hpp"

#include "screens/screens.hpp"
#include "state/error_trap.hpp"

namespace kestrano {

void loadSetup(App& app) {
  auto file = app.disk.openRead(app.setupPath);
  ItemReader reader(*file);
  readSetupFile(reader, app.setup);
  app.setupRead = true;
}

Next saveSetup(App& app) {
  announceFileWork(app, "Saving Setup File...");
  auto file = app.disk.create(app.setupPath);
  ItemWriter writer(*file);
  writeSetupFile(writer, app.setup);
  file->close();
  return {mainMenu};
}

}  // namespace kestrano
