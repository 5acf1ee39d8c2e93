/*
 * Cuts paths and notes to a screen width and turns system text into code page bytes, each function
 * working on its own.
 */
#include "files/shown_paths.hpp"

#include "files/utf8_to_cp437.hpp"

namespace kestrano {

std::string fittedPath(std::string_view path, size_t width) {
  if (path.size() <= width) return std::string(path);
  constexpr std::string_view elided = "...";
  if (width <= elided.size()) return std::string(elided.substr(0, width));
  const size_t room = width - elided.size();
  // The longest tail that starts at a slash and fits.
  for (size_t slash = path.find('/', path.size() - room); slash != std::string_view::npos;
       slash = path.find('/', slash + 1)) {
    // At width 10, room is 7 and "/home/ann/a.txt" becomes ".../a.txt". A slash that ends the path
    // is passed over, as no name would follow it.
    if (slash + 1 < path.size()) return std::string(elided) + std::string(path.substr(slash));
  }
  // No usable slash lies in the last `room` characters, so the name itself is cut.
  return std::string(elided) + std::string(path.substr(path.size() - room));
}

std::string fittedNote(std::string_view note) {
  constexpr size_t width = 79;
  if (note.size() <= width) return std::string(note);
  return std::string(note.substr(0, width - 3)) + "...";
}

std::string inCodePage(std::string_view text) {
  if (const Cp437Text shown = utf8ToCp437(text); shown.status == Cp437Text::Status::ok)
    return shown.bytes;
  std::string bytes(text);
  for (char& ch : bytes) {
    if (static_cast<unsigned char>(ch) >= 128) ch = '?';
  }
  return bytes;
}

}  // namespace kestrano
