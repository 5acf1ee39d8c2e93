/*
 * Turns a job's coupons, covers or raw bytes into PDF pages and passes the PDF's bytes to a sink.
 * The document opens at the first thing sent, not at the job's start, and a page of coupons is
 * held until the next page, a sheet break or the job's end draws it. Placing a coupon stores its
 * marks in the job, and the writer calls back while drawing the page to put them on it. Drawing
 * runs inside one guard, which gives up the whole document at a failure. A joined document stays
 * open from job to job.
 */
#include "drawn/pdf_pages_port.hpp"

#include <exception>
#include <utility>

#include "drawing/page_drawing.hpp"
#include "fonts/grid_font.hpp"
#include "marks/ruler_drawing.hpp"
#include "marks/scan_line_drawing.hpp"
#include "pages/coupon_slots.hpp"
#include "pages/cover_pages.hpp"
#include "paper/coupon_layout.hpp"

namespace kestrano {
namespace {

// A sink's refusal, carried through the drawing back to the port.
struct SinkRefused {
  PortResult result;
};

PortResult drawingFailed(const char* why) {
  return {0, PrinterStatus::ioError, 0, why};
}

CellInk inkOf(const GridFont& font) {
  CellInk ink;
  // The counter is an int because a byte would wrap from 255 to 0 and the loop would not end.
  for (int byte = 0; byte < 256; ++byte) {
    ink.top[static_cast<size_t>(byte)] = font.inkTop(static_cast<std::uint8_t>(byte));
    ink.bottom[static_cast<size_t>(byte)] = font.inkBottom(static_cast<std::uint8_t>(byte));
  }
  return ink;
}

// A code's text in the grid's font, which the page writer has.
PaymentCodeStyle codeStyle() {
  return {};
}

// The sizes a symbol may take, the one it reads best in first.
std::vector<MarkSize> sizesOf(const PaymentCodeSymbol& symbol) {
  std::vector<MarkSize> sizes;
  for (const bool withText : {true, false}) {
    if (const auto size = symbol.minimumSize(withText)) {
      // The size without text is left out when it is no lower than the one with text, as it would
      // gain no height.
      if (sizes.empty() || sizes.back().height != size->height)
        sizes.push_back({size->width, size->height});
    }
  }
  return sizes;
}

// The place on its sheet of the page a coupon of a run lies on, before the
// run is drawn: forms are three to a sheet, one coupon each.
int pageSlotOf(const CouponLayout& coupon, const SheetPlan& plan) {
  if (!isForm(coupon.place.paperKind)) return 0;
  // With three pages to a sheet and a run from payment 10, payment 14 gives (14 - 10) % 3 = 1, the
  // second place.
  return (coupon.place.paymentNumber - coupon.place.runFirst) % plan.pagesPerSheet;
}

}  // namespace

struct PdfPagesPort::Job {
  // Declared before the page model, whose callback holds a reference to the writer: members go in
  // reverse order, so the writer outlives it.
  std::unique_ptr<PdfWriter> writer;
  std::unique_ptr<PageModel> bytes;  // pages of bytes sent, not of coupons
  SheetPlan plan;
  CouponSlots slots;
  MarkPlacer* placer = nullptr;  // the port's: what it works out serves job after job
  Page page;                     // the page of coupons being laid
  bool pageStarted = false;
  int pagesOut = 0;
  PageMarks marks;  // the page's, and the symbols of its codes
  std::vector<PaymentCodeSymbol> symbols;
};

PdfPagesPort::PdfPagesPort(std::unique_ptr<DocumentSink> sink, SheetChoice sheets,
                           PaymentCodeKind code, std::optional<ScanLineTemplate> scanLine,
                           bool cover)
    : sink_(std::move(sink)), sheets_(sheets), marks_{code, std::move(scanLine)}, cover_(cover) {}

PdfPagesPort::~PdfPagesPort() {
  abandonJob(JobEnd::failed);
}

void PdfPagesPort::startJob(const JobTicket& ticket) {
  // A joined document goes on from job to job.
  if (!sink_->joinsJobs()) abandonJob(JobEnd::failed);
  // Nothing is opened yet, so a job that sends nothing leaves no document.
  ticket_ = ticket;
}

MarkPlacer& PdfPagesPort::placerFor(PaperKind paper, std::unique_ptr<MarkPlacer>& placer) {
  // A change of paper destroys the old placer and any reference to it. That is why trials have a
  // placer of their own: a trial on another paper must not pull away the one an open job points
  // to.
  if (!placer || placer->paper() != paper) {
    const SheetPlan plan = sheetPlan(paper, sheetFor(paper, sheets_));
    // The OCR-A font is loaded only when a scan line is wanted, so a job without one does not fail
    // where the font is not installed.
    const double scanInk = marks_.scanLine ? ScanLineFont::shared().inkHeight() : 0;
    placer = std::make_unique<MarkPlacer>(marks_, paper, plan,
                                          inkOf(GridFont::shared(gridFontPath())), scanInk);
  }
  return *placer;
}

PortResult PdfPagesPort::open() {
  const SheetKind sheet = sheetFor(ticket_.paper, sheets_);
  const SheetPlan plan = sheetPlan(ticket_.paper, sheet);
  // The sink opens before the writer is made, since the writer's bytes go straight to it. Whatever
  // throws after this is caught by guarded(), which abandons the sink.
  if (PortResult opened = sink_->open(ticket_, plan.width, plan.height);
      opened.status != PrinterStatus::taken) {
    return opened;
  }
  auto job = std::make_unique<Job>();
  job->plan = plan;
  job->slots = couponSlots(ticket_.paper);
  job->page.lines.resize(static_cast<size_t>(job->slots.pageLines));
  DrawingOptions options;
  options.sheet = sheet;
  options.offset = sheets_.offset;
  if (marks_.wanted()) job->placer = &placerFor(ticket_.paper, placer_);
  if (marks_.wanted() || ticket_.testPage) {
    // The plan and the test page flag are copied, because this callback outlives open() and the
    // ticket may be replaced while a joined document goes on.
    options.afterCells = [this, plan, rulers = ticket_.testPage](
                             PageCanvas& canvas, const CellGrid& grid, const Page& page) {
      drawMarks(canvas);
      if (rulers) drawRulers(canvas, plan, grid, page);
    };
  }
  DocumentSink& sink = *sink_;
  job->writer = std::make_unique<PdfWriter>(
      ticket_.paper,
      [&sink](std::span<const std::uint8_t> bytes) {
        // The callback returns nothing to the writer, so a refusal can only leave by an exception.
        if (const PortResult r = sink.write(bytes); r.status != PrinterStatus::taken)
          throw SinkRefused{r};
      },
      options, jobTitle(ticket_));
  // Set last, so that a job half made is not taken for an open one.
  job_ = std::move(job);
  return {};
}

PortResult PdfPagesPort::opened() {
  if (job_) return {};
  PortResult result = open();
  if (result.status != PrinterStatus::taken) abandon();
  return result;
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
    // The count refused is of PDF bytes, which says nothing about the caller's own, so none of
    // those are reported as taken.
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
    if (PortResult ready = opened(); ready.status != PrinterStatus::taken) return ready;
    // The page model is kept between calls, so a page or line split over two sends goes on where
    // it stopped.
    if (!job_->bytes) {
      PdfWriter& writer = *job_->writer;
      job_->bytes = std::make_unique<PageModel>(
          ticket_.paper, [&writer](const Page& page) { writer.addPage(page); });
    }
    job_->bytes->feed(std::span(bytes, count));
    return PortResult{count, PrinterStatus::taken};
  });
}

const std::vector<MarkSize>& PdfPagesPort::codeSizesOf(const std::string& text) {
  // Codes of texts that differ only in their digits are the same size: the
  // same symbols carry them.
  std::string shape = text;
  // "A12.50" and "A97.31" both become "A00.00" and share one entry; a text that cannot be encoded
  // is remembered too, with no sizes.
  for (char& ch : shape) {
    if (ch >= '0' && ch <= '9') ch = '0';
  }
  if (const auto known = codeSizes_.find(shape); known != codeSizes_.end()) return known->second;
  // The whole table is dropped at 256 shapes, so a returned reference holds only until the next
  // call.
  if (codeSizes_.size() >= 256) codeSizes_.clear();
  std::vector<MarkSize> sizes;
  if (const auto symbol = PaymentCodeSymbol::encode(marks_.code, text, codeStyle()))
    sizes = sizesOf(*symbol);
  return codeSizes_.emplace(std::move(shape), std::move(sizes)).first->second;
}

PortResult PdfPagesPort::addCoupon(const CouponLayout& coupon) {
  if (ticket_.paperAdvance) return {};
  return guarded([&] {
    if (PortResult ready = opened(); ready.status != PrinterStatus::taken) return ready;
    Job& job = *job_;
    // A form is a page by itself; other coupons share a page until one falls in slot 0 again.
    const bool newPage = isForm(coupon.place.paperKind) || slotOf(coupon) == 0;
    if (job.pageStarted && newPage) {
      job.writer->addPage(job.page);  // draws the page's marks, and forgets them
      ++job.pagesOut;
      for (std::string& line : job.page.lines) line.clear();
    }
    job.pageStarted = true;
    // The count starts again at each sheet break, and the page number with it.
    job.page.number = job.pagesOut + 1;
    placeCoupon(coupon, job.slots, job.page);
    if (job.placer) {
      std::vector<MarkSize> sizes;
      std::optional<PaymentCodeSymbol> symbol;
      if (marks_.code != PaymentCodeKind::none) {
        // The symbol is encoded afresh here, not looked up by shape, because its own digits are to
        // be drawn.
        symbol = PaymentCodeSymbol::encode(marks_.code, couponCodeText(coupon.values), codeStyle());
        if (symbol) sizes = sizesOf(*symbol);
      }
      // With three pages to a sheet, the fourth page has three before it and 3 % 3 = 0 puts it
      // first on the next sheet.
      const int pageSlot = job.pagesOut % job.plan.pagesPerSheet;
      if (auto refused = job.placer->place(coupon, pageSlot, sizes, job.marks))
        throw DrawingError(*refused);
      // Kept in the order the coupons are placed, since drawMarks() pairs symbols with code places
      // by index.
      if (symbol) job.symbols.push_back(std::move(*symbol));
    }
    return PortResult{};
  });
}

PortResult PdfPagesPort::addCover(const CoverSheet& cover, PaymentSchedule& schedule) {
  if (ticket_.paperAdvance || !cover_) return {};
  return guarded([&] {
    if (PortResult ready = opened(); ready.status != PrinterStatus::taken) return ready;
    const CoverPlan plan = coverPlan(sheets_.media);
    CoverPages pages(cover, schedule);
    Page body;
    Page window;
    while (pages.next(body, window)) {
      const PlacedCells parts[] = {{&body, plan.body}, {&window, plan.window}};
      job_->writer->addSheet(plan.width, plan.height, parts);
    }
    return PortResult{};
  });
}

void PdfPagesPort::drawMarks(PageCanvas& canvas) {
  // A callback that comes while no job is set has no marks to draw.
  if (!job_) return;
  Job& job = *job_;
  for (size_t i = 0; i < job.marks.codes.size() && i < job.symbols.size(); ++i)
    job.symbols[i].draw(canvas, job.marks.codes[i].box);
  for (const ScanMark& line : job.marks.scanLines)
    ScanLineFont::shared().draw(canvas, line.left, line.baseline, line.text);
  // Cleared here and not by the callers, so a page must be added before the next page's first
  // coupon is placed, or their marks would mix.
  job.marks.clear();
  job.symbols.clear();
}

std::optional<std::string> PdfPagesPort::marksRefusal(const CouponLayout& coupon) {
  if (!marks_.wanted()) return std::nullopt;
  try {
    MarkPlacer& placer = placerFor(coupon.place.paperKind, trialPlacer_);
    static const std::vector<MarkSize> none;
    const std::vector<MarkSize>& sizes =
        marks_.code != PaymentCodeKind::none ? codeSizesOf(couponCodeText(coupon.values)) : none;
    thread_local PageMarks scratch;
    scratch.clear();
    // The same placing as for a real coupon, but into a scratch list that is not drawn. No value
    // means the marks fit; an exception on the way becomes the refusal's text.
    return placer.place(coupon, pageSlotOf(coupon, placer.plan()), sizes, scratch);
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

void PdfPagesPort::endPages() {
  Job& job = *job_;
  if (job.pageStarted) job.writer->addPage(job.page);
  job.pageStarted = false;
  for (std::string& line : job.page.lines) line.clear();
  job.writer->endSheet();
  // Back to zero so that the next page takes the first place of the new sheet.
  job.pagesOut = 0;
}

PortResult PdfPagesPort::breakSheet() {
  if (!job_) return {};
  return guarded([&] {
    endPages();
    return PortResult{};
  });
}

PortResult PdfPagesPort::endJob() {
  if (!job_) return {};
  const bool joined = sink_->joinsJobs();
  PortResult drawn = guarded([&] {
    Job& job = *job_;
    if (joined) {
      // The job's bytes, if any, end with it; the next job begins a sheet.
      if (job.bytes) job.bytes->finish();
      job.bytes.reset();
      endPages();
      return PortResult{};
    }
    if (job.pageStarted) job.writer->addPage(job.page);
    // This may still add a last page through the writer, so it comes before the writer finishes.
    if (job.bytes) job.bytes->finish();
    job.writer->finish();
    return PortResult{};
  });
  if (drawn.status != PrinterStatus::taken || joined) return drawn;
  // The writer is gone before the sink finishes, so no byte can follow the end of the document.
  job_.reset();
  return sink_->finish();
}

int PdfPagesPort::sheetsOut() const {
  return job_ ? job_->writer->sheetsOut() : 0;
}

PortResult PdfPagesPort::deliverJoined() {
  if (!job_) return {};
  PortResult drawn = guarded([&] {
    // endJob() has already drawn each job's last page, so just the document's own end is left to
    // write.
    job_->writer->finish();
    return PortResult{};
  });
  if (drawn.status != PrinterStatus::taken) return drawn;
  job_.reset();
  return sink_->finish();
}

void PdfPagesPort::abandonJob(JobEnd) {
  // For a joined document this gives up the jobs already drawn into it as well, not just the
  // latest.
  if (job_) abandon();
}

void PdfPagesPort::abandon() {
  job_.reset();  // the writer, unfinished, writes nothing more
  sink_->abandon();
}

}  // namespace kestrano
