// Fuzz target: the item reader takes any bytes. It may fail only with the
// input-past-end error, and a setup record it read is written and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "files/item_format.hpp"
#include "files/setup_format.hpp"
#include "rules/device_error.hpp"
#include "support/memory_files.hpp"
#include "support/record_texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace kestrano;
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 7;
  test::MemoryInput in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), chunk);
  ItemReader reader(in);
  SetupRecord setup;
  try {
    readSetupFile(reader, setup);
  } catch (const DeviceError& e) {
    if (e.code != errorCode::inputPastEnd) std::abort();
    return 0;
  }
  // Texts without double quotes (and without the end-of-file byte) survive a write and a read.
  for (const std::string* text : test::recordTexts(std::as_const(setup))) {
    if (text->find_first_of("\"\x1a") != std::string::npos) return 0;
  }
  test::MemoryOutput out;
  ItemWriter writer(out);
  writeSetupFile(writer, setup);
  test::MemoryInput again(out.written, chunk);
  ItemReader rereader(again);
  SetupRecord back;
  readSetupFile(rereader, back);
  if (!(back == setup)) std::abort();
  return 0;
}
