#pragma once

// Every screen of the program. A screen draws, reads keys and returns the
// screen to enter next; the screens reach one another only through this header.

#include <string>

#include "paper/booklet_run.hpp"
#include "rules/version.hpp"
#include "screens/app.hpp"

namespace kestrano {

// The program's one resting state: the menu drawn from a cleared screen, one key.
Next mainMenu(App& app);

// The setup-change question on row 25: true on Y; false on N (the caller then
// enters the main menu).
bool confirmSetupChange(App& app);

// Ends the program: the screen cleared in light grey on black.
Next quitProgram(App& app);

// Advances the paper one page (standard paper) or one form.
void formFeed(App& app);

// The error display: the message on row 25, answered with Enter; then the main menu.
// `detail`, the device's own words on the failure (UTF-8), goes beside the
// message on the bottom row, cut to fit.
Next showError(App& app, int code, const std::string& detail = "");

// The booklet screens.

// The six fields typed below the main menu, then the key line.
Next enterNewBooklet(App& app);

// The small menu after a save or a load: print, edit or the main menu.
Next bookletActionMenu(App& app);

// The edit screen: the six fields in a frame, re-typed by keys 1 to 6.
Next editBooklet(App& app);

// The file-name prompt, then the booklet written to the file of that name.
Next saveBooklet(App& app);

// The file-name prompt, then the booklet read from the file of that name.
Next loadBooklet(App& app);

// The load without the prompt: `name` becomes the file name (start-up's command line).
Next loadBooklet(App& app, const std::string& name);

// The print run: three questions, then one coupon a payment; ends in the edit screen.
Next printBooklet(App& app);

// The run's coupons shown one at a time as they will print, from its first:
// true when Enter asks for the run to print, false after Esc.
bool previewCoupons(App& app, const RunChoices& choices);

// The setup screens.

// The colour screen: keys 1 to 3 choose a scheme and redraw in it; Esc saves.
Next editScreenColours(App& app);

// The print positions screen: the printer columns of six coupon items, then the save.
Next editPrintPositions(App& app);

// The late-charge text: one typed line, then the save.
Next editLateChargeDisclosure(App& app);

// The rule character and the cutting line: keys 1 to 4, Esc saves.
Next editLineStyle(App& app);

// The small menu of the disclosure and letterhead editors; Esc there saves.
Next editDisclosureAndLetterhead(App& app);
// The six disclosure lines: shown, and re-typed all at once after R.
Next editDisclosureLines(App& app);
// The four letterhead lines: shown, and re-typed all at once after R.
Next editLetterhead(App& app);

}  // namespace kestrano
