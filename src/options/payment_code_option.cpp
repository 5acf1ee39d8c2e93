/*
 * Turns option words into payment code kinds and back through one table, so a kind added there is
 * both read and named.
 */
#include "options/payment_code_option.hpp"

#include <array>
#include <utility>

namespace kestrano {
namespace {

constexpr std::array<std::pair<std::string_view, PaymentCodeKind>, 3> kindNames{{
    {"none", PaymentCodeKind::none},
    {"code128", PaymentCodeKind::code128},
    {"qr", PaymentCodeKind::qr},
}};

// Changes A to Z alone, whatever the locale, and leaves other bytes as they are.
char lowerAscii(char ch) {
  return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<PaymentCodeKind> parsePaymentCodeKind(std::string_view option) {
  for (const auto& [name, kind] : kindNames) {
    if (sameIgnoringCase(option, name)) return kind;
  }
  return std::nullopt;
}

std::string_view paymentCodeKindName(PaymentCodeKind kind) {
  for (const auto& [name, named] : kindNames) {
    if (named == kind) return name;
  }
  // Reached when the table has no entry for the kind.
  return {};
}

}  // namespace kestrano
