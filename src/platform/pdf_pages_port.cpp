#include "platform/pdf_pages_port.hpp"

#include <cairo.h>

#include <cmath>
#include <exception>

#include "console/cp437.hpp"
#include "paper/free_cells.hpp"
#include "platform/grid_font.hpp"
#include "platform/payment_code_drawing.hpp"

namespace kestrano {
namespace {

// A sink's refusal, carried through the drawing back to the port.
struct SinkRefused {
  PortResult result;
};

PortResult drawingFailed() { return {0, PrinterStatus::ioError}; }

}  // namespace

struct PdfPagesPort::Job {
  std::unique_ptr<PdfWriter> writer;
  std::unique_ptr<PageModel> pages;
  const GridFont* codeFont = nullptr;  // the page's font, for a code's text
};

PdfPagesPort::PdfPagesPort(std::unique_ptr<DocumentSink> sink, SheetChoice sheets,
                           PaymentCodeKind code)
    : sink_(std::move(sink)), sheets_(sheets), code_(code) {}

PdfPagesPort::~PdfPagesPort() { abandonJob(); }

void PdfPagesPort::startJob(const JobTicket& ticket) {
  abandonJob();
  ticket_ = ticket;
}

PortResult PdfPagesPort::open() {
  const SheetKind sheet = sheetFor(ticket_.paper, sheets_);
  const SheetPlan plan = sheetPlan(ticket_.paper, sheet);
  if (const PortResult opened = sink_->open(ticket_, plan.width, plan.height);
      opened.status != PrinterStatus::taken) {
    return opened;
  }
  auto job = std::make_unique<Job>();
  DrawingOptions options;
  options.sheet = sheet;
  if (code_ != PaymentCodeKind::none) {
    job->codeFont = &GridFont::shared(gridFontPath());
    options.afterCells = [this](PageCanvas& canvas, const CellGrid& grid, const Page& page) {
      drawCodes(canvas, grid, page);
    };
  }
  DocumentSink& sink = *sink_;
  job->writer = std::make_unique<PdfWriter>(
      ticket_.paper,
      [&sink](std::span<const std::uint8_t> bytes) {
        if (const PortResult r = sink.write(bytes); r.status != PrinterStatus::taken) throw SinkRefused{r};
      },
      options, jobTitle(ticket_));
  PdfWriter& writer = *job->writer;
  job->pages = std::make_unique<PageModel>(ticket_.paper, [&writer](const Page& page) { writer.addPage(page); });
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
    return {0, refused.result.status, refused.result.diskCode};
  } catch (const std::exception&) {
    abandon();
    return drawingFailed();
  }
}

PortResult PdfPagesPort::send(const std::uint8_t* bytes, size_t count) {
  if (ticket_.paperAdvance) return {count, PrinterStatus::taken};  // no paper to move
  return guarded([&] {
    if (!job_) {
      if (const PortResult opened = open(); opened.status != PrinterStatus::taken) {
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
  const PortResult drawn = guarded([&] {
    job_->pages->finish();
    job_->writer->finish();
    return PortResult{};
  });
  if (drawn.status != PrinterStatus::taken) return drawn;
  job_.reset();
  marks_.clear();
  return sink_->finish();
}

void PdfPagesPort::abandonJob() {
  if (job_) abandon();
}

void PdfPagesPort::abandon() {
  job_.reset();  // the writer, unfinished, writes nothing more
  marks_.clear();
  sink_->abandon();
}

void PdfPagesPort::couponStarts(const std::string& codeText) {
  if (!job_ || ticket_.paperAdvance) {
    // The coupon's first bytes open the job; its place is the top of the paper.
    marks_.push_back({1, 0, 0, codeText});
    return;
  }
  marks_.push_back({job_->pages->pagesOut() + 1, job_->pages->line(), 0, codeText});
}

void PdfPagesPort::couponEnds() {
  if (marks_.empty()) return;
  CouponMark& mark = marks_.back();
  const int page = job_ ? job_->pages->pagesOut() + 1 : 1;
  // A coupon's own lines end on its page; one that ran onto the next keeps to its first.
  mark.endLine = page == mark.page ? (job_ ? job_->pages->line() : 0) : linesPerPage(ticket_.paper);
}

// Each coupon's code in the lowest free cells of its own lines; a printed
// form's letterhead lines are left to the letterhead already on the form.
void PdfPagesPort::drawCodes(PageCanvas& canvas, const CellGrid& grid, const Page& page) {
  const int reserved = ticket_.paper == PaperKind::printedForms ? 5 : 0;
  PaymentCodeStyle style;
  style.textFace = job_->codeFont->face();
  for (const CouponMark& mark : marks_) {
    if (mark.page != page.number) continue;
    const auto size = paymentCodeMinimumSize(code_, mark.codeText, style);
    std::optional<CellBox> box;
    if (size) {
      const int columns = static_cast<int>(std::ceil(size->width / cellWidth - 1e-9));
      const int lines = static_cast<int>(std::ceil(size->height / lineHeight - 1e-9));
      // Three lines where they are free give a code a scanner reads easily.
      for (int tall = std::max(lines, 3); tall >= lines && !box; --tall) {
        box = lowestFreeBox(page, mark.firstLine + reserved, mark.endLine, tall, columns);
      }
    }
    if (!box) {
      ++codesNotPlaced_;
      continue;
    }
    const PointBox points{grid.cellLeft(box->column), grid.lineTop(box->line),
                          box->columns * cellWidth, box->lines * lineHeight};
    if (drawPaymentCode(canvas, code_, mark.codeText, points, style).status != PaymentCodeStatus::drawn) {
      ++codesNotPlaced_;
    }
  }
  std::erase_if(marks_, [&page](const CouponMark& m) { return m.page <= page.number; });
}

}  // namespace kestrano
