#pragma once

#include <array>
#include <cstddef>

#include "paper/printer_stream.hpp"

namespace kestrano {

// Pieces of paper that come out the same every time they are laid out from
// the same column: a piece is recorded as it is laid out, and copied while it
// starts from that column. From another column the tabs and the wrap could
// come out otherwise, so it is recorded anew there. Whatever a piece is laid
// out from must stay as it was while the pieces are kept.
template <size_t Count>
class RecordedPieces {
 public:
  template <typename LayOut>
  void print(PrinterStream& printer, size_t which, LayOut&& layOut) {
    RecordedPiece& piece = pieces_[which];
    if (piece.recorded && piece.startColumn == printer.column()) {
      printer.replay(piece);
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
  std::array<RecordedPiece, Count> pieces_{};
};

}  // namespace kestrano
