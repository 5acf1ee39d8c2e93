#include "records/customer_address.hpp"

#include <string_view>
#include <utility>

#include "rules/blanks.hpp"

namespace kestrano {
namespace {

// Upper case for the post: ASCII letters, and the accented letters of code
// page 437 that have a capital there.
std::string upper(std::string_view text) {
  std::string out(withoutEndBlanks(text));
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') {
      c = static_cast<char>(byte - 'a' + 'A');
    } else {
      switch (byte) {
        case 0x81: c = static_cast<char>(0x9A); break;  // u umlaut
        case 0x82: c = static_cast<char>(0x90); break;  // e acute
        case 0x84: c = static_cast<char>(0x8E); break;  // a umlaut
        case 0x86: c = static_cast<char>(0x8F); break;  // a ring
        case 0x87: c = static_cast<char>(0x80); break;  // c cedilla
        case 0x91: c = static_cast<char>(0x92); break;  // ae
        case 0x94: c = static_cast<char>(0x99); break;  // o umlaut
        case 0xA4: c = static_cast<char>(0xA5); break;  // n tilde
        default: break;
      }
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> mailingLines(const std::string& name, const CustomerAddress& address) {
  std::vector<std::string> lines;
  for (const std::string* part : {&name, &address.line1, &address.line2}) {
    if (std::string line = upper(*part); !line.empty()) lines.push_back(std::move(line));
  }
  std::string last = upper(address.city);
  for (const auto& [part, gap] : {std::pair{&address.state, " "}, std::pair{&address.zip, "  "}}) {
    const std::string text = upper(*part);
    if (text.empty()) continue;
    if (!last.empty()) last += gap;
    last += text;
  }
  if (!last.empty()) lines.push_back(std::move(last));
  return lines;
}

}  // namespace kestrano
