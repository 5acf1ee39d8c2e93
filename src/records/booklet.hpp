#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrano {

// The one current booklet: one customer's instalment loan.
struct Booklet {
  std::string customerName;
  std::string account;
  float regularPayment = 0;
  std::int16_t paymentCount = 0;
  std::string startDate;
  std::string finalPayment;
  std::array<float, 5> reservedNumbers{};    // reservedNumber1 to reservedNumber5
  std::array<std::string, 5> reservedTexts;  // reservedText1 to reservedText5
  std::string fileName;                      // not stored in the file

  bool operator==(const Booklet&) const = default;
};

// Empties the six entry fields; the reserved fields and fileName stay.
void clearBooklet(Booklet& booklet);

}  // namespace kestrano
