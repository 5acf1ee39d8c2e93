#include "pages/scan_line.hpp"

#include <gtest/gtest.h>

#include "options/scan_line_option.hpp"

namespace kestrano {
namespace {

// Published numbers that pass the Luhn check, each with its last digit
// taken off: the digit computed must be the one taken off.
TEST(ScanLine, TheCheckDigitOfPublishedLuhnNumbers) {
  const char* const valid[] = {
      "79927398713",       // the usual worked example: the sum is 67
      "17893729974",       // a second worked example of the rule
      "4111111111111111",  // card numbers published for testing payments
      "4012888888881881",
      "378282246310005",
      "5555555555554444",
      "490154203237518",  // an IMEI, whose last digit is a Luhn digit
      "00",
      "18",  // 8 doubled is 16, whose digits sum to 7
  };
  for (const std::string number : valid) {
    SCOPED_TRACE(number);
    const std::string body = number.substr(0, number.size() - 1);
    EXPECT_EQ(luhnCheckDigit(body), number.back() - '0');
    // Any other last digit is caught.
    EXPECT_NE(luhnCheckDigit(body), (number.back() - '0' + 1) % 10);
  }
  // Blanks and other characters between the digits are not counted.
  EXPECT_EQ(luhnCheckDigit("7992 7398-71"), 3);
}

ScanLineTemplate templateOf(std::string_view text) {
  TemplateReading reading = readScanLineTemplate(text);
  EXPECT_TRUE(reading.scanLine) << text << ": " << reading.refusal;
  return reading.scanLine.value_or(ScanLineTemplate{});
}

// A coupon's values as a test gives them: the amount's cents are those of its
// text (a "%" the printer puts before an amount too wide for its field aside).
struct TestCoupon {
  const char* account;
  int number;
  const char* amount;
  const char* dueDate;
  bool last = false;

  // The values, the cents' digits kept in `cents`.
  CouponValues values(std::string& cents) const {
    CouponValues v;
    v.account = account;
    v.number = number;
    v.amountText = amount;
    v.dueDate = dueDate;
    v.last = last;
    if (last) v.finalPayment = amount;
    std::string_view text = amount;
    while (!text.empty() && text.front() == '%') text.remove_prefix(1);
    if (const auto digits = centsOfMoneyText(text)) {
      cents = *digits;
      v.amountCents = cents;
    }
    return v;
  }
};

TEST(ScanLine, TheWorkedExample) {
  const ScanLineTemplate t = templateOf("a12 n3 d m9 c");
  EXPECT_EQ(t.length(), 12 + 1 + 3 + 1 + 6 + 1 + 9 + 1 + 1);
  const TestCoupon coupon{"7700-1234", 1, "$212.40", "03/09/98"};
  std::string cents;
  const ScanLineMaking made = makeScanLine(t, coupon.values(cents));
  EXPECT_EQ(made.refusal, "");
  // The digits 000077001234 001 030998 000021240 sum to 71 by the Luhn rule.
  EXPECT_EQ(made.line, "000077001234 001 030998 000021240 9");
}

TEST(ScanLine, EachFieldsValue) {
  struct Case {
    const char* scanLine;
    TestCoupon coupon;
    const char* line;
  };
  const Case cases[] = {
      {"a6", {"A-10 01", 1, "$1.00", "01/15/91"}, "001001"},
      {"n4", {"X", 37, "$1.00", "01/15/91"}, "0037"},
      {"d", {"X", 1, "$1.00", "1/5/27"}, "010527"},
      {"d", {"X", 1, "$1.00", "12-31-99"}, "123199"},
      {"m8", {"X", 1, "$1,234.50", "01/15/91"}, "00123450"},
      {"m5", {"X", 1, "$0.07", "01/15/91"}, "00007"},
      // An amount too wide for the printer's field still has its cents.
      {"m12", {"X", 1, "%$123,456.78", "01/15/91"}, "000012345678"},
      // The last coupon's final payment, as typed; zeros when it is no amount.
      {"m6", {"X", 12, "130.25", "01/15/91", true}, "013025"},
      {"m6", {"X", 12, "150", "01/15/91", true}, "015000"},
      {"m6", {"X", 12, "", "01/15/91", true}, "000000"},
      {"m6", {"X", 12, "SEE LETTER", "01/15/91", true}, "000000"},
      // Characters copied as they stand, and a check digit over what comes before it only.
      // 07: 7 doubled is 14, 1 + 4 = 5, so 5; then 075: 5 doubled is 10, 1 + 7 = 8, so 2.
      {"<n2>-c/c", {"X", 7, "$1.00", "01/15/91"}, "<07>-5/2"},
      {"n1c n1c", {"X", 7, "$1.00", "01/15/91"}, "75 75"},
      {"A3N2", {"9", 3, "$1.00", "01/15/91"}, "00903"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanLine);
    std::string cents;
    const ScanLineMaking made = makeScanLine(templateOf(c.scanLine), c.coupon.values(cents));
    EXPECT_EQ(made.refusal, "");
    EXPECT_EQ(made.line, c.line);
  }
}

TEST(ScanLine, AValueThatDoesNotFitItsFieldIsRefusedNamingTheField) {
  struct Case {
    const char* scanLine;
    TestCoupon coupon;
    const char* refusal;
  };
  const Case cases[] = {
      {"n3 a12",
       {"7700-1234-56789", 1, "$1.00", "01/15/91"},
       "the scan line's field a12 cannot hold the account '7700-1234-56789' (13 digits)"},
      {"n2",
       {"X", 100, "$1.00", "01/15/91"},
       "the scan line's field n2 cannot hold the coupon number '100'"},
      {"d",
       {"X", 1, "$1.00", "01/15/2027"},
       "the scan line's field d cannot hold the due date '01/15/2027' (not MM/DD/YY)"},
      {"d",
       {"X", 1, "$1.00", "JAN 15"},
       "the scan line's field d cannot hold the due date 'JAN 15' (not MM/DD/YY)"},
      {"m4",
       {"X", 1, "$123.45", "01/15/91"},
       "the scan line's field m4 cannot hold the amount '$123.45' (5 digits of cents)"},
      {"m9",
       {"X", 1, "%$12,345,678.00", "01/15/91"},
       "the scan line's field m9 cannot hold the amount '%$12,345,678.00' (10 digits of cents)"},
      {"m4", {"X", 2, "99.999", "01/15/91", true}, nullptr},  // no amount: zeros
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scanLine);
    std::string cents;
    const ScanLineMaking made = makeScanLine(templateOf(c.scanLine), c.coupon.values(cents));
    if (c.refusal == nullptr) {
      EXPECT_EQ(made.line, "0000");
      continue;
    }
    EXPECT_EQ(made.refusal, c.refusal);
    EXPECT_EQ(made.line, "");
  }
}

TEST(ScanLine, TemplatesThatAreRefused) {
  struct Case {
    const char* text;
    const char* refusal;
  };
  const Case cases[] = {
      {"a12 x3", "unknown field 'x' (the fields are aN, nN, d, mN and c)"},
      {"a", "field 'a' needs a width of 1 to 40, as in a9"},
      {"n0", "field 'n0' needs a width of 1 to 40, as in n9"},
      {"m41", "field 'm41' needs a width of 1 to 40, as in m9"},
      {"a123", "field 'a123' needs a width of 1 to 40, as in a9"},
      {"d2", "field 'd' takes no width: put a blank between it and the digit after it"},
      {"a5*",
       "'*' is not a field nor a character a scan line prints (digits, blank and - . / + < >)"},
      {"", "the scan line's template is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TemplateReading reading = readScanLineTemplate(c.text);
    EXPECT_FALSE(reading.scanLine);
    EXPECT_EQ(reading.refusal, c.refusal);
  }
}

}  // namespace
}  // namespace kestrano
