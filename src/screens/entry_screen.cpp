// The new-booklet entry: six prompts below the main menu, then the key line.

#include "console/frames.hpp"
#include "rules/answers.hpp"
#include "rules/rounding.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// Every prompt is 31 characters, so each answer is echoed from column 36.
std::string ask(Console& console, int row, std::string_view prompt, bool stayOnRow) {
  console.moveTo(row, 5);
  return console.readLine(prompt, false, stayOnRow);
}

// Asks in a fixed order and writes each answer straight into app.booklet, so the former values are
// gone one by one, before the key line offers any way out.
void askFields(App& app) {
  Console& console = app.console;
  Booklet& booklet = app.booklet;
  // The guide stands on the row above its prompt and starts at column 36, over the place where the
  // answer is typed.
  console.writeAt(14, 36, guideLine(26));
  booklet.customerName = storedText(ask(console, 15, "Enter Customer's Name:         ", false));
  // toInt16 rounds and clamps the count: 12.5 becomes 12, and 40000 becomes 32767.
  booklet.paymentCount =
      toInt16(numberAnswer(ask(console, 16, "Enter Maximum No. of Payments: ", true)));
  console.writeAt(17, 36, guideLine(8));
  booklet.account = storedText(ask(console, 18, "Enter Account Name or Number:  ", false));
  booklet.startDate =
      storedText(itemAnswer(ask(console, 19, "Enter Starting Date (MM/DD/YY):", true)));
  booklet.regularPayment = singleAnswer(ask(console, 20, "Enter Regular Payment:        $", true));
  booklet.finalPayment = storedText(ask(console, 21, "Enter Final Payment:        ($)", true));
}

void drawKeyLine(App& app) {
  labelAt(app, 25, 1,
          "   [{P}] Print Book    [{E}] Edit Book    [{S}] Save Book    [{ESC}] Return to Menu");
}

}  // namespace

// Clears nothing itself, so the prompts are written over what the screen already holds. Once the
// fields are filled it only waits for a key that names the next screen; the print, edit and save
// screens then find the answers in app.booklet.
Next enterNewBooklet(App& app) {
  setPair(app, Pair::normal);
  askFields(app);
  drawKeyLine(app);
  for (;;) {
    switch (app.console.readKeyFolded()) {
      case keyCode::esc: return {mainMenu};
      case 'P': return {printBooklet};
      case 'E': return {editBooklet};
      case 'S': return {saveBooklet};
      case 'Q': return {quitProgram};
      default: app.console.errorTones();
    }
  }
}

}  // namespace kestrano
