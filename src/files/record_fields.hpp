#pragma once

// Each record's items in the order its file holds them, written once for the
// reader, the writer and the tests. bookletFields(b, visit) and
// setupFields(s, visit) hand every field to visit(field) (a float, a 16-bit
// whole number or a text) and call visit.lineEnd() where the file's line
// ends. The record is const to be written, not const to be read into.

#include <concepts>
#include <type_traits>

#include "records/booklet.hpp"
#include "records/setup_record.hpp"

namespace kestrano {

template <class Record, class Plain>
concept RecordOf = std::same_as<std::remove_const_t<Record>, Plain>;

template <RecordOf<Booklet> B, class Visit>
void bookletFields(B& b, Visit&& visit) {
  visit(b.customerName);
  visit(b.account);
  visit(b.regularPayment);
  visit(b.paymentCount);
  visit(b.startDate);
  visit.lineEnd();
  for (auto& number : b.reservedNumbers) visit(number);
  visit.lineEnd();
  visit(b.finalPayment);
  for (auto& text : b.reservedTexts) visit(text);
  visit.lineEnd();
}

template <RecordOf<SetupRecord> S, class Visit>
void setupFields(S& s, Visit&& visit) {
  // The colours, the print positions
  visit(s.normalForeground);
  visit(s.normalBackground);
  visit(s.highlightForeground);
  visit(s.highlightBackground);
  visit(s.frameForeground);
  visit(s.frameBackground);
  visit(s.spareNumber1);
  visit(s.paymentNumberTab);
  visit(s.accountTab);
  visit(s.paymentDueTab);
  visit(s.lateChargeTab);
  visit(s.dueDateTab);
  visit(s.spareNumber2);
  visit.lineEnd();
  // The letterhead
  visit(s.companyName);
  visit(s.companyAddress);
  visit(s.companyCityStateZip);
  visit(s.companyPhone);
  visit.lineEnd();
  visit(s.printCutLine);
  visit(s.spareFlag);
  visit.lineEnd();
  for (auto& text : s.spareTexts) visit(text);
  visit(s.lateChargeDisclosure);
  visit.lineEnd();
  for (auto& number : s.spareNumbers) visit(number);
  visit(s.addressWindowTab);
  visit.lineEnd();
  for (auto& line : s.disclosureLines) visit(line);
  visit.lineEnd();
  visit(s.lineStyleChar);
  visit.lineEnd();
}

}  // namespace kestrano
