#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrano {

constexpr int screenRows = 25;
constexpr int screenColumns = 80;
constexpr int scrollRows = 24;  // rows 1 to 24 scroll; row 25 never does

// One character cell: a code page 437 byte and its colours as the program set
// them (foreground 0..31, 16 and up blinking; background 0..15).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell&) const = default;
};

// The 80 x 25 grid of cells, rows and columns counted from 1. It knows
// nothing of cursors or terminals.
class Screen {
 public:
  Cell& at(int row, int column) { return cells_[index(row, column)]; }
  const Cell& at(int row, int column) const { return cells_[index(row, column)]; }

  void fill(Cell blank) { cells_.fill(blank); }

  // Rows 1 to 24 move up one row; row 24 is blanked with `blank`.
  void scrollUp(Cell blank);

  // The characters of a row, as a text of 80 bytes.
  std::string rowText(int row) const;

  bool operator==(const Screen&) const = default;

 private:
  static size_t index(int row, int column) {
    return static_cast<size_t>((row - 1) * screenColumns + (column - 1));
  }
  std::array<Cell, screenRows * screenColumns> cells_{};
};

}  // namespace kestrano
