#pragma once

// The booklet the tests and the benchmarks print, save and load.

#include <string>

#include "records/booklet.hpp"

namespace kestrano::test {

// "SAMPLE CUSTOMER", account "A-1001", 99.99 a month from 01/15/91, final 130.25.
inline Booklet sampleBooklet(int paymentCount = 12) {
  Booklet b;
  b.customerName = "SAMPLE CUSTOMER";
  b.account = "A-1001";
  b.regularPayment = 99.99f;
  b.paymentCount = static_cast<std::int16_t>(paymentCount);
  b.startDate = "01/15/91";
  b.finalPayment = "130.25";
  return b;
}

// The file the twelve-payment sample booklet is saved as.
inline const std::string sampleFile =
    "\"SAMPLE CUSTOMER\",\"A-1001\",99.98999786376953,12,\"01/15/91\"\r\n"
    "0,0,0,0,0\r\n"
    "\"130.25\",\"\",\"\",\"\",\"\",\"\"\r\n";

}  // namespace kestrano::test
