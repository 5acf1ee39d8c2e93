#include "files/setup_format.hpp"

namespace kestrano {

void readSetupFile(ItemReader& in, SetupRecord& s) {
  s.normalForeground = in.readSingle();
  s.normalBackground = in.readSingle();
  s.highlightForeground = in.readSingle();
  s.highlightBackground = in.readSingle();
  s.frameForeground = in.readSingle();
  s.frameBackground = in.readSingle();
  s.spareNumber1 = in.readSingle();
  s.paymentNumberTab = in.readInt16();
  s.accountTab = in.readInt16();
  s.paymentDueTab = in.readInt16();
  s.lateChargeTab = in.readInt16();
  s.dueDateTab = in.readInt16();
  s.spareNumber2 = in.readSingle();
  s.companyName = in.readText();
  s.companyAddress = in.readText();
  s.companyCityStateZip = in.readText();
  s.companyPhone = in.readText();
  s.printCutLine = in.readText();
  s.spareFlag = in.readText();
  for (auto& text : s.spareTexts) text = in.readText();
  s.lateChargeDisclosure = in.readText();
  for (auto& number : s.spareNumbers) number = in.readSingle();
  s.addressWindowTab = in.readInt16();
  for (auto& line : s.disclosureLines) line = in.readText();
  s.lineStyleChar = in.readInt16();
}

void writeSetupFile(ItemWriter& out, const SetupRecord& s) {
  for (double value : {s.normalForeground, s.normalBackground, s.highlightForeground,
                       s.highlightBackground, s.frameForeground, s.frameBackground, s.spareNumber1}) {
    out.number(value);
  }
  for (std::int16_t tab : {s.paymentNumberTab, s.accountTab, s.paymentDueTab, s.lateChargeTab, s.dueDateTab}) {
    out.number(tab);
  }
  out.number(s.spareNumber2);
  out.endLine();
  for (const auto* text : {&s.companyName, &s.companyAddress, &s.companyCityStateZip, &s.companyPhone}) {
    out.text(*text);
  }
  out.endLine();
  out.text(s.printCutLine);
  out.text(s.spareFlag);
  out.endLine();
  for (const auto& text : s.spareTexts) out.text(text);
  out.text(s.lateChargeDisclosure);
  out.endLine();
  for (float number : s.spareNumbers) out.number(number);
  out.number(s.addressWindowTab);
  out.endLine();
  for (const auto& line : s.disclosureLines) out.text(line);
  out.endLine();
  out.number(s.lineStyleChar);
  out.endLine();
}

}  // namespace kestrano
