#include <algorithm>

#include "console/frames.hpp"
#include "files/shown_paths.hpp"
#include "records/money.hpp"
#include "rules/answers.hpp"
#include "rules/number_text.hpp"
#include "rules/rounding.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// Writes the text whole from the cursor: it is never moved to the next row
// first, it runs on past column 80 into the next row.
void writeWhole(Console& console, std::string_view text) {
  while (!text.empty()) {
    const size_t room = static_cast<size_t>(screenColumns - console.column() + 1);
    const size_t part = std::min(room, text.size());
    console.writeText(text.substr(0, part));
    text.remove_prefix(part);
  }
}

void writeWholeAt(Console& console, int row, int column, std::string_view text) {
  console.moveTo(row, column);
  writeWhole(console, text);
}

// The final payment ends in column 57; one too long for the room after its
// label starts on the row below, at 58 minus its length (at least column 1).
void drawFinalPayment(Console& console, const std::string& text) {
  const int length = static_cast<int>(text.size());
  if (length <= 7) {
    writeWholeAt(console, 8, 58 - length, text);
  } else {
    writeWholeAt(console, 9, std::max(1, 58 - length), text);
  }
}

void drawEditScreen(App& app) {
  Console& console = app.console;
  const Booklet& b = app.booklet;
  setPair(app, Pair::normal);
  console.clearScreen();
  console.writeAt(1, 32, "EDIT INFORMATION");
  console.writeAt(1, 1, "Filename: ");
  setPair(app, Pair::highlight);
  // Columns 11 to 30, a blank before the heading: a longer name keeps its end.
  console.writeAt(1, 11, fittedPath(foldUpper(b.fileName), 20));
  frameAt(app, 2, 1, 9, 80);
  const std::string values[] = {b.customerName, numberText(b.paymentCount, 7), b.account,
                                b.startDate, amountText(b.regularPayment)};
  constexpr const char* labels[] = {
      "{1}) Customers Name.................... ", "{2}) Maximum No. of Payments...........",
      "{3}) Account Number.................... ", "{4}) Starting Date..................... ",
      "{5}) Regular Payment................... "};
  for (int i = 0; i < 5; ++i) {
    labelAt(app, 3 + i, 10, labels[i]);
    writeWhole(console, values[i]);
  }
  labelAt(app, 8, 10, "{6}) Final Payment.....................($) ");
  drawFinalPayment(console, b.finalPayment);
  labelAt(app, 10, 1,
          " [{1}-{6}] Edit    [{ESC}] Menu     [{S}] Save Book     [{P}] Print Book    [{F}] Form "
          "Feed");
}

// Draws the field's guide line (in the frame pair) and asks for the field.
std::string ask(App& app, int row, std::string_view prompt, int guideColumn = 0,
                int guideInner = 0) {
  if (guideColumn > 0) {
    setPair(app, Pair::frame);
    app.console.writeAt(13, guideColumn, guideLine(guideInner));
    setPair(app, Pair::normal);
  }
  app.console.moveTo(row, 5);
  return app.console.readLine(prompt, false, true);
}

void retypeField(App& app, std::uint8_t key) {
  Booklet& b = app.booklet;
  switch (key) {
    case '1': b.customerName = storedText(ask(app, 14, "Enter Customer's Name: ", 28, 26)); break;
    case '2':
      b.paymentCount = toInt16(numberAnswer(ask(app, 13, "Enter Maximum No. of Payments: ")));
      break;
    case '3': b.account = storedText(ask(app, 14, "Enter Account Name or Number: ", 35, 8)); break;
    case '4': b.startDate = storedText(ask(app, 13, "Enter Starting Date (MM/DD/YY): ")); break;
    case '5': b.regularPayment = singleAnswer(ask(app, 13, "Enter Regular Payment $")); break;
    case '6': b.finalPayment = storedText(ask(app, 13, "Enter Final Payment ($) ")); break;
  }
}

}  // namespace

// Each key that stays on the screen enters it again, which draws it anew.
Next editBooklet(App& app) {
  drawEditScreen(app);
  if (!app.statusNote.empty()) {
    app.console.writeAt(25, 1, fittedNote(app.statusNote));  // once, after the run that left it
    app.statusNote.clear();
  }
  const std::uint8_t key = app.console.readKeyFolded();
  switch (key) {
    case keyCode::esc: return {mainMenu};
    case 'P': return {printBooklet};
    case 'S': return {saveBooklet};
    case 'Q': return {quitProgram};
    case 'F': formFeed(app); break;
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6': retypeField(app, key); break;
    default: break;
  }
  return {editBooklet};
}

}  // namespace kestrano
