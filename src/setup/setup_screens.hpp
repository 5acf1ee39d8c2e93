#pragma once

#include "shell/app.hpp"

namespace kestrano {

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
