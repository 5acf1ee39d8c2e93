#pragma once

#include <string>

#include "console/console.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// One entry of the list: the name in 8 columns, "." and the extension in 3
// (or 4 blanks), then "<DIR> " or 6 blanks; an entry that does not fit 8 + 3
// is shown whole and padded to a multiple of 18 columns (of 80 beyond four).
std::string directoryEntryText(const DirectoryEntry& entry);

// Every entry of the current directory, four to an 80-column row, then the
// free bytes; a failure of the disk is thrown as its DeviceError.
void showDirectoryList(Console& console, Disk& disk);

}  // namespace kestrano
