/*
 * Sets two print options in app.setup, the character of the horizontal rules and whether a cutting
 * line is printed. A key from 1 to 4 changes one field and the screen is drawn again from the
 * record, so the samples show the new choice; Esc goes on to saveSetup.
 */
#include "console/frames.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {
namespace {

constexpr std::int16_t solidLine = glyph::horizontal;
constexpr std::int16_t dashedLine = '-';

// Reads both options from app.setup on each call, so a change must be stored before it is called.
void drawLineStyleScreen(App& app) {
  Console& console = app.console;
  const SetupRecord& s = app.setup;
  setPair(app, Pair::normal);
  console.clearScreen();
  console.writeAt(2, 1, "HORIZONTAL LINE STYLE IS CURRENTLY SET TO ");
  // The blinking arrow at column 43 points at the sample rule below it.
  console.setColours(s.normalForeground + 16, s.normalBackground);
  // Written at the cursor, which the 42 characters of the heading leave at column 43; any other
  // output in between would misplace the arrow.
  console.writeText(repeated(glyph::downArrow, 1));
  setPair(app, Pair::normal);
  console.writeAt(1, 1,
                  "PRINT CUTTING LINE IS CURRENTLY SET TO " + repeated(glyph::rightTriangle, 1) +
                      " " + s.printCutLine + " " + repeated(glyph::leftTriangle, 1));
  // The rule character is a character code; only its low byte names a character.
  const std::string rule = repeated(static_cast<std::uint8_t>(s.lineStyleChar), 50);
  console.writeAt(3, 1, rule);
  console.writeAt(4, 1, "1) Select SOLID line for IBM compatible printer");
  console.writeAt(5, 1, "2) Select DASHED line for NON-COMPATIBLE printer");
  console.writeAt(6, 1, "3) Print cutting line");
  console.writeAt(7, 1, "4) Do Not print cutting line");
  console.writeAt(8, 1, rule);
  console.writeAt(9, 1, "Press [1-4] or [ESC] to save and return to menu");
}

}  // namespace

Next editLineStyle(App& app) {
  drawLineStyleScreen(app);
  for (;;) {
    switch (app.console.readKey()) {
      case keyCode::esc: return {saveSetup};
      case '1': app.setup.lineStyleChar = solidLine; break;
      case '2': app.setup.lineStyleChar = dashedLine; break;
      case '3': app.setup.printCutLine = "Y"; break;
      case '4': app.setup.printCutLine = "N"; break;
      // `continue` goes to the next key and skips the redraw, while the `break` of cases 1 to 4
      // leaves only the switch and reaches it.
      default: app.console.errorTones(); continue;
    }
    drawLineStyleScreen(app);
  }
}

}  // namespace kestrano
