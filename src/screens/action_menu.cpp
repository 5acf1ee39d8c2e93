// The booklet action menu, shown after every save and load.

#include "console/frames.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// The first clear runs in the colours still set, the second in the frame pair, so setPair must
// stand between them.
void drawActionMenu(App& app) {
  Console& console = app.console;
  console.clearScreen();
  setPair(app, Pair::frame);
  console.clearScreen();
  frameAt(app, 9, 29, 13, 50);
  labelAt(app, 10, 31, "{P}) Print Book");
  labelAt(app, 11, 31, "{E}) Edit Book");
  labelAt(app, 12, 31, "{M}) Return to Menu");
  labelAt(app, 14, 34, "[Press {P}-{E}-{M}]");
}

}  // namespace

// Draws once and then reads keys until one names the next screen; any other key beeps and leaves
// the menu as it is.
Next bookletActionMenu(App& app) {
  drawActionMenu(app);
  for (;;) {
    switch (app.console.readKeyFolded()) {
      case keyCode::esc:
      case 'M': return {mainMenu};
      case 'P': return {printBooklet};
      case 'E': return {editBooklet};
      default: app.console.beep();
    }
  }
}

}  // namespace kestrano
