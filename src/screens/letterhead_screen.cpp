#include "console/answers.hpp"
#include "console/frames.hpp"
#include "screens/setup_file.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// Shows the width that a disclosure line is meant to fill; typing is not cut to it.
const std::string disclosureMarker = guideLine(18);

// One letterhead line: its field, its label on the screen and its prompt.
struct LetterheadLine {
  std::string SetupRecord::*field;
  const char* label;
  const char* prompt;
};

constexpr LetterheadLine letterheadLines[] = {
    {&SetupRecord::companyName, "COMPANY NAME...........: ", "ENTER COMPANY NAME...........: "},
    {&SetupRecord::companyAddress, "COMPANY ADDRESS........: ", "ENTER COMPANY ADDRESS........: "},
    {&SetupRecord::companyCityStateZip,
     "COMPANY CITY, STATE ZIP: ", "ENTER COMPANY CITY, STATE ZIP: "},
    {&SetupRecord::companyPhone, "COMPANY PHONE NUMBER...: ", "ENTER COMPANY PHONE NUMBER...: "},
};

void clearInNormal(App& app) {
  setPair(app, Pair::normal);
  app.console.clearScreen();
}

// Waits for Esc or R (r taken as R); other keys sound the error tones.
bool retypeAsked(App& app) {
  for (;;) {
    const std::uint8_t key = app.console.readKeyFolded();
    if (key == keyCode::esc) return false;
    if (key == 'R') return true;
    app.console.errorTones();
  }
}

}  // namespace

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
      case keyCode::esc:
        return {saveSetup};
      case '1':
        return {editDisclosureLines};
      case '2':
        return {editLetterhead};
      default:
        console.errorTones();
    }
  }
}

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
