#pragma once

#include <array>
#include <cstddef>

#include "paper/printer_stream.hpp"

namespace kestrano {

// Pieces of paper that come out the same every time they are laid out from
// the same column: the first layout of each is recorded, the later ones are
// copies of it. Whatever a piece is laid out from must stay as it was while
// the pieces are kept.
template <size_t Count>
class FixedPieces {
 public:
  template <typename LayOut>
  void print(PrinterStream& printer, size_t which, LayOut&& layOut) {
    PrintedPiece& piece = pieces_[which];
    if (piece.recorded) {
      // From another column the tabs and the wrap could come out otherwise.
      if (piece.startColumn == printer.column()) printer.replay(piece);
      else layOut();
      return;
    }
    printer.startRecording(piece);
    try {
      layOut();
    } catch (...) {
      printer.stopRecording(false);
      throw;
    }
    printer.stopRecording(true);
  }

 private:
  std::array<PrintedPiece, Count> pieces_{};
};

}  // namespace kestrano
