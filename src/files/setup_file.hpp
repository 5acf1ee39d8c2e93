#pragma once

// The setup file on a disk, read and saved whole.

#include <string>

#include "records/setup_record.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// Reads the setup file at `path` into the record. A missing or short file
// throws its DeviceError, the fields read before the failure changed.
void loadSetupFile(Disk& disk, const std::string& path, SetupRecord& setup);

// Writes the record as the setup file at `path`: the new file takes the old
// one's place whole, or a failure throws its DeviceError and the old file
// stays as it was.
void saveSetupFile(Disk& disk, const std::string& path, const SetupRecord& setup);

}  // namespace kestrano
