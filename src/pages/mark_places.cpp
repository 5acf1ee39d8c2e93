#include "pages/mark_places.hpp"

#include <algorithm>
#include <cmath>

#include "pages/free_cells.hpp"
#include "paper/coupon.hpp"

namespace kestrano {
namespace {

// How far a code keeps from the cells around it, in points: at least 1.5 pt
// from any printed character, whose rules reach 0.15 pt past their line.
constexpr double codeClearance = 2;
constexpr double slack = 1e-9;

PointBox overlap(const PointBox& a, const PointBox& b) {
  const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const double right = std::min(a.x + a.width, b.x + b.width);
  const double bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

bool meets(double a0, double a1, double b0, double b1) {
  return a0 < b1 && b0 < a1;
}

std::string couponName(const CouponLayout& coupon) {
  return "coupon " + std::to_string(coupon.place.paymentNumber);
}

std::string inches(double points) {
  const long hundredths = std::lround(points / 72 * 100);
  return std::to_string(hundredths / 100) + "." + std::to_string(hundredths % 100 / 10) +
         std::to_string(hundredths % 10);
}

}  // namespace

MarkPlacer::MarkPlacer(MarkRequest request, PaperKind paper, const SheetPlan& plan,
                       const CellInk& ink, double scanLineInkHeight)
    : request_(std::move(request)),
      paper_(paper),
      slots_(couponSlots(paper)),
      plan_(plan),
      ink_(ink),
      scanInk_(scanLineInkHeight) {}

// A region holds for every coupon whose lines from the one after its
// payment line's follower on are these, on the same place of the sheet.
MarkPlacer::Region& MarkPlacer::regionFor(const CouponLayout& coupon, int pageSlot) {
  thread_local std::vector<int> rows;
  fitCoupon(coupon, slots_, rows);
  key_.assign(1, static_cast<char>('0' + pageSlot));
  key_ += static_cast<char>('0' + slotOf(coupon));
  const int from = fittedPaymentLine(coupon) + 2;
  for (size_t i = static_cast<size_t>(std::max(from, 0)); i < rows.size(); ++i) {
    if (rows[i] >= 0) key_ += coupon.lines.line(rows[i]);
    key_ += '\n';
  }
  for (int i = 0; i < coupon.separator.count(); ++i) (key_ += coupon.separator.line(i)) += '\n';
  for (Region& region : regions_) {
    if (region.key == key_) return region;
  }
  if (regions_.size() >= 6) regions_.clear();
  Region& region = regions_.emplace_back();
  region.key = key_;
  workOut(region, coupon, plan_.grid(pageSlot));
  return region;
}

void MarkPlacer::workOut(Region& region, const CouponLayout& coupon, const CellGrid& grid) {
  Page& page = region.free;
  page.lines.assign(static_cast<size_t>(slots_.pageLines), std::string());
  placeCoupon(coupon, slots_, page);
  const int slotTop = slots_.slotTop(slotOf(coupon));
  const int slotEnd = slotTop + slots_.slotLines;
  const int couponTop = slotTop + slots_.couponLine;

  if (request_.scanLine) {
    // The baseline at a fixed height above the place's bottom edge; the line
    // goes as far left as its band finds no ink.
    const double width = request_.scanLine->length() * cellWidth;
    const double baseline = grid.lineTop(slotEnd) - scanLineLift;
    const double bandTop = baseline - scanInk_ - scanLineClearAbove;
    const double bandBottom = baseline + scanLineClearAbove;
    const auto inkMeets = [&](double left, double right) {
      for (int line = 0; line < slots_.pageLines; ++line) {
        const double top = grid.lineTop(line);
        if (!meets(top, top + lineHeight, bandTop, bandBottom)) continue;
        for (int column = 0; column < gridColumns; ++column) {
          const std::uint8_t byte = page.cell(line, column);
          if (isBlankCell(byte) || ink_.top[byte] >= ink_.bottom[byte]) continue;
          if (meets(grid.cellLeft(column), grid.cellLeft(column + 1), left, right) &&
              meets(top + ink_.top[byte], top + ink_.bottom[byte], bandTop, bandBottom))
            return true;
        }
      }
      return false;
    };
    for (int column = 0; column + request_.scanLine->length() <= gridColumns; ++column) {
      const double left = grid.cellLeft(column);
      if (left < unprintedEdge - slack || left + width > plan_.width - unprintedEdge + slack)
        continue;
      if (inkMeets(left - scanLineClearSide, left + width + scanLineClearSide)) continue;
      region.scanLine = ScanMark{{}, left, baseline};
      break;
    }
    if (!region.scanLine) {
      region.refusal = "the coupons have no place for a scan line of " +
                       std::to_string(request_.scanLine->length()) +
                       " characters clear of their text (" + couponName(coupon) + ")";
      return;
    }
    // What the line's band covers is no place for a code.
    for (int line = 0; line < slots_.pageLines; ++line) {
      const double top = grid.lineTop(line);
      if (!meets(top, top + lineHeight, bandTop, bandBottom)) continue;
      for (int column = 0; column < gridColumns; ++column) {
        if (meets(grid.cellLeft(column), grid.cellLeft(column + 1),
                  region.scanLine->left - scanLineClearSide,
                  region.scanLine->left + width + scanLineClearSide))
          takeBox(page, {line, column, 1, 1});
      }
    }
  }
  // Codes go below the payment line and the line after it, which a pushed
  // field may take, and within the coupon's own lines.
  takeBox(page, {0, 0, couponTop + fittedPaymentLine(coupon) + 2, gridColumns});
  const int couponEnd = couponTop + slots_.couponLines;
  takeBox(page, {couponEnd, 0, slots_.pageLines - couponEnd, gridColumns});
}

// The lowest box of free cells that holds the code once kept the clearance
// inside its cells and out of the sheet's unprinted edge.
std::optional<PointBox> MarkPlacer::codeBox(Region& region, const CouponLayout& coupon,
                                            const CellGrid& grid, const MarkSize& size) const {
  for (const auto& [known, box] : region.codeBoxes) {
    if (known.width == size.width && known.height == size.height) return box;
  }
  if (region.codeBoxes.size() >= 16) region.codeBoxes.clear();
  std::optional<PointBox>& found = region.codeBoxes.emplace_back(size, std::nullopt).second;
  const PointBox printable{unprintedEdge, unprintedEdge, plan_.width - 2 * unprintedEdge,
                           plan_.height - 2 * unprintedEdge};
  const double margin = 2 * codeClearance;
  const int columns = static_cast<int>(std::ceil((size.width + margin) / cellWidth - 1e-9));
  const int lines = static_cast<int>(std::ceil((size.height + margin) / lineHeight - 1e-9));
  const int slotTop = slots_.slotTop(slotOf(coupon));
  const CellRange within{slotTop, slotTop + slots_.slotLines, 0, gridColumns};
  // Three lines where they are free give a code a scanner reads easily; a
  // line more makes up for one cut by the sheet's edge.
  std::vector<int> heights;
  for (int tall = std::max(lines, 3); tall >= lines; --tall) heights.push_back(tall);
  heights.push_back(lines + 1);
  for (const int tall : heights) {
    CellRange range = within;
    while (const auto box = lowestFreeBox(region.free, range, tall, columns)) {
      const PointBox cells{grid.cellLeft(box->column) + codeClearance,
                           grid.lineTop(box->line) + codeClearance,
                           box->columns * cellWidth - margin, box->lines * lineHeight - margin};
      const PointBox room = overlap(cells, printable);
      if (room.width >= size.width - 1e-9 && room.height >= size.height - 1e-9) return found = room;
      range.endLine = box->line + tall - 1;  // the next box up
    }
  }
  return std::nullopt;
}

std::optional<std::string> MarkPlacer::place(const CouponLayout& coupon, int pageSlot,
                                             std::span<const MarkSize> codeSizes,
                                             PageMarks& marks) {
  if (!request_.wanted()) return std::nullopt;
  Region& region = regionFor(coupon, pageSlot);
  if (region.refusal) return region.refusal;
  if (request_.scanLine) {
    ScanLineMaking made = makeScanLine(*request_.scanLine, coupon.values);
    if (!made.refusal.empty()) return made.refusal + " on " + couponName(coupon);
    ScanMark mark = *region.scanLine;
    mark.text = std::move(made.line);
    marks.scanLines.push_back(std::move(mark));
  }
  if (request_.code != PaymentCodeKind::none) {
    const std::string name = request_.code == PaymentCodeKind::qr ? "QR code" : "Code 128";
    if (codeSizes.empty()) return couponName(coupon) + "'s payment code cannot be made as " + name;
    std::optional<PointBox> box;
    for (const MarkSize& size : codeSizes) {
      if ((box = codeBox(region, coupon, plan_.grid(pageSlot), size))) break;
    }
    if (!box) {
      const MarkSize& least = codeSizes.back();
      return couponName(coupon) + " has no room for its payment code (a " + name + " of " +
             inches(least.width) + " x " + inches(least.height) + " in)";
    }
    marks.codes.push_back({couponCodeText(coupon.values), *box});
  }
  return std::nullopt;
}

}  // namespace kestrano
