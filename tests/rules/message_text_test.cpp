/*
 * Checks that text bound for a terminal cannot act on it: controls and malformed UTF-8 come out as
 * visible escapes, while well-formed characters pass. The last test puts the code page conversion
 * in front, the order that booklet text needs.
 */
#include "rules/message_text.hpp"

#include <gtest/gtest.h>

#include "rules/cp437.hpp"

namespace kestrano {
namespace {

TEST(MessageText, ControlsAndBrokenBytesAreShownEscaped) {
  struct Case {
    const char* what;
    std::string text;
    std::string shown;
  };
  // Some literals are split because a \x escape takes in all hex digits after it: 9B followed by
  // 2J would be read as 9B2. Each byte of a malformed sequence is escaped by itself.
  const Case cases[] = {
      {"plain words", "a.bk: no such file", "a.bk: no such file"},
      {"a title-setting escape in a file name", "\x1b]0;T\x07: no such file",
       "\\e]0;T\\a: no such file"},
      {"line ends and a tab", "one\r\ntwo\tthree", "one\\r\\ntwo\\tthree"},
      {"other C0 controls and DEL", std::string("\x01\x08\x7f", 3), "\\x01\\x08\\x7F"},
      {"a C1 control in UTF-8",
       "\xC2\x9B"
       "2J",
       "\\u009B2J"},
      {"the 8-bit CSI as a raw byte",
       "\x9B"
       "2J",
       "\\x9B2J"},
      {"a cut character at the end", "caf\xC3", "caf\\xC3"},
      {"an overlong slash", "\xC0\xAF", "\\xC0\\xAF"},
      {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"characters past ASCII stay", "\xC3\x89TIENNE \xE2\x94\x80 \xF0\x9F\x98\x80",
       "\xC3\x89TIENNE \xE2\x94\x80 \xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(messageText(c.text), c.shown);
  }
}

TEST(MessageText, ABookletTextFromCodePage437ReachesTheTerminalAsItsCharacter) {
  // 0x9B is the cent sign in code page 437, and the 8-bit CSI on a terminal.
  const std::string account =
      "A\x9B"
      "1";
  EXPECT_EQ(messageText(utf8FromCp437(account)),
            "A\xC2\xA2"
            "1");
  // With false as second argument, even a harmless character past ASCII is escaped.
  EXPECT_EQ(messageText(utf8FromCp437(account), false), "A\\u00A21");
}

}  // namespace
}  // namespace kestrano
