// Fuzz target: the item reader takes any bytes. It may fail only with the
// input-past-end error, and a setup record it read is written and read back the same.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/device_error.hpp"
#include "setup/item_format.hpp"
#include "setup/setup_format.hpp"

namespace {

class BytesInput : public kestrano::InputFile {
 public:
  BytesInput(const std::uint8_t* data, size_t size, size_t chunk) : data_(data), size_(size), chunk_(chunk) {}
  size_t read(char* buffer, size_t size) override {
    size_t n = std::min(size, std::min(chunk_, size_ - at_));
    for (size_t i = 0; i < n; ++i) buffer[i] = static_cast<char>(data_[at_ + i]);
    at_ += n;
    return n;
  }

 private:
  const std::uint8_t* data_;
  size_t size_;
  size_t chunk_;
  size_t at_ = 0;
};

class StringOutput : public kestrano::OutputFile {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  void close() override {}
  std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  using namespace kestrano;
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 7;
  BytesInput in(data + 1, size - 1, chunk);
  ItemReader reader(in);
  SetupRecord setup;
  try {
    readSetupFile(reader, setup);
  } catch (const DeviceError& e) {
    if (e.code != errorCode::inputPastEnd) std::abort();
    return 0;
  }
  // Texts without double quotes (and without the end-of-file byte) survive a write and a read.
  std::vector<const std::string*> texts = {&setup.companyName, &setup.companyAddress,
                                           &setup.companyCityStateZip, &setup.companyPhone,
                                           &setup.printCutLine, &setup.spareFlag,
                                           &setup.lateChargeDisclosure};
  for (const auto& t : setup.spareTexts) texts.push_back(&t);
  for (const auto& t : setup.disclosureLines) texts.push_back(&t);
  for (const std::string* text : texts) {
    if (text->find_first_of("\"\x1a") != std::string::npos) return 0;
  }
  StringOutput out;
  ItemWriter writer(out);
  writeSetupFile(writer, setup);
  BytesInput again(reinterpret_cast<const std::uint8_t*>(out.text.data()), out.text.size(), chunk);
  ItemReader rereader(again);
  SetupRecord back;
  readSetupFile(rereader, back);
  if (!(back == setup)) std::abort();
  return 0;
}
