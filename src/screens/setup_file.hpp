#pragma once

#include "files/setup_format.hpp"
#include "state/app.hpp"

namespace kestrano {

inline constexpr const char* setupFileName = "KQSETUP";

// Reads KQSETUP into the setup record.
void loadSetup(App& app);

// Rewrites KQSETUP from the setup record (whole or not at all), then the main menu.
Next saveSetup(App& app);

}  // namespace kestrano
