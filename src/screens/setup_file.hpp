#pragma once

#include "screens/app.hpp"

namespace kestrano {

// Reads the setup file into the setup record; once it is read whole, app.setupRead says so.
void loadSetup(App& app);

// Shows that the setup file is being saved, rewrites it from the setup
// record (whole or not at all), then the main menu.
Next saveSetup(App& app);

}  // namespace kestrano
