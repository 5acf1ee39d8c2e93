#include "screens/screen_loop.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string_view>

#include "console/keys.hpp"
#include "rules/cp437.hpp"
#include "rules/device_error.hpp"
#include "screens/error_trap.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"

namespace kestrano {

namespace {

// A path as a shell command takes it: in quotes when it holds more than
// letters, digits and / . _ - (a blank, a quote).
std::string forShell(const std::string& path) {
  const bool plain = std::all_of(path.begin(), path.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) ||
           std::string_view("/._-+").find(ch) != std::string_view::npos;
  });
  if (plain) return path;
  std::string quoted = "'";
  for (const char ch : path) quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
  return quoted + "'";
}

// Which file a booklet named at start-up was looked for as: the error
// display shows these words above its message. The delivered sample is
// named where it is, and how to copy it here, since a save of the delivered
// one itself would write into the installation.
std::string missingBookletWords(const App& app) {
  const std::string name = utf8FromCp437(app.booklet.fileName);
  const bool inFolder = name.find('/') == std::string::npos;
  if (inFolder && !app.deliveredSample.empty() && foldUpper(app.booklet.fileName) == "SAMPLE") {
    return "No SAMPLE in " + app.startFolder + "; the delivered sample is " + app.deliveredSample +
           " (cp " + forShell(app.deliveredSample) + " . puts a copy here)";
  }
  if (inFolder && !app.startFolder.empty())
    return "No booklet file " + name + " in " + app.startFolder;
  return "No booklet file " + name;
}

}  // namespace

Next startUp(App& app) {
  app.console.setTextScreen();
  loadSetup(app);
  if (app.booklet.fileName.empty()) return {mainMenu};
  try {
    return loadBooklet(app, app.booklet.fileName);
  } catch (const DeviceError& error) {
    const bool missing =
        error.code == errorCode::fileNotFound || error.code == errorCode::pathNotFound;
    if (!missing || !error.detail.empty()) throw;
    throw DeviceError{error.code, missingBookletWords(app)};
  }
}

int runProgram(App& app, ScreenFn first) {
  Next next{first};
  std::optional<DeviceError> pendingError;
  for (;;) {
    try {
      if (pendingError) {
        const DeviceError error = *pendingError;
        pendingError.reset();
        next = showError(app, error.code, error.detail);
      }
      if (!next.screen) return 0;
      next = next.screen(app);
    } catch (const DeviceError& error) {
      app.printer.abandonJob();
      if (!app.trapOn) {
        app.console.writeText(errorReport(error.code));
        return error.code;
      }
      pendingError = error;
    }
  }
}

}  // namespace kestrano
