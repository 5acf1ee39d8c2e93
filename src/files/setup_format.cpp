#include "files/setup_format.hpp"

#include "files/record_fields.hpp"

namespace kestrano {

void readSetupFile(ItemReader& in, SetupRecord& s) { setupFields(s, ItemReading{in}); }

void writeSetupFile(ItemWriter& out, const SetupRecord& s) { setupFields(s, ItemWriting{out}); }

}  // namespace kestrano
