#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kestrano {

// Every setting of the program, in the order of the setup file.
struct SetupRecord {
  float normalForeground = 7;
  float normalBackground = 0;
  float highlightForeground = 15;
  float highlightBackground = 0;
  float frameForeground = 15;
  float frameBackground = 0;
  float spareNumber1 = 0;
  std::int16_t paymentNumberTab = 0;
  std::int16_t accountTab = 0;
  std::int16_t paymentDueTab = 0;
  std::int16_t lateChargeTab = 0;
  std::int16_t dueDateTab = 0;
  float spareNumber2 = 0;
  std::string companyName;
  std::string companyAddress;
  std::string companyCityStateZip;
  std::string companyPhone;
  std::string printCutLine;
  std::string spareFlag;
  std::array<std::string, 5> spareTexts;  // spareText1 to spareText5
  std::string lateChargeDisclosure;
  std::array<float, 5> spareNumbers{};  // spareNumber3 to spareNumber7
  std::int16_t addressWindowTab = 0;
  std::array<std::string, 6> disclosureLines;
  std::int16_t lineStyleChar = 196;

  bool operator==(const SetupRecord&) const = default;
};

}  // namespace kestrano
