#pragma once

// The --payment-code option's words: "code128", "qr" or "none", in any letter case.

#include <optional>
#include <string_view>

#include "paper/payment_code.hpp"

namespace kestrano {

// The kind named by an option text; nothing for other texts.
std::optional<PaymentCodeKind> parsePaymentCodeKind(std::string_view option);

// The option text of a kind.
std::string_view paymentCodeKindName(PaymentCodeKind kind);

}  // namespace kestrano
