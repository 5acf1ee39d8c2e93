#pragma once

#include "shell/app.hpp"

namespace kestrano {

// Advances the paper one page (standard paper) or one form.
void formFeed(App& app);

// Ends the program: the screen cleared in light grey on black.
Next quitProgram(App& app);

}  // namespace kestrano
