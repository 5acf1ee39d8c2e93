#pragma once

// UTF-8 text brought into the program's code page.

#include <string>
#include <string_view>

namespace kestrano {

struct Cp437Text {
  enum class Status { ok, notUtf8, noByte };
  Status status = Status::ok;
  std::string bytes;     // the code page 437 text, when ok
  char32_t missing = 0;  // the first character code page 437 has no byte for
};

// Each character as its code page 437 byte (ASCII as it is). Overlong forms,
// surrogates and other malformed sequences are not UTF-8.
Cp437Text utf8ToCp437(std::string_view utf8);

}  // namespace kestrano
