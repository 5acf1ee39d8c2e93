/*
 * Gathers what a booklet's cover shows: the heading texts once, the schedule row by row. Each call
 * of next moves one kept coupon place forward, has the layouter lay that coupon out and takes the
 * row from its values, so schedule and coupons agree. The running total covers just the rows
 * already handed out.
 */
#include "paper/cover_sheet.hpp"

#include <string_view>

#include "records/due_dates.hpp"
#include "records/money.hpp"
#include "rules/blanks.hpp"

namespace kestrano {
CoverSheet coverSheetOf(const SetupRecord& setup, const Booklet& booklet,
                        const CustomerAddress& address) {
  CoverSheet cover;
  for (const std::string* line : {&setup.companyName, &setup.companyAddress,
                                  &setup.companyCityStateZip, &setup.companyPhone}) {
    if (const std::string_view text = withoutEndBlanks(*line); !text.empty())
      cover.letterhead.emplace_back(text);
  }
  cover.name = std::string(withoutEndBlanks(booklet.customerName));
  cover.account = std::string(withoutEndBlanks(booklet.account));
  cover.payments = booklet.paymentCount;
  if (!address.empty()) cover.mailing = mailingLines(booklet.customerName, address);
  return cover;
}

PaymentSchedule::PaymentSchedule(const SetupRecord& setup, const Booklet& booklet)
    : booklet_(booklet), layouter_(setup, booklet, PaperKind::standard, true) {
  place_.paperKind = PaperKind::standard;
  place_.returnCopy = true;
  place_.runFirst = 1;
  place_.runLast = booklet.paymentCount;
  // Zero means no row handed out yet; next counts up before it lays out.
  place_.paymentNumber = 0;
  place_.dueDate = booklet.startDate;
}

bool PaymentSchedule::next(ScheduleRow& row) {
  if (place_.paymentNumber >= booklet_.paymentCount) return false;
  // The first row keeps the booklet's start date; later ones step on from the date before. The
  // page position cycles 1, 2, 3, 1.
  if (place_.paymentNumber > 0) {
    place_.dueDate = nextDueDate(place_.dueDate);
    place_.pagePosition = place_.pagePosition % 3 + 1;
  }
  ++place_.paymentNumber;
  layouter_.layOut(place_, coupon_);
  const CouponValues& values = coupon_.values;
  row.number = values.number;
  row.dueDate = std::string(values.dueDate);
  row.amount = std::string(withoutEndBlanks(values.amountText));
  row.money = values.amountCents.has_value();
  if (!row.money) {
    // Once emptied, the total stays empty: later money rows find nothing to add to.
    total_.reset();
  } else if (total_) {
    *total_ += std::stoll(std::string(*values.amountCents));
  }
  return true;
}

std::string centsMoneyText(std::int64_t cents) {
  // Adding 100 keeps the leading zero: 123405 cents gives 105, cut to "05", hence "$1,234.05".
  const std::string digits = std::to_string(cents % 100 + 100);
  return "$" + groupThousands(std::to_string(cents / 100)) + "." + digits.substr(1);
}

}  // namespace kestrano
