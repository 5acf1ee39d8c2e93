#pragma once

#include <string>
#include <string_view>

#include "screens/app.hpp"

namespace kestrano {

// Start-up: the text screen, the setup file, then the booklet named on the
// command line (held in the booklet's fileName) or the main menu.
Next startUp(App& app);

// Runs screens from `first` until one ends the program. An error with the trap
// on goes to the error display; with the trap off it ends the program, and its
// code is returned (0 when the program ended normally).
int runProgram(App& app, ScreenFn first);

}  // namespace kestrano
