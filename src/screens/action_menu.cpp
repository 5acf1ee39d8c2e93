// The booklet action menu, shown after every save and load.

#include "screens/screens.hpp"
#include "console/frames.hpp"

namespace kestrano {
namespace {

void drawActionMenu(App& app) {
  Console& console = app.console;
  console.clearScreen();
  setPair(app, Pair::frame);
  console.clearScreen();
  frameAt(app, 9, 29, 13, 50);
  console.writeAt(10, 31, "P) Print Book");
  console.writeAt(11, 31, "E) Edit Book");
  console.writeAt(12, 31, "M) Return to Menu");
  highlightAt(app, 10, 31, "P");
  highlightAt(app, 11, 31, "E");
  highlightAt(app, 12, 31, "M");
  console.writeAt(14, 34, "[Press P-E-M]");
  highlightAt(app, 14, 41, "P");
  highlightAt(app, 14, 43, "E");
  highlightAt(app, 14, 45, "M");
}

}  // namespace

Next bookletActionMenu(App& app) {
  drawActionMenu(app);
  for (;;) {
    switch (app.console.readKeyFolded()) {
      case keyCode::esc:
      case 'M':
        return {mainMenu};
      case 'P':
        return {printBooklet};
      case 'E':
        return {editBooklet};
      default:
        app.console.beep();
    }
  }
}

}  // namespace kestrano
