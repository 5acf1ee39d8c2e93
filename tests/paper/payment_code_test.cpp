/*
 * Checks how a coupon's payment fields become one text joined by bars, and how option texts turn
 * into a kind of payment code. Fixed cases pin down trimming, escaping and the final payment; a
 * second test feeds in fields from the number and money routines, and a third goes through the
 * byte values outside printable ASCII. The kinds are parsed from text and then taken back through
 * their names.
 */
#include "paper/payment_code.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <string>

#include "options/payment_code_option.hpp"
#include "records/money.hpp"
#include "rules/number_text.hpp"

namespace kestrano {
namespace {

struct TextCase {
  // Leaving out the fifth field differs from giving it empty: without it the text ends after the
  // due date, with "" a closing bar follows.
  CouponCodeFields fields;
  const char* text;
};

TEST(PaymentCode, JoinsTheTrimmedFieldsAndTheLastCouponsFinalText) {
  using namespace std::string_view_literals;
  const TextCase cases[] = {
      {{"A-1001", "1", "$99.99", "01/15/91"}, "A-1001|1|$99.99|01/15/91"},
      {{"  A-1001   ", " 12 ", "  $1,234.56", "12/15/91 "}, "A-1001|12|$1,234.56|12/15/91"},
      {{"A 10 01", "3", "$5.00", "03/01/92"}, "A 10 01|3|$5.00|03/01/92"},  // blanks inside stay
      {{"", "   ", "$0.00", ""}, "||$0.00|"},
      {{"A-1001", "12", "$1,234.56", "12/15/91", "130.25"}, "A-1001|12|$1,234.56|12/15/91|130.25"},
      {{"A-1001", "12", "$1,234.56", "12/15/91", "  130.25  "},
       "A-1001|12|$1,234.56|12/15/91|130.25"},
      {{"A-1001", "12", "$1,234.56", "12/15/91", ""}, "A-1001|12|$1,234.56|12/15/91|"},
      {{"A|1", "1", "$1.00", "01/01/91", "PAID|IN FULL"}, "A%7C1|1|$1.00|01/01/91|PAID%7CIN FULL"},
      {{"100%", "%25", "$1.00", "01/01/91"}, "100%25|%2525|$1.00|01/01/91"},
      {{"Jos\x82", "1", "$1.00", "01/01/91", "\2345"},
       "Jos%82|1|$1.00|01/01/91|%9C5"},  // \234 is 9C
      {{"A\tB\x7f", "1", "\xff", "\00101/01/91"}, "A%09B%7F|1|%FF|%0101/01/91"},
      {{"\0A"sv, "1", "$1.00", "01/01/91"}, "%00A|1|$1.00|01/01/91"},
  };
  for (const auto& c : cases) EXPECT_EQ(paymentCodeText(c.fields), c.text) << c.text;
}

// The fields as the coupon's printer routines lay them out.
TEST(PaymentCode, TakesTheFieldsAsThePrinterLaysThemOut) {
  const std::string number = numberText(7, 7);
  const std::string amount = moneyText(1234.56f);
  // These two make sure the routines really pad their texts; unpadded, the comparison below would
  // pass without any trimming.
  ASSERT_NE(number, "7");
  ASSERT_NE(amount, "$1,234.56");
  EXPECT_EQ(paymentCodeText({"A-1001", number, amount, "07/15/91"}), "A-1001|7|$1,234.56|07/15/91");
}

// Every byte outside printable ASCII comes out as "%" and two upper-case hex
// digits that give the byte back; nothing else in the text changes.
TEST(PaymentCode, WritesEveryByteOutsidePrintableAsciiInHex) {
  for (int byte = 0; byte < 256; ++byte) {
    // The printable bytes that are escaped too, "%" and the bar, have their cases in the table
    // above.
    if (byte >= 32 && byte <= 126) continue;
    // The x and y keep the byte off the ends of the field, where trimming could reach it.
    const std::string field = std::string("x") + static_cast<char>(byte) + "y";
    const std::string text = paymentCodeText({field, "1", "$1.00", "01/01/91"});
    ASSERT_EQ(text.size(), std::string("x%00y|1|$1.00|01/01/91").size()) << byte;
    EXPECT_EQ(text.substr(0, 2), "x%") << byte;
    EXPECT_EQ(text.substr(4), "y|1|$1.00|01/01/91") << byte;
    const std::string digits = text.substr(2, 2);
    // No byte equals -1, so digits that can't be parsed, which leave the value untouched, fail the
    // comparison.
    int value = -1;
    std::from_chars(digits.data(), digits.data() + 2, value, 16);
    EXPECT_EQ(value, byte) << digits;
    // from_chars takes hex digits of either case, so upper case needs its own check.
    for (char ch : digits) EXPECT_FALSE(ch >= 'a' && ch <= 'f') << digits;
  }
}

TEST(PaymentCode, KindsFromTheirOptionTexts) {
  const std::pair<const char*, std::optional<PaymentCodeKind>> cases[] = {
      {"code128", PaymentCodeKind::code128},
      {"qr", PaymentCodeKind::qr},
      {"none", PaymentCodeKind::none},
      {"QR", PaymentCodeKind::qr},
      {"Code128", PaymentCodeKind::code128},
      {"code-128", std::nullopt},
      {"", std::nullopt},
      {"qrcode", std::nullopt},
      {" qr", std::nullopt}};
  for (const auto& [option, kind] : cases) EXPECT_EQ(parsePaymentCodeKind(option), kind) << option;
  for (auto kind : {PaymentCodeKind::none, PaymentCodeKind::code128, PaymentCodeKind::qr}) {
    EXPECT_EQ(parsePaymentCodeKind(paymentCodeKindName(kind)), kind);
  }
}

}  // namespace
}  // namespace kestrano
