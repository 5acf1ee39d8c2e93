#include <algorithm>
#include <optional>
#include <string>

#include "console/frames.hpp"
#include "paper/booklet_run.hpp"
#include "rules/device_error.hpp"
#include "screens/error_trap.hpp"
#include "screens/job_note.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

// Whether every coupon carries "PLEASE RETURN THIS COPY"; empty after Esc.
std::optional<bool> askReturnCopy(App& app) {
  Console& console = app.console;
  console.clearScreen();
  labelAt(app, 12, 1,
          "   Do you want  '{PLEASE RETURN THIS COPY} ' printed on this batch ? ({Y}/{N})");
  const std::uint8_t key = console.readKeyFolded();
  if (key == keyCode::esc) return std::nullopt;
  return key == 'Y';
}

// The paper now loaded, kept in paperKind; false after Esc.
bool askPaper(App& app) {
  Console& console = app.console;
  console.clearScreen();
  console.writeAt(9, 31, "FORM TYPE AND SIZE");
  frameAt(app, 10, 23, 14, 56);
  labelAt(app, 11, 24, "({1}) 9.5 x 11 inch standard paper");
  labelAt(app, 12, 24, "({2}) 9.5 x 3.5 inch blank forms");
  labelAt(app, 13, 24, "({3}) 9.5 x 3.5 inch printed forms");
  for (;;) {
    const std::uint8_t key = console.readKey();
    if (key == keyCode::esc) return false;
    if (key >= '1' && key <= '3') {
      app.paperKind = static_cast<PaperKind>(key - '1');
      return true;
    }
    console.errorTones();
  }
}

// Why the booklet cannot be printed, word-wrapped, until a key is pressed.
void showNotPrinted(App& app, const std::string& why) {
  Console& console = app.console;
  console.clearScreen();
  console.errorTones();
  console.writeAt(10, 2, "The booklet is not printed:");
  int row = 11;
  std::string line;
  auto flush = [&] {
    console.writeAt(row++, 4, line);
    line.clear();
  };
  for (size_t at = 0; at < why.size();) {
    const size_t end = std::min(why.find(' ', at), why.size());
    const std::string word = why.substr(at, end - at);
    if (!line.empty() && line.size() + 1 + word.size() > 74) flush();
    line += (line.empty() ? "" : " ") + word;
    at = end + 1;
  }
  if (!line.empty()) flush();
  console.writeAt(25, 1, "Press any key for the menu.");
  console.readKey();
}

// The paper lined up; false after Esc.
bool askAlignment(App& app) {
  app.console.clearScreen();
  app.console.writeAt(12, 1,
                      "   Set PAPER PERF just above top of print head then press any key to print");
  return app.console.readKey() != keyCode::esc;
}

// Keys typed while the printer worked belong to no later question.
void dropTypedKeys(Console& console) {
  while (!console.pollKey().empty()) {
  }
}

}  // namespace

Next printBooklet(App& app) {
  // With no payments no coupon would ever be the last one.
  if (app.booklet.paymentCount < 1) {
    app.console.errorTones();
    app.statusNote = "Nothing to print: the booklet has no payments (2 sets how many).";
    return {editBooklet};
  }
  const std::optional<bool> returnCopy = askReturnCopy(app);
  if (!returnCopy || !askPaper(app)) return {mainMenu};
  const RunChoices choices{app.paperKind, *returnCopy, 1, 0};
  if (const auto refusal = runMarksRefusal(app.printer, app.setup, app.booklet, choices)) {
    showNotPrinted(app, *refusal);
    return {mainMenu};
  }
  if (app.previewRun && !previewCoupons(app, choices)) return {editBooklet};
  // Paper is lined up only where there is a print head.
  if (app.printer.hasPrintHead() && !askAlignment(app)) return {mainMenu};

  trapErrors(app);
  app.console.clearScreen();
  app.console.writeAt(12, 25, "Press any key to stop printing");
  JobResult job;
  RunNotes notes;
  try {
    app.stopKey.startRun();
    job = printBookletRun(
        app.printer, app.setup, app.booklet, choices,
        [&app] { return app.stopKey.pressedBeforeCoupon(app.printer.printsAsItGoes()); }, {},
        &notes);
  } catch (const DeviceError&) {
    dropTypedKeys(app.console);
    throw;
  }
  dropTypedKeys(app.console);
  app.statusNote = jobNote(job);
  // Raw bytes are printed as they always were: a pushed payment line is told,
  // in place of where the job went (the paper matters more, and both do not fit).
  if (notes.pushedCoupon > 0 && app.printer.couponPages() == nullptr) {
    app.statusNote =
        "Later coupons are off their perforations: " + std::string(pushingFieldName(notes)) +
        " is too long.";
  }
  return {editBooklet};
}

}  // namespace kestrano
