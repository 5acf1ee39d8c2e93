#include "files/booklet_file.hpp"

namespace kestrano {

void writeBookletFile(ItemWriter& out, const Booklet& b) {
  out.text(b.customerName);
  out.text(b.account);
  out.number(b.regularPayment);
  out.number(b.paymentCount);
  out.text(b.startDate);
  out.endLine();
  for (float number : b.reservedNumbers) out.number(number);
  out.endLine();
  out.text(b.finalPayment);
  for (const auto& text : b.reservedTexts) out.text(text);
  out.endLine();
}

void readBookletFile(ItemReader& in, Booklet& b) {
  b.customerName = in.readText();
  b.account = in.readText();
  b.regularPayment = in.readSingle();
  b.paymentCount = in.readInt16();
  b.startDate = in.readText();
  for (auto& number : b.reservedNumbers) number = in.readSingle();
  b.finalPayment = in.readText();
  for (auto& text : b.reservedTexts) text = in.readText();
}

}  // namespace kestrano
