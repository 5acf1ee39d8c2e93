#include "terminal/typed_characters.hpp"

#include <climits>
#include <cwchar>

namespace kestrano {
namespace {

constexpr size_t invalid = static_cast<size_t>(-1);
constexpr size_t unfinished = static_cast<size_t>(-2);

}  // namespace

TypedCharacters::Outcome TypedCharacters::take(unsigned char byte) {
  Outcome outcome;
  pending_ += static_cast<char>(byte);
  for (;;) {
    std::mbstate_t state{};
    wchar_t wide = 0;
    const size_t used = std::mbrtowc(&wide, pending_.data(), pending_.size(), &state);
    if (used == unfinished && pending_.size() < MB_LEN_MAX) return outcome;
    if (used != invalid && used != unfinished) {
      pending_.clear();
      outcome.character = static_cast<char32_t>(wide);
      return outcome;
    }
    // The bytes before this one began no character: they are refused, and
    // this byte is read again on its own.
    if (pending_.size() == 1) {
      pending_.clear();
      ++outcome.refused;
      return outcome;
    }
    outcome.refused += static_cast<int>(pending_.size()) - 1;
    pending_.erase(0, pending_.size() - 1);
  }
}

int TypedCharacters::dropUnfinished() {
  const int dropped = static_cast<int>(pending_.size());
  pending_.clear();
  return dropped;
}

}  // namespace kestrano
