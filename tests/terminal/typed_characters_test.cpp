#include "terminal/typed_characters.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace kestrano {
namespace {

// The characters and the refused bytes of typed bytes, under a locale.
struct Read {
  std::u32string characters;
  std::vector<size_t> refusedAt;  // the index of each byte that refused one
};

Read readUnder(const char* locale, const std::string& bytes) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  EXPECT_NE(std::setlocale(LC_CTYPE, locale), nullptr) << locale;
  TypedCharacters typed;
  Read read;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const auto outcome = typed.take(static_cast<unsigned char>(bytes[i]));
    for (int n = 0; n < outcome.refused; ++n) read.refusedAt.push_back(i);
    if (outcome.character) read.characters += *outcome.character;
  }
  std::setlocale(LC_CTYPE, before.c_str());
  return read;
}

TEST(TypedCharacters, ByteNotACharacterOfTheLocaleIsRefusedAndTheRestKept) {
  const struct {
    const char* locale;
    std::string bytes;
    std::u32string characters;
    std::vector<size_t> refusedAt;
  } cases[] = {
      {"C.UTF-8",
       "ab\xc3\xa9"
       "cd\r",
       U"ab\u00e9cd\r",
       {}},
      {"C",
       "ab\xc3\xa9"
       "cd\r",
       U"abcd\r",
       {2, 3}},                                            // é of UTF-8 is no character of C
      {"C.UTF-8", "a\xa9z\r", U"az\r", {1}},               // a lone continuation byte
      {"C.UTF-8", "\xc3z\r", U"z\r", {1}},                 // a character begun, not finished
      {"C.UTF-8", "\xe2\x82\xac\x1b", U"\u20ac\x1b", {}},  // three bytes, then Esc
      {"C.UTF-8", "\xc3\xc3\xa9", U"\u00e9", {1}},         // the second lead byte starts anew
  };
  for (const auto& c : cases) {
    const Read read = readUnder(c.locale, c.bytes);
    EXPECT_EQ(read.characters, c.characters) << c.locale << " " << c.bytes;
    EXPECT_EQ(read.refusedAt, c.refusedAt) << c.locale << " " << c.bytes;
  }
}

TEST(TypedCharacters, AKeyBetweenDropsAnUnfinishedCharacter) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C.UTF-8");
  TypedCharacters typed;
  EXPECT_FALSE(typed.take(0xe2).character);
  EXPECT_EQ(typed.dropUnfinished(), 1);
  EXPECT_EQ(typed.dropUnfinished(), 0);
  EXPECT_EQ(typed.take('x').character, U'x');
  std::setlocale(LC_CTYPE, before.c_str());
}

}  // namespace
}  // namespace kestrano
