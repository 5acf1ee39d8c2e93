/*
 * Draws the main menu, reads one key and looks it up in a table that gives the screen to enter and
 * what must happen before it. mainMenu returns that screen as a Next, or itself when the key is
 * unknown or the condition fails, and so is drawn afresh. Each visit starts by turning the error
 * trap off.
 */
#include <string>

#include "console/frames.hpp"
#include "files/shown_paths.hpp"
#include "rules/centring.hpp"
#include "rules/rounding.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

constexpr const char* notice =
    "Choose with the keys shown.   F: advance the paper one page.   Q: quit.";

constexpr const char* choices[] = {
    "{1}) Create New Booklet",
    "{2}) Load Old Booklet",
    "{3}) Change Screen Colors",
    "{4}) Change Print Positions",
    "{5}) Change Late Charge",
    "{6}) Change Disclosure / Company Name",
    "{7}) Change Line Style/Print Cut Line",
    "{8}) Quit-Return to DOS",
};

void drawHeading(App& app) {
  const std::string& name = app.setup.companyName;
  if (name.empty()) return;
  // The column comes from rounding half to even: 13 characters give 33.5, so column 34, and 15
  // give 32.5, so column 32.
  const int length = static_cast<int>(name.size());
  // A name of 79 characters or more has no centring column: it starts in column 1.
  const int column = std::max(1, centringColumn(40, length));
  setPair(app, Pair::highlight);
  app.console.writeAt(1, column, name);
  setPair(app, Pair::frame);
  app.console.writeAt(2, column, repeated(glyph::doubleHorizontal, length));
}

void drawMenu(App& app) {
  Console& console = app.console;
  setPair(app, Pair::normal);
  console.clearScreen();
  drawHeading(app);
  // drawHeading leaves the frame pair current when there is a name, so the normal pair is set
  // again.
  setPair(app, Pair::normal);
  console.writeAt(3, 24, std::string("KESTRANO Version ") + versionText);
  // Drawing leaves the notice in the queue; mainMenu removes it once a key has been read.
  console.writeAt(25, 1, app.menuNotices.empty() ? notice : fittedNote(app.menuNotices.front()));
  frameAt(app, 4, 19, 13, 58);
  labelAt(app, 14, 22, "Press [{1}-{8}]   [{E}] Edit   [{P}] Print");
  // The eight choices fill rows 5 to 12, inside the frame's rows 4 and 13; another choice needs a
  // larger frame and loop bound.
  for (int i = 0; i < 8; ++i) labelAt(app, 5 + i, 21, choices[i]);
}

// The paper advance, as a screen that returns to the menu.
Next advancePaper(App& app) {
  formFeed(app);
  return {mainMenu};
}

// What must hold, or be done, before a key's screen is entered.
enum class Before {
  nothing,
  clearBooklet,  // a new or loaded booklet starts from empty fields
  askSetup,      // the setup-change question, answered Y
  needCustomer,  // a booklet to print: one with a customer's name
};

struct Choice {
  std::uint8_t key;
  ScreenFn screen;
  Before before;
};

// Keys are compared after folding, so letters stand here as capitals. The first match wins.
constexpr Choice menuChoices[] = {
    {'1', enterNewBooklet, Before::clearBooklet},
    {'2', loadBooklet, Before::clearBooklet},
    {'3', editScreenColours, Before::nothing},
    {'4', editPrintPositions, Before::askSetup},
    {'5', editLateChargeDisclosure, Before::askSetup},
    {'6', editDisclosureAndLetterhead, Before::askSetup},
    {'7', editLineStyle, Before::askSetup},
    {'8', quitProgram, Before::nothing},
    {'Q', quitProgram, Before::nothing},
    {'E', editBooklet, Before::nothing},
    {'P', printBooklet, Before::needCustomer},
    {'F', advancePaper, Before::nothing},
};

Next enter(App& app, const Choice& choice) {
  switch (choice.before) {
    case Before::nothing: break;
    // Cleared before the screen is entered, so the former booklet's fields are gone whatever is
    // done there.
    case Before::clearBooklet: clearBooklet(app.booklet); break;
    case Before::askSetup:
      if (!confirmSetupChange(app)) return {mainMenu};
      break;
    case Before::needCustomer:
      if (app.booklet.customerName.empty()) {
        app.console.errorTones();  // nothing to print: as an unlisted key
        return {mainMenu};
      }
      break;
  }
  return {choice.screen};
}

}  // namespace

Next mainMenu(App& app) {
  untrapErrors(app);
  drawMenu(app);
  const std::uint8_t key = app.console.readKeyFolded();
  if (!app.menuNotices.empty()) app.menuNotices.pop_front();
  app.console.clearStatusLine();
  // Blanks the row of key hints that drawMenu wrote, before the chosen screen or the setup
  // question takes over.
  app.console.writeAt(14, 1, std::string(79, ' '));
  for (const Choice& choice : menuChoices) {
    if (choice.key == key) return enter(app, choice);
  }
  app.console.errorTones();
  return {mainMenu};
}

bool confirmSetupChange(App& app) {
  Console& console = app.console;
  console.setColours(app.setup.highlightForeground + 16, app.setup.highlightBackground);
  console.writeAt(25, 1, "                  ARE YOU SURE YOU WANT TO CHANGE SETUP ? (Y/N)");
  // Only the question is in the altered colours; whatever is written after the answer starts from
  // the normal pair.
  setPair(app, Pair::normal);
  for (;;) {
    const std::uint8_t key = console.readKeyFolded();
    if (key == 'Y') {
      console.clearStatusLine();
      return true;
    }
    // The question stays on the row here: enter goes back to mainMenu, which clears the whole
    // screen.
    if (key == 'N') return false;
    console.errorTones();
  }
}

}  // namespace kestrano
