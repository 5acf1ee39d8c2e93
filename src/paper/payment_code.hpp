#pragma once

// The text of a coupon's payment code, for a payment processor to read back
// from a scanned coupon.
//
// The text is the coupon's fields exactly as the coupon prints them, each
// trimmed of leading and trailing blanks, joined by "|":
//
//   ACCOUNT|PAYMENT NUMBER|AMOUNT|DUE DATE          e.g. A-1001|1|$99.99|01/15/91
//   ACCOUNT|PAYMENT NUMBER|AMOUNT|DUE DATE|FINAL    on the last coupon only
//
// The last coupon always has the fifth field, empty when its final-payment
// text is, so the number of fields tells the last coupon.
//
// Fields are code page 437 bytes. A byte stays as it is when it is printable
// ASCII (32 to 126) other than "%" and "|"; any other byte is written as "%"
// and its two upper-case hexadecimal digits: "%" is %25, "|" is %7C, byte 0
// is %00, byte 130 (e with acute) is %82. The whole text is thus printable
// ASCII, the same for Code 128 and QR, every "|" in it separates fields, and
// a field is undone by replacing each %XX with the byte XX.

#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

// Which code a coupon carries (the option reader names them "code128", "qr" and "none").
enum class PaymentCodeKind { none, code128, qr };

// One coupon's fields as it prints them.
struct CouponCodeFields {
  std::string_view account;
  std::string_view paymentNumber;
  std::string_view amount;
  std::string_view dueDate;
  std::optional<std::string_view> finalPayment = std::nullopt;  // the last coupon only
};

// The payment code's text of a coupon (the rule above).
std::string paymentCodeText(const CouponCodeFields& fields);

// A coupon's fields read back from its payment code's text.
struct CouponFieldTexts {
  std::string account;
  std::string paymentNumber;
  std::string amount;
  std::string dueDate;
  std::optional<std::string> finalPayment;

  CouponCodeFields view() const;
};

// The fields of a payment code's text; nothing for a text not made by the rule.
std::optional<CouponFieldTexts> readPaymentCodeText(std::string_view text);

}  // namespace kestrano
