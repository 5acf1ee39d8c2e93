#pragma once

#include "shell/app.hpp"

namespace kestrano {

inline constexpr const char* versionText = "1.1";

// The program's one resting state: the menu drawn from a cleared screen, one key.
Next mainMenu(App& app);

// The setup-change question on row 25: true on Y; false on N (the caller then
// enters the main menu).
bool confirmSetupChange(App& app);

// The column a text of `length` characters starts in when centred on `centre`.
int centringColumn(int centre, int length);

}  // namespace kestrano
