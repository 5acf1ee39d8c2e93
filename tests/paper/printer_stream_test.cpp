#include "paper/printer_stream.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "rules/device_error.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::CapturePort;

struct StreamTest : ::testing::Test {
  CapturePort port;
  PrinterStream stream{port};
  std::string paper() {
    stream.flush();
    return port.paper;
  }
  // The head at column 0 and nothing on the paper.
  void freshLine() {
    stream.endLine();
    stream.flush();
    port.paper.clear();
  }
  // The head at `column` and nothing on the paper.
  void at(int column) {
    stream.printText(std::string(static_cast<size_t>(column), 'x'));
    stream.flush();
    port.paper.clear();
  }
};

TEST_F(StreamTest, TabLandsTheNextCharacterInItsColumn) {
  struct Case {
    int from;
    int tab;
    const char* sent;
  };
  const std::string crlf = "\r\n";
  // clang-format off
  const Case cases[] = {
      {0, 5, "    "},
      {49, 50, ""},
      {0, 1, ""},
      {0, 0, ""},
      {3, 0, "\r\n"},    // 0 and negative columns act as column 1
      {3, -3, "\r\n"},
      {0, 81, ""},       // 81 lands in column 1
      {0, 85, "    "},
      {0, 257, ""},      // beyond 256: column 1
  };
  // clang-format on
  for (const auto& c : cases) {
    freshLine();
    at(c.from);
    stream.tab(c.tab);
    EXPECT_EQ(paper(), c.sent) << "tab " << c.tab << " from " << c.from;
  }
  freshLine();
  at(60);
  stream.tab(50);
  EXPECT_EQ(paper(), "\r\n" + std::string(49, ' '));
  EXPECT_EQ(stream.column(), 49);
}

TEST_F(StreamTest, TextThatFitsIsNotSplit) {
  at(75);
  stream.printText("0123456789");
  EXPECT_EQ(paper(), "\r\n0123456789");
  EXPECT_EQ(stream.column(), 10);

  freshLine();
  const std::string long85(85, 'L');
  stream.printText(long85);  // no line end first; the wrap breaks it after 80
  EXPECT_EQ(paper(), std::string(80, 'L') + "\r\n" + std::string(5, 'L'));
  EXPECT_EQ(stream.column(), 5);

  // A text ending in column 80 gets the automatic line end; endLine then leaves an empty line.
  freshLine();
  stream.printText(std::string(80, 'E'));
  stream.endLine();
  EXPECT_EQ(paper(), std::string(80, 'E') + "\r\n\r\n");
}

TEST_F(StreamTest, ControlCharactersMoveThePaperNotTheColumn) {
  at(7);
  stream.printText(std::string(42, '\n'));
  EXPECT_EQ(stream.column(), 7);
  stream.endLine();
  EXPECT_EQ(paper(), std::string(42, '\n') + "\r\n");
  EXPECT_EQ(stream.column(), 0);
  stream.printText("\xc4\xc4");  // line characters above 127 are printable
  EXPECT_EQ(stream.column(), 2);
}

TEST_F(StreamTest, NumbersAndMoney) {
  stream.printNumber(7);
  stream.printText("|");
  stream.printNumber(-12);
  stream.printMoney(1234.5f);
  EXPECT_EQ(paper(), " 7 |-12  $1,234.50");
}

TEST_F(StreamTest, ARefusedByteDoesNotCountAndEndsTheOperation) {
  at(10);
  port.failAt = 3;  // the fourth byte from here
  port.failWith = PrinterStatus::outOfPaper;
  try {
    stream.printText("abcdef");
    stream.flush();
    FAIL() << "no error";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.code, 27);
  }
  EXPECT_EQ(port.paper, "abc");
  EXPECT_EQ(stream.column(), 13);
  EXPECT_FALSE(port.jobOpen);  // the job was closed by the failure
  stream.printText("g");
  EXPECT_EQ(paper(), "abcg");
  EXPECT_EQ(stream.column(), 14);

  const std::pair<PrinterStatus, int> codes[] = {
      {PrinterStatus::timeOut, 24}, {PrinterStatus::ioError, 57}, {PrinterStatus::outOfPaper, 27}};
  for (auto [status, code] : codes) {
    port.failAt = port.paper.size();
    port.failWith = status;
    stream.printText("h");
    try {
      stream.flush();
      ADD_FAILURE() << "no error";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.code, code);
    }
  }
}

TEST_F(StreamTest, ABlockEndsBetweenPiecesSoARefusalKeepsTheColumnRight) {
  at(5);
  // Line feeds fill the block almost to its end; the text after them does not fit.
  stream.printText(std::string(PrinterStream::capacity - 2, '\n'));
  stream.printText("abcdef");
  EXPECT_EQ(port.paper.size(), PrinterStream::capacity - 2);  // the block went before the text
  EXPECT_EQ(stream.column(), 11);
  port.failAt = port.paper.size();  // the text's first byte is refused
  port.failWith = PrinterStatus::ioError;
  EXPECT_THROW(stream.flush(), DeviceError);
  EXPECT_EQ(stream.column(), 5);
}

TEST_F(StreamTest, BytesGoToThePortInBlocks) {
  for (int line = 0; line < 100; ++line) {
    stream.tab(10);
    stream.printText("a line of the coupon");
    stream.endLine();
  }
  stream.endJob();
  EXPECT_EQ(port.paper.size(), 100u * 31u);
  EXPECT_LE(port.sends, 1);
  EXPECT_EQ(port.jobsEnded, 1);
}

}  // namespace
}  // namespace kestrano
