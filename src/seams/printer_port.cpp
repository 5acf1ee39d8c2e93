/*
 * Builds print job titles and holds the do-nothing defaults for destinations that draw pages.
 */
#include "seams/printer_port.hpp"

#include "rules/cp437.hpp"

namespace kestrano {

std::string jobTitle(const JobTicket& ticket) {
  std::string title = utf8FromCp437(ticket.customerName);
  if (!ticket.account.empty()) title += " (" + utf8FromCp437(ticket.account) + ")";
  return title.empty() ? "KESTRANO booklet" : title;
}

// Defined here because coupon_pages.hpp only forward-declares PortResult; the empty result has
// status taken, so callers see no refusal.
PortResult CouponPages::addCover(const CoverSheet&, PaymentSchedule&) {
  return {};
}

PortResult CouponPages::breakSheet() {
  return {};
}

}  // namespace kestrano
