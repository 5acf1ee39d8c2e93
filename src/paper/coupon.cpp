#include "paper/coupon.hpp"

#include <string_view>

#include "paper/payment_code.hpp"
#include "records/money.hpp"
#include "rules/centring.hpp"
#include "rules/number_text.hpp"

namespace kestrano {

const char* const cuttingLine =
    "_ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _";

namespace {

// One blank and a line end.
void blankLine(PrinterStream& printer) {
  printer.printText(" ");
  printer.endLine();
}

void textAt(PrinterStream& printer, int column, std::string_view text) {
  printer.tab(column);
  printer.printText(text);
}

void centredAt(PrinterStream& printer, int centre, std::string_view text) {
  textAt(printer, centringColumn(centre, static_cast<int>(text.size())), text);
}

// Lays a piece out, or copies the run's recording of it.
template <typename LayOut>
void fixedPiece(PrinterStream& printer, CouponPieces* pieces, CouponPieces::Piece which,
                LayOut&& layOut) {
  if (pieces == nullptr)
    layOut();
  else
    pieces->recorded.print(printer, which, layOut);
}

std::string ruleOf(const SetupRecord& setup, int length) {
  return std::string(static_cast<size_t>(length), static_cast<char>(setup.lineStyleChar));
}

void printLetterhead(PrinterStream& printer, const SetupRecord& setup, PaperKind paperKind) {
  if (paperKind == PaperKind::printedForms) {
    for (int i = 0; i < 4; ++i) blankLine(printer);
    return;
  }
  for (const std::string* line : {&setup.companyName, &setup.companyAddress,
                                  &setup.companyCityStateZip, &setup.companyPhone}) {
    centredAt(printer, 40, *line);
    printer.endLine();
  }
}

void printHeadings(PrinterStream& printer, const SetupRecord& setup) {
  const std::string rule = ruleOf(setup, 75);
  textAt(printer, 5, rule);
  printer.endLine();
  textAt(printer, 17, "NAME");
  textAt(printer, 35, "PAYMENT");
  textAt(printer, 46, "ACCOUNT");
  textAt(printer, 59, "DUE");
  textAt(printer, 70, "PAYMENT");
  printer.endLine();
  textAt(printer, 35, "NUMBER");
  textAt(printer, 46, "NUMBER");
  textAt(printer, 59, "DATE");
  textAt(printer, 70, "DUE $");
  printer.endLine();
  textAt(printer, 5, rule);
  printer.endLine();
}

// The customer's name, the payment number of the count, the account, the due
// date and the amount: the regular payment formatted, the final one as typed.
// Only the payment number and the due date change from coupon to coupon.
void printPaymentLine(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                      const CouponPlace& place, CouponPieces* pieces) {
  if (place.paymentNumber > booklet.paymentCount) return;
  fixedPiece(printer, pieces, CouponPieces::customer, [&] {
    centredAt(printer, 19, booklet.customerName);
    printer.tab(setup.paymentNumberTab);
  });
  printer.printNumber(place.paymentNumber);
  fixedPiece(printer, pieces, CouponPieces::countAndAccount, [&] {
    printer.printText("OF");
    printer.printNumber(booklet.paymentCount);
    textAt(printer, setup.accountTab, booklet.account);
    printer.tab(setup.dueDateTab);
  });
  printer.printText(place.dueDate);
  if (place.paymentNumber < booklet.paymentCount) {
    fixedPiece(printer, pieces, CouponPieces::regularAmount, [&] {
      printer.tab(setup.paymentDueTab);
      printer.printMoney(booklet.regularPayment);
    });
  } else {
    textAt(printer, setup.paymentDueTab + 3, booklet.finalPayment);
  }
  printer.endLine();
}

// "Mail To:" and the company's address beside the disclosure lines, the late
// charge and the amount-enclosed box.
void printMailBlock(PrinterStream& printer, const SetupRecord& setup) {
  const auto& lines = setup.disclosureLines;
  const bool lateCharge = !setup.lateChargeDisclosure.empty();

  textAt(printer, 10, "Mail To:");
  textAt(printer, 50, lines[0]);
  if (lateCharge) textAt(printer, setup.lateChargeTab, setup.lateChargeDisclosure);
  printer.endLine();
  textAt(printer, 50, lines[1]);
  if (lateCharge) textAt(printer, 72, "LATE CHG");
  printer.endLine();
  textAt(printer, 50, lines[2]);
  printer.endLine();

  textAt(printer, setup.addressWindowTab, setup.companyName);
  textAt(printer, 50, lines[3]);
  textAt(printer, 72, "$");
  printer.endLine();
  textAt(printer, setup.addressWindowTab, setup.companyAddress);
  textAt(printer, 50, lines[4]);
  textAt(printer, 72, ruleOf(setup, 8));
  printer.endLine();
  textAt(printer, setup.addressWindowTab, setup.companyCityStateZip);
  textAt(printer, 50, lines[5]);
  textAt(printer, 72, "AMT.ENCL");
  printer.endLine();
}

// Separator lines follow every coupon of a page but the third, and every form but the last.
bool separatorFollows(const CouponPlace& place, bool lastCoupon) {
  if (place.paperKind != PaperKind::standard) return !lastCoupon;
  return place.pagePosition != 3;
}

// Standard paper has the cutting line when the setup asks for it; forms, and
// standard paper without it, two blank lines (and nothing when the setup's
// answer is neither Y nor N).
void printSeparator(PrinterStream& printer, const SetupRecord& setup, PaperKind paperKind) {
  const bool standard = paperKind == PaperKind::standard;
  if (standard && setup.printCutLine == "Y") {
    textAt(printer, 1, cuttingLine);
    printer.endLine();
    blankLine(printer);
  } else if (!standard || setup.printCutLine == "N") {
    blankLine(printer);
    blankLine(printer);
  }
}

}  // namespace

int runLastCoupon(int chosenLast, const Booklet& booklet) {
  return chosenLast > 0 ? chosenLast : booklet.paymentCount;
}

std::string couponCodeText(const Booklet& booklet, const CouponPlace& place) {
  const bool last = place.paymentNumber >= booklet.paymentCount;
  const std::string number = numberText(place.paymentNumber, 7);
  const std::string amount = last ? booklet.finalPayment : moneyText(booklet.regularPayment);
  CouponCodeFields fields{booklet.account, number, amount, place.dueDate};
  if (last) fields.finalPayment = booklet.finalPayment;
  return paymentCodeText(fields);
}

void printCoupon(PrinterStream& printer, const SetupRecord& setup, const Booklet& booklet,
                 const CouponPlace& place, CouponPieces* pieces) {
  if (pieces != nullptr && !pieces->fits(setup, booklet, place)) pieces = nullptr;
  const bool standard = place.paperKind == PaperKind::standard;
  const bool lead = standard ? place.pagePosition == 1 : place.paymentNumber == place.runFirst;
  if (lead) blankLine(printer);
  // The coupon's marks start at its letterhead, so that they lie alike on every coupon.
  if (printer.wantsCouponMarks()) printer.couponStarts(couponCodeText(booklet, place));
  fixedPiece(printer, pieces, CouponPieces::top, [&] {
    printLetterhead(printer, setup, place.paperKind);
    if (standard) blankLine(printer);
    printHeadings(printer, setup);
  });
  printPaymentLine(printer, setup, booklet, place, pieces);
  fixedPiece(printer, pieces, CouponPieces::bottom, [&] {
    blankLine(printer);
    printMailBlock(printer, setup);
    blankLine(printer);
    if (place.returnCopy) {
      textAt(printer, 50, "PLEASE RETURN THIS COPY");
      printer.endLine();
    } else {
      blankLine(printer);
    }
    blankLine(printer);
  });
  printer.couponEnds();
  if (separatorFollows(place, place.paymentNumber == runLastCoupon(place.runLast, booklet))) {
    fixedPiece(printer, pieces, CouponPieces::separator,
               [&] { printSeparator(printer, setup, place.paperKind); });
  }
}

void printPageBreak(PrinterStream& printer) {
  blankLine(printer);
}

void printRunEnd(PrinterStream& printer, PaperKind paperKind, int pagePosition) {
  if (paperKind != PaperKind::standard || pagePosition == 3) {
    blankLine(printer);
    return;
  }
  printer.printText(std::string(pagePosition == 1 ? 42 : 20, '\n'));
  printer.endLine();
}

}  // namespace kestrano
