/*
 * Shows the six disclosure lines of app.setup and, on request, has them all typed again. After
 * retyping, the screen returns itself so that the new lines are shown for another check; declining
 * leads back to the menu.
 */
#include "console/frames.hpp"
#include "rules/answers.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// Shows the width that a disclosure line is meant to fill; typing is not cut to it.
const std::string disclosureMarker = guideLine(18);

}  // namespace

Next editDisclosureLines(App& app) {
  Console& console = app.console;
  auto& lines = app.setup.disclosureLines;
  clearInNormal(app);
  console.writeAt(1, 1, "CURRENT   DISCLOSURE");
  console.writeAt(2, 1, repeated(glyph::horizontal, 20));
  for (int i = 0; i < 6; ++i) console.writeAt(3 + i, 1, lines[static_cast<size_t>(i)]);
  console.writeAt(10, 1, "Press [ESC] if ok, or [R] to re-type all 6 lines");
  if (!retypeAsked(app)) return {editDisclosureAndLetterhead};

  console.writeAt(10, 1, repeated(glyph::fullBlock, 79));
  console.waitSeconds(0.18);
  // The blocks must be blanked first, as the prompt that follows is shorter than 79 columns.
  console.writeAt(10, 1, std::string(79, ' '));
  console.writeAt(10, 1,
                  "Type the lines within marker then [ENTER], or [ENTER] only to leave blank.");
  for (int i = 1; i <= 6; ++i) {
    console.writeAt(10 + 2 * i, 1, disclosureMarker);
    console.moveTo(11 + 2 * i, 1);
    lines[static_cast<size_t>(i - 1)] = storedText(console.readLine("", false, true));
  }
  return {editDisclosureLines};
}

}  // namespace kestrano
