#include "paper/payment_code.hpp"

#include <array>
#include <utility>

namespace kestrano {

namespace {

constexpr std::array<std::pair<std::string_view, PaymentCodeKind>, 3> kindNames{{
    {"none", PaymentCodeKind::none},
    {"code128", PaymentCodeKind::code128},
    {"qr", PaymentCodeKind::qr},
}};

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

std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool carriedAsIs(unsigned char byte) {
  return byte >= 32 && byte <= 126 && byte != '%' && byte != '|';
}

void appendField(std::string& out, std::string_view field) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : trimBlanks(field)) {
    const auto byte = static_cast<unsigned char>(ch);
    if (carriedAsIs(byte)) {
      out += ch;
    } else {
      out += '%';
      out += hex[byte >> 4];
      out += hex[byte & 0x0F];
    }
  }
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
  return {};
}

std::string paymentCodeText(const CouponCodeFields& fields) {
  std::string text;
  appendField(text, fields.account);
  text += '|';
  appendField(text, fields.paymentNumber);
  text += '|';
  appendField(text, fields.amount);
  text += '|';
  appendField(text, fields.dueDate);
  if (fields.finalPayment) {
    text += '|';
    appendField(text, *fields.finalPayment);
  }
  return text;
}

}  // namespace kestrano
