#include "options/print_settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrano {
namespace {

// The environment the reader sees: a plain function, as getenv is.
std::map<std::string, std::string> fakeEnvironment;

std::optional<std::string> fakeVariable(const char* name) {
  const auto found = fakeEnvironment.find(name);
  if (found == fakeEnvironment.end()) return std::nullopt;
  return found->second;
}

// What the command line gives, the environment never replaces; what it
// leaves out, the environment gives.
TEST(PrintEnvironment, TheCommandLineWinsOverTheEnvironment) {
  fakeEnvironment = {{"KESTRANO_PRINTER", "pdf:from-environment"},
                     {"KESTRANO_PAYMENT_CODE", "qr"},
                     {"KESTRANO_SCAN_LINE", "a12 n3"}};
  PrintSettings given;
  ASSERT_FALSE(takePrintOption("--printer", "pdf:from-line", given));
  ASSERT_FALSE(takePrintOption("--payment-code", "code128", given));
  ASSERT_FALSE(takePrintOption("--scan-line", "n3 d", given));
  ASSERT_FALSE(takeEnvironment(given, fakeVariable));
  EXPECT_EQ(given.destination.target, "from-line");
  EXPECT_EQ(given.code, PaymentCodeKind::code128);
  ASSERT_TRUE(given.scanLine);
  EXPECT_EQ(given.scanLine->text, "n3 d");

  PrintSettings left;
  ASSERT_FALSE(takeEnvironment(left, fakeVariable));
  EXPECT_EQ(left.destination.kind, DestinationKind::pdf);
  EXPECT_EQ(left.destination.target, "from-environment");
  EXPECT_EQ(left.code, PaymentCodeKind::qr);
  ASSERT_TRUE(left.scanLine);
  EXPECT_EQ(left.scanLine->text, "a12 n3");
  fakeEnvironment.clear();
}

TEST(PrintEnvironment, TheCupsTimeOutIsANumberOfSecondsOrIsRefused) {
  struct Case {
    const char* value;
    std::optional<double> seconds;  // none: refused
  };
  const Case cases[] = {
      {"30", 30},
      {"2.5", 2.5},
      {".5", 0.5},
      {"5.", 5},
      {"0.001", 0.001},
      {"86400000", 86400000},
      {"0", std::nullopt},
      {"0.0", std::nullopt},
      {"-3", std::nullopt},
      {"+3", std::nullopt},
      {"abc", std::nullopt},
      {"30s", std::nullopt},
      {" 30", std::nullopt},
      {"30 ", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
      {".", std::nullopt},
      {"1.2.3", std::nullopt},
      {"2,5", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    fakeEnvironment = {{"KESTRANO_CUPS_TIMEOUT", c.value}};
    PrintSettings settings;
    const auto refusal = takeEnvironment(settings, fakeVariable);
    EXPECT_EQ(settings.cupsAnswerSeconds, c.seconds);
    if (c.seconds) {
      EXPECT_FALSE(refusal) << *refusal;
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_EQ(*refusal,
                std::string("KESTRANO_CUPS_TIMEOUT takes a number of seconds greater than 0 (such "
                            "as 30 or 2.5), not '") +
                    c.value + "'");
    }
  }
  // Not set, or set empty: the default.
  for (const auto& environment :
       {std::map<std::string, std::string>{},
        std::map<std::string, std::string>{{"KESTRANO_CUPS_TIMEOUT", ""}}}) {
    fakeEnvironment = environment;
    PrintSettings settings;
    EXPECT_FALSE(takeEnvironment(settings, fakeVariable));
    EXPECT_FALSE(settings.cupsAnswerSeconds);
  }
}

}  // namespace
}  // namespace kestrano
