#pragma once

// The booklet screens: new-booklet entry, the action menu, saving and
// loading; the edit screen has a header of its own.

#include <string>

#include "booklet/edit_screen.hpp"
#include "shell/app.hpp"

namespace kestrano {

// The six fields typed below the main menu, then the key line.
Next enterNewBooklet(App& app);

// The small menu after a save or a load: print, edit or the main menu.
Next bookletActionMenu(App& app);

// The file-name prompt, then the booklet written to the file of that name.
Next saveBooklet(App& app);

// The file-name prompt, then the booklet read from the file of that name.
Next loadBooklet(App& app);

// The load without the prompt: `name` becomes the file name (start-up's command line).
Next loadBooklet(App& app, const std::string& name);

}  // namespace kestrano
