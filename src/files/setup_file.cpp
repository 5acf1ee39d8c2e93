#include "files/setup_file.hpp"

#include "files/setup_format.hpp"

namespace kestrano {

void loadSetupFile(Disk& disk, const std::string& path, SetupRecord& setup) {
  const auto file = disk.openRead(path);
  ItemReader reader(*file);
  readSetupFile(reader, setup);
}

void saveSetupFile(Disk& disk, const std::string& path, const SetupRecord& setup) {
  // Only close() puts the new file in the old one's place: a failure before
  // it destroys the file unclosed.
  const auto file = disk.create(path);
  ItemWriter writer(*file);
  writeSetupFile(writer, setup);
  file->close();
}

}  // namespace kestrano
