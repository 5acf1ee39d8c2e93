#pragma once

#include <optional>
#include <string>

namespace kestrano {

// Typed bytes read as characters of the locale's encoding (LC_CTYPE), one
// byte at a time as they come from the terminal. A byte that cannot be part
// of a character there (a UTF-8 letter under LC_ALL=C, a lone continuation
// byte under UTF-8) is refused on its own: the bytes after it are read anew.
class TypedCharacters {
 public:
  struct Outcome {
    int refused = 0;                    // bytes refused on the way
    std::optional<char32_t> character;  // the character this byte ends
  };

  Outcome take(unsigned char byte);
  // Drops an unfinished character (a key without a character came between).
  int dropUnfinished();

 private:
  std::string pending_;  // the bytes of an unfinished character
};

}  // namespace kestrano
