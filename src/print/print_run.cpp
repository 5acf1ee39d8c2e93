#include "print/print_run.hpp"

#include "shell/main_menu.hpp"

namespace kestrano {

// Not built yet: refused like an unlisted key.
Next printBooklet(App& app) {
  app.console.errorTones();
  return {mainMenu};
}

}  // namespace kestrano
