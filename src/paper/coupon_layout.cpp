#include "paper/coupon_layout.hpp"

#include "paper/line_layout.hpp"
#include "paper/payment_code.hpp"
#include "records/money.hpp"
#include "rules/centring.hpp"
#include "rules/number_text.hpp"

namespace kestrano {

std::string_view PrinterLines::line(int index) const {
  const size_t at = static_cast<size_t>(index);
  const size_t from = at == 0 ? 0 : ends_[at - 1];
  return std::string_view(bytes_).substr(from, ends_[at] - from);
}

bool PrinterLines::isBlank(int index) const {
  for (const char ch : line(index)) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte != ' ' && byte != 0 && byte != 255) return false;
  }
  return true;
}

void PrinterLines::clear() {
  bytes_.clear();
  ends_.clear();
}

void PrinterLines::append(const std::uint8_t* bytes, size_t count) {
  bytes_.append(reinterpret_cast<const char*>(bytes), count);
}

void PrinterLines::lineEnd() {
  ends_.push_back(static_cast<std::uint32_t>(bytes_.size()));
}

void PrinterLines::appendLine(std::string_view bytes) {
  bytes_.append(bytes);
  lineEnd();
}

std::optional<CouponField> CouponLayout::pushedField() const {
  if (paymentLines <= 1) return std::nullopt;
  // The first field that begins on a later line than the payment line's first.
  for (const CouponField f : {CouponField::paymentNumber, CouponField::paymentCount,
                              CouponField::account, CouponField::dueDate, CouponField::amount}) {
    if (field(f).line > paymentLine) return f;
  }
  return CouponField::name;  // the name itself ran past the line
}

std::optional<CouponField> CouponLayout::pushingField() const {
  if (paymentLines <= 1) return std::nullopt;
  // The field pushed: one at the line's start did not fit what was left of
  // the line, and is to blame itself; one at its tab's column was moved there
  // by a tab to a column already passed, by the field before it.
  CouponField before = CouponField::name;
  for (const CouponField f : {CouponField::paymentNumber, CouponField::paymentCount,
                              CouponField::account, CouponField::dueDate, CouponField::amount}) {
    if (field(f).line > paymentLine) return field(f).column == 0 ? f : before;
    before = f;
  }
  return CouponField::amount;  // every field on the first line: the last one reached column 80
}

std::string couponCodeText(const CouponValues& values) {
  const std::string number = numberText(values.number, 7);
  CouponCodeFields fields{values.account, number, values.amountText, values.dueDate};
  if (values.last) fields.finalPayment = values.finalPayment;
  return paymentCodeText(fields);
}

std::string_view couponFieldName(CouponField field) {
  switch (field) {
    case CouponField::name: return "the name";
    case CouponField::paymentNumber: return "the payment number";
    case CouponField::paymentCount: return "the number of payments";
    case CouponField::account: return "the account";
    case CouponField::dueDate: return "the due date";
    case CouponField::amount: return "the amount";
  }
  return "a field";
}

namespace {

using Lines = LineLayout<PrinterLines>;

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// One blank and a line end.
void blankLine(Lines& out) {
  out.text(" ");
  out.endLine();
}

void textAt(Lines& out, int column, std::string_view text) {
  out.tab(column);
  out.text(text);
}

void centredAt(Lines& out, int centre, std::string_view text) {
  textAt(out, centringColumn(centre, static_cast<int>(text.size())), text);
}

std::string ruleOf(const SetupRecord& setup, int length) {
  return std::string(static_cast<size_t>(length), static_cast<char>(setup.lineStyleChar));
}

void layOutLetterhead(Lines& out, const SetupRecord& setup, PaperKind paperKind) {
  if (paperKind == PaperKind::printedForms) {
    for (int i = 0; i < 4; ++i) blankLine(out);
    return;
  }
  for (const std::string* line : {&setup.companyName, &setup.companyAddress,
                                  &setup.companyCityStateZip, &setup.companyPhone}) {
    centredAt(out, 40, *line);
    out.endLine();
  }
}

void layOutHeadings(Lines& out, const SetupRecord& setup) {
  const std::string rule = ruleOf(setup, 75);
  textAt(out, 5, rule);
  out.endLine();
  textAt(out, 17, "NAME");
  textAt(out, 35, "PAYMENT");
  textAt(out, 46, "ACCOUNT");
  textAt(out, 59, "DUE");
  textAt(out, 70, "PAYMENT");
  out.endLine();
  textAt(out, 35, "NUMBER");
  textAt(out, 46, "NUMBER");
  textAt(out, 59, "DATE");
  textAt(out, 70, "DUE $");
  out.endLine();
  textAt(out, 5, rule);
  out.endLine();
}

// "Mail To:" and the company's address beside the disclosure lines, the late
// charge and the amount-enclosed box.
void layOutMailBlock(Lines& out, const SetupRecord& setup) {
  const auto& lines = setup.disclosureLines;
  const bool lateCharge = !setup.lateChargeDisclosure.empty();

  textAt(out, 10, "Mail To:");
  textAt(out, 50, lines[0]);
  if (lateCharge) textAt(out, setup.lateChargeTab, setup.lateChargeDisclosure);
  out.endLine();
  textAt(out, 50, lines[1]);
  if (lateCharge) textAt(out, 72, "LATE CHG");
  out.endLine();
  textAt(out, 50, lines[2]);
  out.endLine();

  textAt(out, setup.addressWindowTab, setup.companyName);
  textAt(out, 50, lines[3]);
  textAt(out, 72, "$");
  out.endLine();
  textAt(out, setup.addressWindowTab, setup.companyAddress);
  textAt(out, 50, lines[4]);
  textAt(out, 72, ruleOf(setup, 8));
  out.endLine();
  textAt(out, setup.addressWindowTab, setup.companyCityStateZip);
  textAt(out, 50, lines[5]);
  textAt(out, 72, "AMT.ENCL");
  out.endLine();
}

// Standard paper has the cutting line when the setup asks for it; forms, and
// standard paper without it, two blank lines (and nothing when the setup's
// answer is neither Y nor N). The cutting line's place, or -1.
int layOutSeparator(Lines& out, const SetupRecord& setup, PaperKind paperKind) {
  const bool standard = paperKind == PaperKind::standard;
  if (standard && setup.printCutLine == "Y") {
    textAt(out, 1, cuttingLine);
    out.endLine();
    blankLine(out);
    return 0;
  }
  if (!standard || setup.printCutLine == "N") {
    blankLine(out);
    blankLine(out);
  }
  return -1;
}

// Separator lines follow every coupon of a page but the third, and every form but the last.
bool separatorFollows(const CouponPlace& place, bool lastCoupon) {
  if (place.paperKind != PaperKind::standard) return !lastCoupon;
  return place.pagePosition != 3;
}

}  // namespace

std::optional<std::string> centsOfMoneyText(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  std::string whole, decimals;
  bool point = false;
  for (const char ch : text) {
    if (isDigit(ch))
      (point ? decimals : whole) += ch;
    else if (ch == ',' && !point && !whole.empty())
      continue;
    else if (ch == '.' && !point)
      point = true;
    else
      return std::nullopt;
  }
  if (whole.empty() && decimals.empty()) return std::nullopt;
  if (decimals.size() > 2) return std::nullopt;
  decimals.resize(2, '0');
  std::string cents = whole + decimals;
  const size_t lead = cents.find_first_not_of('0');
  return lead == std::string::npos ? "0" : cents.substr(lead);
}

CouponLayouter::CouponLayouter(const SetupRecord& setup, const Booklet& booklet, PaperKind paper,
                               bool returnCopy)
    : setup_(setup), booklet_(booklet) {
  const bool standard = paper == PaperKind::standard;
  Lines top(top_);
  layOutLetterhead(top, setup, paper);
  if (standard) blankLine(top);
  layOutHeadings(top, setup);

  Lines bottom(bottom_);
  blankLine(bottom);
  layOutMailBlock(bottom, setup);
  blankLine(bottom);
  if (returnCopy) {
    textAt(bottom, 50, "PLEASE RETURN THIS COPY");
    bottom.endLine();
  } else {
    blankLine(bottom);
  }
  blankLine(bottom);

  Lines separator(separator_);
  cuttingLine_ = layOutSeparator(separator, setup, paper);

  regularAmount_ = moneyText(booklet.regularPayment);
  countText_ = numberText(booklet.paymentCount, 7);
  const Cents cents = roundToCents(booklet.regularPayment);
  if (!cents.negative) {
    std::string digits = cents.whole + cents.decimals;
    const size_t lead = digits.find_first_not_of('0');
    regularCents_ = lead == std::string::npos ? "0" : digits.substr(lead);
  }
  finalCents_ = centsOfMoneyText(booklet.finalPayment);
}

// The customer's name, the payment number of the count, the account, the due
// date and the amount: the regular payment formatted, the final one as typed.
// Only the payment number and the due date change from coupon to coupon, and
// the amount on the last.
void CouponLayouter::layOut(const CouponPlace& place, CouponLayout& layout) {
  const bool standard = place.paperKind == PaperKind::standard;
  layout.place = place;
  layout.leadBlank = standard ? place.pagePosition == 1 : place.paymentNumber == place.runFirst;
  layout.lines = top_;
  layout.fields.fill(CellSpan{});
  layout.paymentLine = top_.count();
  layout.paymentLines = 0;

  const bool last = place.paymentNumber >= booklet_.paymentCount;
  CouponValues& v = layout.values;
  v.name = booklet_.customerName;
  v.account = booklet_.account;
  v.number = place.paymentNumber;
  v.count = booklet_.paymentCount;
  v.dueDate = layout.place.dueDate;
  v.last = last;
  v.finalPayment = booklet_.finalPayment;
  v.amountText = last ? std::string_view(booklet_.finalPayment) : std::string_view(regularAmount_);
  const std::optional<std::string>& cents = last ? finalCents_ : regularCents_;
  v.amountCents = cents ? std::optional<std::string_view>(*cents) : std::nullopt;

  if (place.paymentNumber <= booklet_.paymentCount) {
    Lines out(layout.lines);
    // Each field's span: from where the head stands when it begins, or from
    // the next line's start when the field does not fit the rest of its line.
    auto field = [&](CouponField which, std::string_view text) {
      const int line = layout.lines.count();
      const int column = out.column();
      const int width = static_cast<int>(text.size());
      const bool nextLine = column + width > printerLineWidth && width <= printerLineWidth;
      layout.fields[static_cast<size_t>(which)] =
          nextLine ? CellSpan{line + 1, 0, width} : CellSpan{line, column, width};
      out.text(text);
    };
    out.tab(centringColumn(19, static_cast<int>(booklet_.customerName.size())));
    field(CouponField::name, booklet_.customerName);
    out.tab(setup_.paymentNumberTab);
    field(CouponField::paymentNumber, numberText(place.paymentNumber, 7));
    out.text("OF");
    field(CouponField::paymentCount, countText_);
    out.tab(setup_.accountTab);
    field(CouponField::account, booklet_.account);
    out.tab(setup_.dueDateTab);
    field(CouponField::dueDate, layout.place.dueDate);
    if (!last) {
      out.tab(setup_.paymentDueTab);
      field(CouponField::amount, regularAmount_);
    } else {
      out.tab(setup_.paymentDueTab + 3);
      field(CouponField::amount, booklet_.finalPayment);
    }
    out.endLine();
    layout.paymentLines = layout.lines.count() - layout.paymentLine;
  }
  for (int i = 0; i < bottom_.count(); ++i) layout.lines.appendLine(bottom_.line(i));

  layout.separator.clear();
  layout.cuttingLine = -1;
  if (separatorFollows(place, place.paymentNumber == runLastCoupon(place.runLast, booklet_))) {
    layout.separator = separator_;
    layout.cuttingLine = cuttingLine_;
  }
}

}  // namespace kestrano
