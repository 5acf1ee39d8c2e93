/*
 * Shows a two-line menu that leads to the disclosure or the letterhead editor, or to saveSetup on
 * Esc. Both editors return here once their text is left as it is.
 */
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {

Next editDisclosureAndLetterhead(App& app) {
  Console& console = app.console;
  clearInNormal(app);
  console.writeText("1) CHANGE DISCLOSURE");
  console.lineEnd();
  console.writeText("2) CHANGE COMPANY LETTERHEAD");
  console.lineEnd();
  console.lineEnd();
  console.writeText("Press [1-2] or [ESC] Menu");
  console.lineEnd();
  for (;;) {
    switch (console.readKey()) {
      case keyCode::esc: return {saveSetup};
      case '1': return {editDisclosureLines};
      case '2': return {editLetterhead};
      default: console.errorTones();
    }
  }
}

}  // namespace kestrano
