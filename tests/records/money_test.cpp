/*
 * Holds amounts as text against known results: two fixed layouts are checked by tables, and the
 * rounding to cents by a second way of reaching the same digits. That second way works on the full
 * decimal expansion of the amount, and random bit patterns go through both. The tables favour
 * amounts beside a half cent, such as 2.675f, which is held slightly lower and so ends in 67, not
 * 68.
 */
#include "records/money.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace kestrano {
namespace {

TEST(MoneyText, LaysOutAnAmountInThePrintersField) {
  const std::pair<float, const char*> amounts[] = {
      {123.45f, "   $123.45"},     {1234.5f, " $1,234.50"},        {12000.5f, "$12,000.50"},
      {0.5f, "     $0.50"},        {0.0f, "     $0.00"},           {-5.0f, "    -$5.00"},
      {250000.0f, "%$250,000.00"}, {-10000.0f, "%-$10,000.00"},    {2.675f, "     $2.67"},
      {0.125f, "     $0.13"},      {-0.125f, "    -$0.13"},        {999.995f, "   $999.99"},
      {99.99f, "    $99.99"},      {1234567.0f, "%$1,234,567.00"},
  };
  for (auto [amount, text] : amounts) EXPECT_EQ(moneyText(amount), text) << amount;
}

// The amount rounded by its exact decimal expansion, written out in full.
std::string centsByExpansion(float amount) {
  char buf[400];
  // No float needs more than 149 decimals, so 200 print it exactly. Below 1e15 that makes at most
  // 15 + 1 + 200 characters, which fit the buffer.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(amount)),
                                 std::chars_format::fixed, 200);
  std::string exact(buf, res.ptr);
  const size_t point = exact.find('.');
  // 2.67499... gives 2 and 67, joined to 267 cents; the next digit is a 4, so it stays 267.
  long long cents = std::stoll(exact.substr(0, point) + exact.substr(point + 1, 2));
  if (exact[point + 3] >= '5') ++cents;
  // Adding 100 keeps a leading zero: 5 cents make 105, which without its first digit is 05.
  return std::to_string(cents / 100) + "." + std::to_string(100 + cents % 100).substr(1);
}

TEST(RoundToCents, AgreesWithTheExactExpansion) {
  std::mt19937 random(20261220);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 200000; ++i) {
    float amount;
    // Without the sign bit the one upper limit below is enough to bound the amount.
    const std::uint32_t b = bits(random) & 0x7fffffffu;
    std::memcpy(&amount, &b, sizeof amount);
    if (!std::isfinite(amount) || amount >= 1e15f) continue;
    const Cents cents = roundToCents(amount);
    ASSERT_EQ(cents.whole + "." + cents.decimals, centsByExpansion(amount)) << amount;
  }
  for (float amount : {0.005f, 0.015f, 2.675f, 999999.995f, 1e-30f, 123.455f}) {
    const Cents cents = roundToCents(amount);
    EXPECT_EQ(cents.whole + "." + cents.decimals, centsByExpansion(amount)) << amount;
  }
}

TEST(AmountText, LaysOutTheRegularPaymentInItsField) {
  // Here the minus stands next to the digits, after the dollar sign. 99,999.99 fills the nine
  // places; 100,000.00 needs one more and shows a percent sign.
  const std::pair<float, const char*> cases[] = {
      {125.5f, "$   125.50"},
      {1234.5f, "$ 1,234.50"},
      {12345.67f, "$12,345.67"},
      {0, "$     0.00"},
      {-5, "$    -5.00"},
      {99999.99f, "$99,999.99"},
      {100000, "$%100,000.00"},
      {123456.78f, "$%123,456.78"},
      {-12345.67f, "$%-12,345.67"},
      {1234567.88f, "$%%1,234,567.88"},
      {2.675f, "$     2.67"},  // held as 2.67499995...
      {0.5f, "$     0.50"},
      {-0.5f, "$    -0.50"},
      {0.005f, "$     0.00"},  // held as 0.00499999988...
      {0.125f, "$     0.13"},  // an exact half rounds up
      {-0.125f, "$    -0.13"},
      {-0.001f, "$     0.00"},  // rounds to nothing: no sign
      {9999.999f, "$10,000.00"},
      {-1234.5f, "$-1,234.50"},
      {-1234567, "$%%%-1,234,567.00"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(amountText(value), text) << value;
  // The largest single-precision value: twelve widenings, one for each group after the second.
  EXPECT_EQ(amountText(FLT_MAX),
            "$" + std::string(12, '%') + "340,282,346,638,528,859,811,704,183,484,516,925,440.00");
  // The minus takes a place too, hence one percent sign more than above.
  EXPECT_EQ(amountText(-FLT_MAX),
            "$" + std::string(13, '%') + "-340,282,346,638,528,859,811,704,183,484,516,925,440.00");
}

}  // namespace
}  // namespace kestrano
