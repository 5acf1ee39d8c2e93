/*
 * Turns UTF-8 text into forms fit for output: messageText writes escapes for what a terminal might
 * act on, and cp437Shown gives one code page byte per character. Both walk the text with
 * decodeOne, which reports the length of the character at an index, or 0 for a broken sequence. On
 * 0 both step on by a single byte, so the walk picks up again at the next byte and comes to an end
 * on any input.
 */
#include "rules/message_text.hpp"

#include <cstdint>
#include <cstdio>

#include "rules/cp437.hpp"

namespace kestrano {
namespace {

// The length of the UTF-8 character at `at`, and its code point; 0 when the
// bytes there are not one (a stray, overlong or cut sequence).
size_t decodeOne(std::string_view text, size_t at, char32_t& code) {
  const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t first = byte(at);
  size_t length = 0;
  char32_t least = 0;
  if (first < 0x80) {
    code = first;
    return 1;
  }
  if ((first & 0xE0) == 0xC0)
    length = 2, code = first & 0x1F, least = 0x80;
  else if ((first & 0xF0) == 0xE0)
    length = 3, code = first & 0x0F, least = 0x800;
  else if ((first & 0xF8) == 0xF0)
    length = 4, code = first & 0x07, least = 0x10000;
  else
    return 0;
  // The whole sequence must lie inside the text before its continuation bytes are read below.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // `least` catches overlong forms: C0 80 decodes to 0 with length 2, which is under 0x80, so it
  // is refused.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string escape(const char* format, unsigned value) {
  // The longest result, \U and eight digits, takes 10 characters and the closing null.
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

std::string messageText(std::string_view text, bool utf8Terminal) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const size_t length = decodeOne(text, at, code);
    if (length == 0) {
      out += escape("\\x%02X", static_cast<std::uint8_t>(text[at]));
      ++at;
      continue;
    }
    if (code == 0x1B) {
      out += "\\e";
    } else if (code == 0x07) {
      out += "\\a";
    } else if (code == '\t') {
      out += "\\t";
    } else if (code == '\n') {
      out += "\\n";
    } else if (code == '\r') {
      out += "\\r";
    } else if (code < 0x20 || code == 0x7F) {
      out += escape("\\x%02X", static_cast<unsigned>(code));
    } else if ((code >= 0x80 && code < 0xA0) || (code >= 0x80 && !utf8Terminal)) {
      out += escape(code > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(code));
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

std::string cp437Shown(std::string_view text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const size_t length = decodeOne(text, at, code);
    // After a failed decode `code` may hold a partial value, so the next line tests the length as
    // well.
    const auto byte = code >= 0x20 && code != 0x7F ? cp437FromUnicode(code) : std::nullopt;
    out.push_back(length > 0 && byte ? static_cast<char>(*byte) : '?');
    at += length > 0 ? length : 1;
  }
  return out;
}

}  // namespace kestrano
