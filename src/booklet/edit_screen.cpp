#include "booklet/edit_screen.hpp"

#include "shell/main_menu.hpp"

namespace kestrano {

// Not built yet: refused like an unlisted key.
Next editBooklet(App& app) {
  app.console.errorTones();
  return {mainMenu};
}

}  // namespace kestrano
