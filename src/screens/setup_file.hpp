#pragma once

#include "files/setup_format.hpp"
#include "state/app.hpp"

namespace kestrano {

// Reads the setup file into the setup record.
void loadSetup(App& app);

// Rewrites the setup file from the setup record (whole or not at all), then the main menu.
Next saveSetup(App& app);

}  // namespace kestrano
