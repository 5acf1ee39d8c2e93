#include "screens/directory_list.hpp"

#include "rules/number_text.hpp"

namespace kestrano {
namespace {

constexpr size_t slotWidth = 18;
constexpr size_t rowWidth = 80;

std::string padded(std::string text, size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

std::string directoryEntryText(const DirectoryEntry& entry) {
  // The extension follows the last dot; a name whose only dot leads it has none.
  const size_t dot = entry.name.rfind('.');
  const bool hasExtension = dot != std::string::npos && dot != 0;
  std::string text = padded(entry.name.substr(0, hasExtension ? dot : std::string::npos), 8);
  text += hasExtension ? "." + padded(entry.name.substr(dot + 1), 3) : std::string(4, ' ');
  text += entry.directory ? "<DIR> " : "      ";
  const size_t slots = (text.size() + slotWidth - 1) / slotWidth;
  // More than a row's four slots: whole rows, so that the next entry starts in column 1.
  // The width is taken before the text is moved: arguments have no set order.
  if (slots > 4) {
    const size_t width = (text.size() + rowWidth - 1) / rowWidth * rowWidth;
    return padded(std::move(text), width);
  }
  return padded(std::move(text), slots * slotWidth);
}

void showDirectoryList(Console& console, Disk& disk) {
  const auto entries = disk.list();
  console.lineEnd();
  for (const auto& entry : entries) {
    const std::string text = directoryEntryText(entry);
    // An entry that would reach column 80 starts a new row.
    const int width = static_cast<int>(text.size());
    if (console.column() > 1 && console.column() + width - 1 >= screenColumns) console.lineEnd();
    console.writeText(text);
  }
  const std::uint64_t free = disk.freeBytes();
  console.lineEnd();
  console.writeText(numberText(static_cast<double>(free), 16) + "Bytes free");
  console.lineEnd();
}

}  // namespace kestrano
