#include "destinations/pdf_pages_port.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "drawing/grid_font.hpp"
#include "drawing/payment_code_drawing.hpp"
#include "drawing/scan_line_drawing.hpp"
#include "paper/free_cells.hpp"
#include "rules/cp437.hpp"

namespace kestrano {
namespace {

// A sink's refusal, carried through the drawing back to the port.
struct SinkRefused {
  PortResult result;
};

PortResult drawingFailed(const char* why) {
  return {0, PrinterStatus::ioError, 0, why};
}

PointBox overlap(const PointBox& a, const PointBox& b) {
  const double left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  const double right = std::min(a.x + a.width, b.x + b.width);
  const double bottom = std::min(a.y + a.height, b.y + b.height);
  return {left, top, std::max(0.0, right - left), std::max(0.0, bottom - top)};
}

}  // namespace

struct PdfPagesPort::Job {
  std::unique_ptr<PdfWriter> writer;
  std::unique_ptr<PageModel> pages;
  const GridFont* codeFont = nullptr;  // the page's font, for a code's text
  const ScanLineFont* scanLineFont = nullptr;
  SheetPlan plan;
};

PdfPagesPort::PdfPagesPort(std::unique_ptr<DocumentSink> sink, SheetChoice sheets,
                           PaymentCodeKind code, std::optional<ScanLineTemplate> scanLine)
    : sink_(std::move(sink)), sheets_(sheets), code_(code), scanLine_(std::move(scanLine)) {}

PdfPagesPort::~PdfPagesPort() {
  abandonJob(JobEnd::failed);
}

void PdfPagesPort::startJob(const JobTicket& ticket) {
  abandonJob(JobEnd::failed);
  ticket_ = ticket;
}

PortResult PdfPagesPort::open() {
  const SheetKind sheet = sheetFor(ticket_.paper, sheets_);
  const SheetPlan plan = sheetPlan(ticket_.paper, sheet);
  if (PortResult opened = sink_->open(ticket_, plan.width, plan.height);
      opened.status != PrinterStatus::taken) {
    return opened;
  }
  auto job = std::make_unique<Job>();
  job->plan = plan;
  DrawingOptions options;
  options.sheet = sheet;
  if (code_ != PaymentCodeKind::none) job->codeFont = &GridFont::shared(gridFontPath());
  if (couponMarks() != nullptr) {
    options.afterCells = [this](PageCanvas& canvas, const CellGrid& grid, const Page& page) {
      placeMarks(canvas, grid, page);
    };
  }
  if (scanLine_) {
    // The scan line is text in a font of its own, which cairo embeds.
    job->scanLineFont = &ScanLineFont::shared();
    options.afterPage = [this](cairo_t* cr, const CellGrid& grid, const Page&) {
      for (const ScanLineMarks::Line& line : pageScanLines_) {
        job_->scanLineFont->draw(cr, grid.cellLeft(line.cells.column),
                                 grid.lineTop(line.cells.line), line.text);
      }
      pageScanLines_.clear();
    };
  }
  DocumentSink& sink = *sink_;
  job->writer = std::make_unique<PdfWriter>(
      ticket_.paper,
      [&sink](std::span<const std::uint8_t> bytes) {
        if (const PortResult r = sink.write(bytes); r.status != PrinterStatus::taken)
          throw SinkRefused{r};
      },
      options, jobTitle(ticket_));
  PdfWriter& writer = *job->writer;
  job->pages = std::make_unique<PageModel>(ticket_.paper,
                                           [&writer](const Page& page) { writer.addPage(page); });
  job_ = std::move(job);
  return {};
}

// Drawing and delivering, with any failure giving up the job: a sink's refusal
// is its own status, a failure to draw (a font that is not there) an I/O error.
template <typename Work>
PortResult PdfPagesPort::guarded(Work&& work) {
  try {
    return work();
  } catch (const SinkRefused& refused) {
    abandon();
    PortResult result = refused.result;
    result.taken = 0;
    return result;
  } catch (const std::exception& e) {
    abandon();
    return drawingFailed(e.what());
  }
}

PortResult PdfPagesPort::send(const std::uint8_t* bytes, size_t count) {
  if (ticket_.paperAdvance) return {count, PrinterStatus::taken};  // no paper to move
  return guarded([&] {
    if (!job_) {
      if (PortResult opened = open(); opened.status != PrinterStatus::taken) {
        abandon();
        return opened;
      }
    }
    job_->pages->feed(std::span(bytes, count));
    return PortResult{count, PrinterStatus::taken};
  });
}

PortResult PdfPagesPort::endJob() {
  if (!job_) return {};
  PortResult drawn = guarded([&] {
    job_->pages->finish();
    job_->writer->finish();
    return PortResult{};
  });
  if (drawn.status != PrinterStatus::taken) return drawn;
  job_.reset();
  forgetMarks();
  return sink_->finish();
}

void PdfPagesPort::abandonJob(JobEnd) {
  if (job_) abandon();
}

void PdfPagesPort::abandon() {
  job_.reset();  // the writer, unfinished, writes nothing more
  forgetMarks();
  sink_->abandon();
}

void PdfPagesPort::forgetMarks() {
  marks_.clear();
  scanLines_.reset();
  scanLineRefusal_.reset();
  pageScanLines_.clear();
}

void PdfPagesPort::couponStarts(const std::string& codeText) {
  // A printed form's letterhead lines are left to the letterhead already on the form.
  const int reserved = ticket_.paper == PaperKind::printedForms ? 5 : 0;
  // Before the job's first byte the coupon's place is the top of the paper.
  const bool open = job_ && !ticket_.paperAdvance;
  if (scanLine_) {
    if (!scanLines_) scanLines_ = std::make_unique<ScanLineMarks>(*scanLine_);
    auto refused = scanLines_->couponStarts(open ? job_->pages->pagesOut() + 1 : 1,
                                            open ? job_->pages->line() : 0, codeText);
    if (refused && !scanLineRefusal_) scanLineRefusal_ = std::move(refused);
  }
  if (code_ == PaymentCodeKind::none) return;
  marks_.push_back({open ? job_->pages->pagesOut() + 1 : 1,
                    (open ? job_->pages->line() : 0) + reserved, 0, false, codeText});
}

void PdfPagesPort::couponEnds() {
  if (scanLines_) {
    scanLines_->couponEnds(job_ ? job_->pages->pagesOut() + 1 : 1, job_ ? job_->pages->line() : 0);
  }
  if (marks_.empty() || marks_.back().ended) return;
  CouponMark& mark = marks_.back();
  const int page = job_ ? job_->pages->pagesOut() + 1 : 1;
  mark.endLine = page == mark.page ? (job_ ? job_->pages->line() : 0) : 0;
  mark.ended = true;
}

// A page's scan lines are placed first, where every coupon of the run has
// them; the payment codes take the cells left. A coupon that cannot carry its
// scan line fails the job: the run was tried before it printed, so this is a fault.
void PdfPagesPort::placeMarks(PageCanvas& canvas, const CellGrid& grid, const Page& page) {
  if (scanLineRefusal_) throw DrawingError(*scanLineRefusal_);
  if (!scanLines_) {
    if (code_ != PaymentCodeKind::none) drawCodes(canvas, grid, page);
    return;
  }
  auto placed = scanLines_->pageOut(page, grid, job_->plan.width, job_->plan.height);
  if (placed.refusal) throw DrawingError(*placed.refusal);
  Page left = page;
  for (const ScanLineMarks::Line& line : placed.lines)
    takeBox(left, ScanLinePlacer::band(line.cells));
  pageScanLines_ = std::move(placed.lines);
  if (code_ != PaymentCodeKind::none) drawCodes(canvas, grid, left);
}

// Each coupon's code in the lowest free cells of its own lines, clear of the
// text around it and of the sheet's unprinted edge. A coupon still open when
// its page goes out has its lines to the page's end, and what did not fit
// there is looked for again on the next page.
void PdfPagesPort::drawCodes(PageCanvas& canvas, const CellGrid& grid, const Page& page) {
  PaymentCodeStyle style;
  style.textFace = job_->codeFont->face();
  for (CouponMark& mark : marks_) {
    if (mark.page != page.number) continue;
    const CellRange within{mark.firstLine, mark.ended ? mark.endLine : grid.lines, 0, gridColumns};
    if (placeCode(canvas, grid, page, within, mark.codeText, style)) {
      mark.page = 0;
    } else if (!mark.ended) {
      mark.firstLine = std::max(0, mark.firstLine - grid.lines);
      ++mark.page;
    } else {
      ++codesNotPlaced_;
    }
  }
  std::erase_if(marks_, [&page](const CouponMark& m) { return m.page <= page.number; });
}

// The code goes in the lowest box of free cells that holds it once kept
// `paymentCodeClearance` inside its cells and out of the sheet's unprinted edge.
bool PdfPagesPort::placeCode(PageCanvas& canvas, const CellGrid& grid, const Page& page,
                             const CellRange& within, const std::string& text,
                             const PaymentCodeStyle& style) {
  const auto symbol = PaymentCodeSymbol::encode(code_, text, style);
  const auto size = symbol ? symbol->minimumSize() : std::nullopt;
  if (!size) return false;
  const PointBox printable{unprintedEdge, unprintedEdge, job_->plan.width - 2 * unprintedEdge,
                           job_->plan.height - 2 * unprintedEdge};
  const double margin = 2 * paymentCodeClearance;
  const int columns = static_cast<int>(std::ceil((size->width + margin) / cellWidth - 1e-9));
  const int lines = static_cast<int>(std::ceil((size->height + margin) / lineHeight - 1e-9));
  // Three lines where they are free give a code a scanner reads easily; a
  // line more makes up for one cut by the sheet's edge.
  std::vector<int> heights;
  for (int tall = std::max(lines, 3); tall >= lines; --tall) heights.push_back(tall);
  heights.push_back(lines + 1);
  for (const int tall : heights) {
    CellRange range = within;
    while (const auto box = lowestFreeBox(page, range, tall, columns)) {
      const PointBox cells{grid.cellLeft(box->column) + paymentCodeClearance,
                           grid.lineTop(box->line) + paymentCodeClearance,
                           box->columns * cellWidth - margin, box->lines * lineHeight - margin};
      const PointBox room = overlap(cells, printable);
      if (room.width >= size->width - 1e-9 && room.height >= size->height - 1e-9) {
        return symbol->draw(canvas, room).status == PaymentCodeStatus::drawn;
      }
      range.endLine = box->line + tall - 1;  // the next box up
    }
  }
  return false;
}

}  // namespace kestrano
