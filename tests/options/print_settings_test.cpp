/*
 * Checks the print settings as they are built up from two sources: options from the command line
 * first, then environment variables for whatever is still open. The tests follow that order,
 * calling takePrintOption or takePrintFlag before takeEnvironment, and checkDrawnOnlyOptions last,
 * when the destination is settled. A refusal comes back as an optional text, so an empty result
 * means success. The environment is a map shared by the tests, and each test that reads it assigns
 * the whole map first.
 */
#include "options/print_settings.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrano {
namespace {

// The environment the reader sees: a plain function, as getenv is.
std::map<std::string, std::string> fakeEnvironment;

// A name not in the map gives no value, while a name mapped to "" gives an empty string. The two
// cases stay distinct here, so the tests can try both unset and empty variables.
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
  // All three settings are given on the line and also set in the environment, with different
  // values, so each check below shows which source won.
  PrintSettings given;
  ASSERT_FALSE(takePrintOption("--printer", "pdf:from-line", given));
  ASSERT_FALSE(takePrintOption("--payment-code", "code128", given));
  ASSERT_FALSE(takePrintOption("--scan-line", "n3 d", given));
  ASSERT_FALSE(takeEnvironment(given, fakeVariable));
  EXPECT_EQ(given.destination.target, "from-line");
  EXPECT_EQ(given.code, PaymentCodeKind::code128);
  ASSERT_TRUE(given.scanLine);
  EXPECT_EQ(given.scanLine->text, "n3 d");

  // Fresh settings with no options taken: the same environment now fills all three.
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
  // Only plain decimals above zero pass. Digits on one side of the point are enough, so ".5" and
  // "5." are good but "." is not. Signs, blanks, exponents, hexadecimal, units and a decimal comma
  // are refused, as are "inf" and "nan".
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
    // For a refused value this compares with an empty optional, so a refusal must also leave the
    // setting unset.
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

namespace kestrano {
namespace {

TEST(SheetOffsetOption, InchesEachWayFromMinusToPlusHalfOrRefused) {
  struct Case {
    const char* value;
    std::optional<SheetOffset> points;  // none: refused
  };
  // Accepted values come out in points, 72 to the inch: "-.25,+.125" gives -18 and 9. Exactly half
  // an inch is still good, giving 36, while 0.51 is refused. Unlike the time-out, a leading sign
  // is allowed here, but just one, and it needs digits after it.
  const Case cases[] = {
      {"0.05,-0.1", SheetOffset{3.6, -7.2}},
      {"0,0", SheetOffset{0, 0}},
      {"0.5,-0.5", SheetOffset{36, -36}},
      {"-.25,+.125", SheetOffset{-18, 9}},
      {"0.,0", SheetOffset{0, 0}},
      {"0.51,0", std::nullopt},
      {"0,-0.6", std::nullopt},
      {"1,1", std::nullopt},
      {"0.1", std::nullopt},
      {"0.1,", std::nullopt},
      {",0.1", std::nullopt},
      {"0.1,0.1,0.1", std::nullopt},
      {"0.1;0.1", std::nullopt},
      {"0.1, 0.1", std::nullopt},
      {"1e-1,0", std::nullopt},
      {"--0.1,0", std::nullopt},
      {"-,0", std::nullopt},
      {".,0", std::nullopt},
      {"0x1,0", std::nullopt},
      {"nan,0", std::nullopt},
      {"0.1in,0", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto offset = parseSheetOffset(c.value);
    // Both must be present or both absent, or the dereferences below would have nothing to read.
    ASSERT_EQ(offset.has_value(), c.points.has_value());
    if (!offset) continue;
    EXPECT_NEAR(offset->right, c.points->right, 1e-9);
    EXPECT_NEAR(offset->down, c.points->down, 1e-9);
  }
}

TEST(DrawnOnlyOptions, AreRefusedForRawBytesWhereverTheDestinationCameFrom) {
  struct Case {
    const char* option;  // --offset's value, or "cover"
    const char* printer;
    const char* environment;  // KESTRANO_PRINTER
    bool refused;
  };
  // A null printer means no --printer on the line. The pdf: and cups: destinations accept the
  // drawn options; a port, a device, cups-raw: and the default do not. In the last row the device
  // on the line beats pdf:out from the environment, so the cover or offset is judged against the
  // device and refused.
  const Case cases[] = {
      {"0.1,0", "pdf:out", "", false},
      {"cover", "cups:q", "", false},
      {"0.1,0", nullptr, "", true},
      {"cover", "LPT1", "", true},
      {"0.1,0", nullptr, "cups-raw:q", true},
      {"cover", nullptr, "pdf:out", false},
      {"0.1,0", "/dev/usb/lp0", "pdf:out", true},
  };
  for (const Case& c : cases) {
    // A null pointer cannot be added to a string, so a dash stands for a missing printer in the
    // trace.
    SCOPED_TRACE(std::string(c.option) + " " + (c.printer ? c.printer : "-") + " " + c.environment);
    PrintSettings settings;
    if (std::string(c.option) == "cover") {
      ASSERT_TRUE(isPrintFlag("--cover"));
      takePrintFlag("--cover", settings);
    } else {
      ASSERT_EQ(takePrintOption("--offset", c.option, settings), std::nullopt);
    }
    if (c.printer) {
      ASSERT_EQ(takePrintOption("--printer", c.printer, settings), std::nullopt);
    }
    fakeEnvironment = {{"KESTRANO_PRINTER", c.environment}};
    // This has to come before the check, because the environment may still supply the destination
    // that the check judges.
    ASSERT_EQ(takeEnvironment(settings, fakeVariable), std::nullopt);
    const auto refusal = checkDrawnOnlyOptions(settings);
    EXPECT_EQ(refusal.has_value(), c.refused);
    if (refusal) {
      EXPECT_NE(refusal->find(settings.destination.target), std::string::npos) << *refusal;
      // The refusal also has to point to a destination that would work.
      EXPECT_NE(refusal->find("pdf:DIR"), std::string::npos) << *refusal;
    }
  }
  fakeEnvironment.clear();
}

}  // namespace
}  // namespace kestrano
