#include "paper/recorded_pieces.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/device_error.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::CapturePort;

// A capture port that notes the size of every block it is handed.
class BlockPort : public CapturePort {
 public:
  PortResult send(const std::uint8_t* bytes, size_t count) override {
    blocks.push_back(count);
    return CapturePort::send(bytes, count);
  }
  std::vector<size_t> blocks;
};

// What makes a piece's bytes depend on where it starts: tabs, a text that
// does not fit its line, the wrap at column 80, control bytes in a text.
void sampleLayout(PrinterStream& printer) {
  printer.tab(10);
  printer.printText("LETTERHEAD");
  printer.endLine();
  printer.tab(50);
  printer.printText(std::string(35, 'W'));
  printer.printText("a\rb\r\nc");
  printer.printText(std::string(90, 'L'));
  printer.tab(72);
}

// A stream with the head at `column` and nothing on the paper.
void headAt(PrinterStream& printer, CapturePort& port, int column) {
  printer.printText(std::string(static_cast<size_t>(column), 'x'));
  printer.flush();
  port.paper.clear();
  port.sends = 0;
}

// Each start column's piece laid out directly and through the pieces, one
// after another in the same streams: the same paper and column after each.
TEST(RecordedPieces, ACopyIsWhatLayingOutAgainGives) {
  const int startColumns[] = {0, 5, 0, 49, 79, 79, 0};
  CapturePort laidPort, copiedPort;
  PrinterStream laid(laidPort), copied(copiedPort);
  RecordedPieces<1> pieces;
  for (int start : startColumns) {
    headAt(laid, laidPort, start);
    headAt(copied, copiedPort, start);
    for (int twice = 0; twice < 2; ++twice) {
      sampleLayout(laid);
      pieces.print(copied, 0, [&] { sampleLayout(copied); });
      EXPECT_EQ(copied.column(), laid.column()) << "from column " << start;
    }
    laid.flush();
    copied.flush();
    EXPECT_EQ(copiedPort.paper, laidPort.paper) << "from column " << start;
  }
}

// Blocks end where they would: at the line end that fills one, for a printer
// that prints as it goes (small blocks) and for one that does not (large).
TEST(RecordedPieces, CopiesAreHandedOverInTheSameBlocks) {
  for (bool asItGoes : {true, false}) {
    BlockPort laidPort, copiedPort;
    laidPort.asItGoes = copiedPort.asItGoes = asItGoes;
    PrinterStream laid(laidPort), copied(copiedPort);
    RecordedPieces<2> pieces;
    for (int i = 0; i < 5000; ++i) {
      sampleLayout(laid);
      laid.printNumber(i);
      laid.endLine();
      pieces.print(copied, 0, [&] { sampleLayout(copied); });
      copied.printNumber(i);
      pieces.print(copied, 1, [&] { copied.endLine(); });
    }
    laid.endJob();
    copied.endJob();
    EXPECT_EQ(copiedPort.paper, laidPort.paper);
    EXPECT_EQ(copiedPort.blocks, laidPort.blocks) << (asItGoes ? "as it goes" : "a file");
    EXPECT_GT(copiedPort.blocks.size(), 2u);
  }
}

// The printer refuses a byte inside a copied piece: the paper, the column
// and what follows are as when the piece was laid out.
TEST(RecordedPieces, ARefusalInsideACopyKeepsTheColumnRight) {
  for (size_t refused : {0u, 7u, 19u, 20u, 130u, 260u, 333u}) {
    CapturePort laidPort, copiedPort;
    PrinterStream laid(laidPort), copied(copiedPort);
    RecordedPieces<1> pieces;
    sampleLayout(laid);
    pieces.print(copied, 0, [&] { sampleLayout(copied); });
    laid.flush();
    copied.flush();
    laidPort.failAt = copiedPort.failAt = laidPort.paper.size() + refused;
    for (int i = 0; i < 3; ++i) {
      sampleLayout(laid);
      pieces.print(copied, 0, [&] { sampleLayout(copied); });
    }
    EXPECT_THROW(laid.flush(), DeviceError);
    EXPECT_THROW(copied.flush(), DeviceError);
    EXPECT_EQ(copied.column(), laid.column()) << refused;
    laid.printText("after");
    copied.printText("after");
    laid.flush();
    copied.flush();
    EXPECT_EQ(copiedPort.paper, laidPort.paper) << refused;
  }
}

// A failure while a piece is first laid out leaves nothing to copy: the next
// time it is laid out again, whole.
TEST(RecordedPieces, APieceCutShortByAFailureIsNotCopied) {
  CapturePort port;
  PrinterStream printer(port);
  RecordedPieces<1> pieces;
  auto piece = [](PrinterStream& on) {
    sampleLayout(on);
    on.flush();  // a failure here comes in the middle of the piece
    on.printText("END");
  };
  port.failAt = 20;
  EXPECT_THROW(pieces.print(printer, 0, [&] { piece(printer); }), DeviceError);
  printer.endLine();
  printer.flush();
  port.paper.clear();

  CapturePort wholePort;
  PrinterStream whole(wholePort);
  for (int twice = 0; twice < 2; ++twice) {
    piece(whole);
    pieces.print(printer, 0, [&] { piece(printer); });
  }
  whole.flush();
  printer.flush();
  EXPECT_EQ(port.paper, wholePort.paper);
}

}  // namespace
}  // namespace kestrano
