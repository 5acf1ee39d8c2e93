/*
 * Checks how numbers are written as text, how typed lines are read back as numbers or items, and
 * how values are brought into narrower types. The two roundings differ: text rounds a half away
 * from zero, so 2.5 to one digit is 3, while the whole-number conversions go to the even
 * neighbour, so 12.5 becomes 12.
 */
#include "rules/number_text.hpp"

#include <gtest/gtest.h>

#include <cfloat>

#include "rules/answers.hpp"
#include "rules/rounding.hpp"

namespace kestrano {
namespace {

// The digits are the significant ones kept, not the places after the point.
struct NumberCase {
  double value;
  int digits;
  const char* text;
};

TEST(NumberText, LaysOutEveryForm) {
  // The place in front holds a blank or the minus, and a blank follows the number. 1e7 needs eight
  // digits, so it turns to the E form at 7 digits but not at 16. A float laid out with 16 digits
  // shows the error it is held with, as 0.1f does.
  const NumberCase cases[] = {
      {0, 7, " 0 "},
      {0, 16, " 0 "},
      {7, 7, " 7 "},
      {-12, 7, "-12 "},
      {34, 16, " 34 "},
      {1e7, 7, " 1E+7 "},
      {1e7, 16, " 10000000 "},
      {12345678, 7, " 1.234568E+7 "},
      {1234567, 7, " 1234567 "},
      {1234.56, 7, " 1234.56 "},
      {0.5, 7, " .5 "},
      {0.05f, 7, " .05 "},
      {0.05f, 16, " 5.000000074505806E-2 "},
      {0.1f, 16, " .1000000014901161 "},
      {99.99f, 16, " 99.98999786376953 "},
      {125.5, 16, " 125.5 "},
      {-5, 16, "-5 "},
      {9999999.5, 7, " 1E+7 "},       // the carry out of the first digit adds one in front
      {0.00001234, 7, " 1.234E-5 "},  // E = -4, k = 4: 8 digits after the point is more than 7
      {0.0001234, 7, " .0001234 "},
      {123456789012345678.0, 16, " 1.234567890123457E+17 "},
      {-0.000001, 7, "-.000001 "},
      {1e-8, 7, " 1E-8 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(numberText(c.value, c.digits), c.text) << c.value << " / " << c.digits;
}

TEST(NumberText, RoundsOnTheDigitAfterTheLastOneKept) {
  // 0.15 is held as 0.1499999999999999944...: with 16 digits the 17th is 9.
  EXPECT_EQ(numberText(0.15, 16), " .15 ");
  // The exact value of 2.675 (as a double) is just
  // below: 2.67499999999999982236431605997495353221893310546875.
  EXPECT_EQ(numberText(2.675, 3), " 2.67 ");
  EXPECT_EQ(numberText(2.5, 1), " 3 ");  // a 5 rounds up, not to even
  EXPECT_EQ(numberText(-2.5, 1), "-3 ");
}

TEST(NumberText, FileFormDropsTheBlanks) {
  EXPECT_EQ(fileNumberText(0), "0");
  EXPECT_EQ(fileNumberText(-5), "-5");
  EXPECT_EQ(fileNumberText(0.5), ".5");
  // The 16 digits of the float's held value, as in the table above, without the blanks around
  // them.
  EXPECT_EQ(fileNumberText(99.99f), "99.98999786376953");
  EXPECT_EQ(fileNumberText(FLT_MAX), "3.402823466385289E+38");
}

struct ReadingCase {
  const char* line;
  double number;
  const char* item;
};

TEST(AnswerReadings, NumberAndItem) {
  // A number is read as far as it makes sense and the rest is ignored: "2e+" is 2, and "1,250.00"
  // stops at the comma. An item runs to the comma or closing quote and loses the blanks before it,
  // but not those after it.
  const ReadingCase cases[] = {
      {"", 0, ""},
      {"12", 12, "12"},
      {"  12.5xyz", 12.5, "12.5xyz"},
      {"\t\n 46", 46, "46"},
      {"-5", -5, "-5"},
      {"+7", 7, "+7"},
      {"1,250.00", 1, "1"},
      {"$99.99", 0, "$99.99"},
      {"abc", 0, "abc"},
      {".5", 0.5, ".5"},
      {"5.", 5, "5."},
      {".", 0, "."},
      {"1E3", 1000, "1E3"},
      {"1d2", 100, "1d2"},
      {"2e", 2, "2e"},
      {"2e+", 2, "2e+"},
      {"3E-1x", 0.3, "3E-1x"},
      {"40 days", 40, "40 days"},
      {" mybook, other", 0, "mybook"},
      {"\"a,b\" rest", 0, "a,b"},
      {"\"unclosed", 0, "unclosed"},
      {"trailing  ", 0, "trailing  "},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(numberAnswer(c.line), c.number) << c.line;
    EXPECT_EQ(itemAnswer(c.line), c.item) << c.line;
  }
  EXPECT_EQ(singleAnswer("99.99"), 99.99f);
  // Beyond the range of a float the largest finite value is given, not infinity.
  EXPECT_EQ(singleAnswer("1e39"), FLT_MAX);
  EXPECT_EQ(singleAnswer("-1e39"), -FLT_MAX);
}

TEST(Rounding, HalfGoesToTheEvenNeighbour) {
  const std::pair<double, int> cases[] = {{12.5, 12}, {13.5, 14}, {-12.5, -12}, {0.3, 0},
                                          {0.6, 1},   {34.5, 34}, {35.5, 36},   {14.5, 14},
                                          {15.5, 16}, {-0.5, 0}};
  for (auto [value, whole] : cases) EXPECT_EQ(toInt(value), whole) << value;
  // Values out of range stop at the nearest end. -32768.5 needs no such stop: its even neighbour
  // is -32768.
  EXPECT_EQ(toInt16(40000), 32767);
  EXPECT_EQ(toInt16(-1e30), -32768);
  EXPECT_EQ(toInt16(32767.4), 32767);
  EXPECT_EQ(toInt16(-32768.5), -32768);
  EXPECT_EQ(toSingle(1e300), FLT_MAX);
  EXPECT_EQ(toSingle(-1e300), -FLT_MAX);
}

}  // namespace
}  // namespace kestrano
