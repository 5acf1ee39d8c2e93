// The paper advance (key F at the main menu): one page or one form.

#include <string>

#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {

void formFeed(App& app) {
  trapErrors(app);
  app.printer.startJob({app.paperKind, {}, {}, true});
  const int lineFeeds = linesPerPage(app.paperKind) - 1;
  // The paper is moved whole: a printer's port asks for no stop key in an
  // advance; a spool that was stopped all the same has moved nothing.
  try {
    app.printer.printText(std::string(static_cast<size_t>(lineFeeds), '\n'));
    app.printer.endLine();
    app.printer.endJob();
  } catch (const PrintStopped&) {
  }
}

}  // namespace kestrano
