// Saving and loading a booklet, with the file-name prompt they share.

#include <optional>

#include "files/booklet_file.hpp"
#include "rules/answers.hpp"
#include "rules/device_error.hpp"
#include "screens/directory_list.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

constexpr const char* filenamePrompt = "Enter Filename: ";

// Asks for the file's name into fileName; an empty answer shows the directory
// list and asks again. Gives the screen to leave to when there is no name.
std::optional<Next> askFileName(App& app) {
  Console& console = app.console;
  Booklet& booklet = app.booklet;
  console.clearScreen();
  console.writeAt(12, 18, filenamePrompt);
  booklet.fileName = itemAnswer(console.readLine("", false, true));
  if (!booklet.fileName.empty()) return std::nullopt;
  console.clearScreen();
  // The trap may be off here: a failure of the list is shown as a trapped one would be.
  try {
    showDirectoryList(console, app.disk);
  } catch (const DeviceError& error) {
    return showError(app, error.code);
  }
  console.writeText(std::string(79, '-'));
  console.lineEnd();
  booklet.fileName = itemAnswer(console.readLine(filenamePrompt, false, true));
  if (booklet.fileName.empty()) return Next{mainMenu};
  return std::nullopt;
}

void announce(App& app, std::string_view doing) {
  announceFileWork(app, std::string(doing) + app.booklet.fileName + "...");
}

Next loadNamed(App& app) {
  announce(app, "Loading ");
  loadBookletFile(app.disk, app.booklet.fileName, app.booklet);
  return {bookletActionMenu};
}

}  // namespace

Next saveBooklet(App& app) {
  if (auto leave = askFileName(app)) return *leave;
  announce(app, "Saving ");
  // The setup file is not a booklet, whatever name reaches it.
  if (app.disk.sameFile(app.booklet.fileName, app.setupPath)) {
    throw DeviceError{errorCode::pathFileAccess};
  }
  saveBookletFile(app.disk, app.booklet.fileName, app.booklet);
  return {bookletActionMenu};
}

Next loadBooklet(App& app) {
  if (auto leave = askFileName(app)) return *leave;
  return loadNamed(app);
}

Next loadBooklet(App& app, const std::string& name) {
  app.booklet.fileName = name;
  return loadNamed(app);
}

}  // namespace kestrano
