/*
 * Reads and writes the setup record through one field list, setupFields, so both directions share
 * its order.
 */
#include "files/setup_format.hpp"

#include "files/record_fields.hpp"

namespace kestrano {

void readSetupFile(ItemReader& reader, SetupRecord& setup) {
  setupFields(setup, ItemReading{reader});
}

void writeSetupFile(ItemWriter& writer, const SetupRecord& setup) {
  setupFields(setup, ItemWriting{writer});
}

}  // namespace kestrano
