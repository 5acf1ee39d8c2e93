/*
 * Shows the company lines of the letterhead and, on request, has them all typed again. The table
 * letterheadLines drives both the display and the prompts, reaching the strings in app.setup
 * through member pointers. After retyping, the screen returns itself to show the result.
 */
#include "console/frames.hpp"
#include "rules/answers.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// One letterhead line: its field, its label on the screen and its prompt.
struct LetterheadLine {
  // Names a member, not a string, so it needs a record to act on: app.setup.*line.field is the
  // stored string itself, to read or to assign.
  std::string SetupRecord::*field;
  const char* label;
  const char* prompt;
};

// Both loops follow this table, but the rows around them are fixed: four lines fill rows 3 to 6,
// and the rule on row 7 would overwrite a fifth.
constexpr LetterheadLine letterheadLines[] = {
    {&SetupRecord::companyName, "COMPANY NAME...........: ", "ENTER COMPANY NAME...........: "},
    {&SetupRecord::companyAddress, "COMPANY ADDRESS........: ", "ENTER COMPANY ADDRESS........: "},
    {&SetupRecord::companyCityStateZip,
     "COMPANY CITY, STATE ZIP: ", "ENTER COMPANY CITY, STATE ZIP: "},
    {&SetupRecord::companyPhone, "COMPANY PHONE NUMBER...: ", "ENTER COMPANY PHONE NUMBER...: "},
};

}  // namespace

Next editLetterhead(App& app) {
  Console& console = app.console;
  clearInNormal(app);
  console.writeAt(1, 1, "               CURRENT COMPANY LETTERHEAD");
  console.writeAt(2, 1, repeated(glyph::horizontal, 52));
  int row = 3;
  for (const LetterheadLine& line : letterheadLines) {
    console.writeAt(row++, 1, line.label + app.setup.*line.field);
  }
  console.writeAt(7, 1, repeated(glyph::horizontal, 52));
  console.writeAt(8, 1, "        Press [R] to re-type or [ESC] if ok");
  if (!retypeAsked(app)) return {editDisclosureAndLetterhead};

  row = 10;
  for (const LetterheadLine& line : letterheadLines) {
    console.moveTo(row++, 1);
    app.setup.*line.field = storedText(console.readLine(line.prompt, false, true));
  }
  return {editLetterhead};
}

}  // namespace kestrano
