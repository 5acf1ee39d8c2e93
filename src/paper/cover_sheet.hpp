#pragma once

// A booklet's cover: the lender's letterhead, the customer (and the mailing
// address, when one is known), and the payment schedule, each coupon's row
// as the coupon prints it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "paper/coupon_layout.hpp"
#include "records/booklet.hpp"
#include "records/customer_address.hpp"
#include "records/setup_record.hpp"

namespace kestrano {

struct CoverSheet {
  std::vector<std::string> letterhead;  // the setup's letterhead lines that are not blank
  std::string name;
  std::string account;
  int payments = 0;
  // The lines the envelope's window shows: the name, then the address, in
  // upper case; none when the address is not known.
  std::vector<std::string> mailing;
};

// The cover of a booklet; the address goes into its window when it is not empty.
CoverSheet coverSheetOf(const SetupRecord& setup, const Booklet& booklet,
                        const CustomerAddress& address);

// One coupon's row of the schedule, as its coupon prints it.
struct ScheduleRow {
  int number = 0;
  std::string dueDate;
  std::string amount;  // as printed, without the blanks around it; empty for none
  bool money = false;  // the amount reads as money
};

// The rows of a booklet's schedule one at a time, each laid out as its
// coupon is, and the total of the amounts handed out so far.
class PaymentSchedule {
 public:
  PaymentSchedule(const SetupRecord& setup, const Booklet& booklet);

  // The next coupon's row; false after the last.
  bool next(ScheduleRow& row);
  // The total in cents of the rows so far; nothing once one was not money.
  std::optional<std::int64_t> totalCents() const { return total_; }

 private:
  const Booklet& booklet_;
  CouponLayouter layouter_;
  CouponLayout coupon_;
  CouponPlace place_;
  std::optional<std::int64_t> total_ = 0;
};

// Cents as the cover prints a total: "$1,234.50".
std::string centsMoneyText(std::int64_t cents);

}  // namespace kestrano
