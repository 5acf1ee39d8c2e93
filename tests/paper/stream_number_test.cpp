/*
 * Prints a spread of doubles through a PrinterStream, each into a fresh CapturePort so that
 * nothing carries over, and compares the captured bytes with what numberText gives for the same
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "paper/printer_stream.hpp"
#include "rules/number_text.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

// The printer's numbers are numberText's with seven digits, whole or not.
TEST(StreamNumbers, ANumberIsPrintedAsItsText) {
  // The values sit on both sides of the seven-digit limit: 9999999 has seven digits, 1e7 has
  // eight.
  const double values[] = {0.0,         -0.0,         1,
                           9,           10,           -1,
                           32767,       -32768,       9999999,
                           -9999999,    1e7,          -1e7,
                           12345678,    0.5,          -2.5,
                           1.25e-3,     123456.75,    1e300,
                           -1e-300,     std::nan(""), std::numeric_limits<double>::infinity(),
                           4294967296.0};
  for (double value : values) {
    test::CapturePort port;
    PrinterStream printer(port);
    printer.printNumber(value);
    printer.flush();
    EXPECT_EQ(port.paper, numberText(value, 7)) << value;
  }
}

}  // namespace
}  // namespace kestrano
