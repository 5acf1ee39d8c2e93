#include "rules/answers.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {

Next editLateChargeDisclosure(App& app) {
  Console& console = app.console;
  setPair(app, Pair::normal);
  console.clearScreen();
  const std::string& text = app.setup.lateChargeDisclosure;
  if (text.empty()) {
    console.writeAt(11, 20, "LATE CHARGE disclosure line is currently blank");
  } else {
    const std::string label = "Current LATE CHARGE disclosure reads: ";
    console.writeAt(11, 20, label);
    // The text goes on right after the label, however long it is: what fits
    // on the row, then the rest from column 1 of the next row.
    const size_t room = static_cast<size_t>(screenColumns - console.column() + 1);
    console.writeText(text.substr(0, room));
    if (text.size() > room) console.writeText(text.substr(room));
  }
  console.moveTo(12, 20);
  const std::string typed =
      console.readLine("Enter New Late Charge Disclosure (8 Char.max.): ", false, true);
  app.setup.lateChargeDisclosure = storedText(typed);
  return {saveSetup};
}

}  // namespace kestrano
