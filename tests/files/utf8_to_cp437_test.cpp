#include "files/utf8_to_cp437.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

using Status = Cp437Text::Status;

struct ConversionCase {
  std::string utf8;
  Status status;
  std::string bytes;
  char32_t missing;
};

TEST(Utf8ToCp437, EachCharacterToItsByteOrWhatStopsIt) {
  // clang-format off
  const ConversionCase cases[] = {
      {"", Status::ok, "", 0},
      {"Abc 1,2\t~", Status::ok, "Abc 1,2\t~", 0},
      {"Çüé ñÑ £¥ ░█ αß ±√ ²\u00A0", Status::ok,
       "\x80\x81\x82 \xA4\xA5 \x9C\x9D \xB0\xDB \xE0\xE1 \xF1\xFB \xFD\xFF", 0},
      {"a€", Status::noByte, "", U'€'},
      {"☺", Status::noByte, "", U'☺'},  // shown for byte 1, which is a control code in a text
      {"😀", Status::noByte, "", U'😀'},
      {"e\u0301", Status::noByte, "", U'\u0301'},
      {"\x80", Status::notUtf8, "", 0},           // a continuation byte first
      {"\xC1\xBF", Status::notUtf8, "", 0},       // overlong two bytes
      {"\xE0\x9F\xBF", Status::notUtf8, "", 0},   // overlong three bytes
      {"\xF0\x8F\xBF\xBF", Status::notUtf8, "", 0},  // overlong four bytes
      {"\xED\xBF\xBF", Status::notUtf8, "", 0},   // a surrogate
      {"\xF4\x90\x80\x80", Status::notUtf8, "", 0},  // past U+10FFFF
      {"\xF5\x80\x80\x80", Status::notUtf8, "", 0},
      {"\xC3", Status::notUtf8, "", 0},           // cut short
      {"\xE2\x82x", Status::notUtf8, "", 0},
      {"\xFF", Status::notUtf8, "", 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    const Cp437Text text = utf8ToCp437(c.utf8);
    EXPECT_EQ(text.status, c.status) << c.utf8;
    EXPECT_EQ(text.bytes, c.bytes) << c.utf8;
    EXPECT_EQ(text.missing, c.missing) << c.utf8;
  }
}

}  // namespace
}  // namespace kestrano
