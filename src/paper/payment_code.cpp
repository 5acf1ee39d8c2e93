/*
 * Writes a coupon's fields as one line of printable text and reads such a text back. Escaping the
 * separator and the percent sign inside fields lets the reader split at each bar without looking
 * further. Blanks trimmed in writing do not come back.
 */
#include "paper/payment_code.hpp"

#include <charconv>
#include <vector>

#include "rules/blanks.hpp"

namespace kestrano {

namespace {

bool carriedAsIs(unsigned char byte) {
  return byte >= 32 && byte <= 126 && byte != '%' && byte != '|';
}

void appendField(std::string& out, std::string_view field) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (const char ch : withoutEndBlanks(field)) {
    // Unsigned, since a negative char would index before the start of the hex table: byte 225
    // gives 14 and 1, so "%E1".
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

std::string paymentCodeText(const CouponCodeFields& fields) {
  std::string text;
  appendField(text, fields.account);
  text += '|';
  appendField(text, fields.paymentNumber);
  text += '|';
  appendField(text, fields.amount);
  text += '|';
  appendField(text, fields.dueDate);
  // Tests presence, not content: an empty final payment still adds its separator.
  if (fields.finalPayment) {
    text += '|';
    appendField(text, *fields.finalPayment);
  }
  return text;
}

// The views point into this object's strings, so it must outlive them unchanged.
CouponCodeFields CouponFieldTexts::view() const {
  CouponCodeFields fields{account, paymentNumber, amount, dueDate};
  if (finalPayment) fields.finalPayment = *finalPayment;
  return fields;
}

std::optional<CouponFieldTexts> readPaymentCodeText(std::string_view text) {
  std::vector<std::string> fields(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '|') {
      fields.emplace_back();
    } else if (ch == '%') {
      unsigned value = 0;
      // Both digits must be there before the pointers below are formed: "A%4" ends here.
      if (i + 2 >= text.size()) return std::nullopt;
      const auto [end, error] =
          std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
      // Parsing stops at the first character that is no hex digit, so "%4G" ends one short and is
      // refused.
      if (error != std::errc() || end != text.data() + i + 3) return std::nullopt;
      fields.back() += static_cast<char>(value);
      i += 2;
    } else {
      fields.back() += ch;
    }
  }
  if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
  CouponFieldTexts read{fields[0], fields[1], fields[2], fields[3], std::nullopt};
  if (fields.size() == 5) read.finalPayment = fields[4];
  return read;
}

}  // namespace kestrano
