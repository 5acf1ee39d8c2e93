/*
 * Reads typed lines as text or numbers, skipping leading space first, and prepares text for
 * storing.
 */
#include "rules/answers.hpp"

#include "rules/number_text.hpp"

namespace kestrano {
namespace {

std::string_view skipLeadingSpace(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t\n");
  // Passing npos to substr would throw, so a blank line becomes an empty view.
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

}  // namespace

std::string itemAnswer(std::string_view line) {
  std::string_view rest = skipLeadingSpace(line);
  if (!rest.empty() && rest.front() == '"') {
    rest.remove_prefix(1);
    // Commas inside the quotes are kept, and without a closing quote the text runs to the end.
    return std::string(rest.substr(0, rest.find('"')));
  }
  return std::string(rest.substr(0, rest.find(',')));
}

double numberAnswer(std::string_view line) {
  return leadingNumber(skipLeadingSpace(line));
}

float singleAnswer(std::string_view line) {
  return leadingSingle(skipLeadingSpace(line));
}

std::string storedText(std::string_view typed) {
  std::string text(typed);
  for (char& c : text) {
    if (c == '"') c = '\'';
  }
  return text;
}

}  // namespace kestrano
