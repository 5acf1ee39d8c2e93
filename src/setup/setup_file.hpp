#pragma once

#include "setup/item_format.hpp"
#include "setup/setup_record.hpp"
#include "shell/app.hpp"

namespace kestrano {

inline constexpr const char* setupFileName = "KQSETUP";

// The 38 items, in file order; each field takes its value as it is read.
void readSetupFile(ItemReader& reader, SetupRecord& setup);
// The seven lines.
void writeSetupFile(ItemWriter& writer, const SetupRecord& setup);

// Reads KQSETUP into the setup record.
void loadSetup(App& app);

// Rewrites KQSETUP from the setup record (whole or not at all), then the main menu.
Next saveSetup(App& app);

}  // namespace kestrano
