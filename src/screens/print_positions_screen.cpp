#include <cstdint>

#include "rules/answers.hpp"
#include "rules/number_text.hpp"
#include "rules/rounding.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {
namespace {

// One printer column as the screen asks for it.
struct TabQuestion {
  std::int16_t SetupRecord::*field;
  const char* current;
  const char* prompt;
};

// In the order asked, which is not the file's (the due date comes third).
constexpr TabQuestion questions[] = {
    {&SetupRecord::paymentNumberTab, "Current PAYMENT NUMBER tab is set for: ",
     "Enter tab position for printing PAYMENT NUMBER (Default=34): "},
    {&SetupRecord::accountTab, "Current ACCOUNT # tab is set for: ",
     "Enter tab position for printing ACCOUNT # (Default=46): "},
    {&SetupRecord::dueDateTab, "Current DUE DATE tab is set for: ",
     "Enter tab position for printing DUE DATE (Default=59): "},
    {&SetupRecord::paymentDueTab, "Current PAYMENT DUE tab is set for: ",
     "Enter tab position for printing PAYMENT DUE (Default=67): "},
    {&SetupRecord::lateChargeTab, "Current 'LATE CHG.' tab is set for: ",
     "Enter tab position for printing LATE CHG. (Default=72): "},
    {&SetupRecord::addressWindowTab, "Current ADDRESS WINDOW tab is set for: ",
     "Enter tab position for WINDOW ADDRESS. (Default=10): "},
};

}  // namespace

Next editPrintPositions(App& app) {
  Console& console = app.console;
  setPair(app, Pair::normal);
  console.clearScreen();
  console.writeAt(1, 5, "Customer's NAME is automatically centered at tab 19,");
  console.writeAt(2, 5, "Therefore, this tab position is not changeable.");
  int row = 4;
  for (const TabQuestion& q : questions) {
    std::int16_t& field = app.setup.*q.field;
    const std::int16_t old = field;
    console.writeAt(row, 5, std::string(q.current) + numberText(old, 7));
    console.moveTo(row + 1, 5);
    // Made whole half to even and brought into the field's range; 0 keeps the column.
    field = toInt16(numberAnswer(console.readLine(q.prompt, false, true)));
    if (field == 0) field = old;
    row += 3;
  }
  return {saveSetup};
}

}  // namespace kestrano
