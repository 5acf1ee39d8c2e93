/*
 * Resets a booklet's entry fields in place: texts become empty, numbers zero.
 */
#include "records/booklet.hpp"

namespace kestrano {

void clearBooklet(Booklet& booklet) {
  booklet.customerName.clear();
  booklet.account.clear();
  booklet.startDate.clear();
  booklet.finalPayment.clear();
  booklet.paymentCount = 0;
  booklet.regularPayment = 0;
}

}  // namespace kestrano
