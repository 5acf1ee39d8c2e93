/*
 * Loads and saves the setup record by giving readItemFile and writeItemFile a function that passes
 * their reader or writer to the format code.
 */
#include "files/setup_file.hpp"

#include "files/setup_format.hpp"

namespace kestrano {

void loadSetupFile(Disk& disk, const std::string& path, SetupRecord& setup) {
  readItemFile(disk, path, [&](ItemReader& reader) { readSetupFile(reader, setup); });
}

void saveSetupFile(Disk& disk, const std::string& path, const SetupRecord& setup) {
  writeItemFile(disk, path, [&](ItemWriter& writer) { writeSetupFile(writer, setup); });
}

}  // namespace kestrano
