#pragma once

#include "files/item_format.hpp"
#include "records/setup_record.hpp"

namespace kestrano {

// The 38 items, in file order; each field takes its value as it is read.
void readSetupFile(ItemReader& reader, SetupRecord& setup);
// The seven lines.
void writeSetupFile(ItemWriter& writer, const SetupRecord& setup);

}  // namespace kestrano
