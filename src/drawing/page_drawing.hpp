#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "drawing/page_canvas.hpp"
#include "paper/page_model.hpp"
#include "paper/sheet_layout.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

// A page that could not be drawn or written, and why.
class DrawingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Called after a page's text is drawn, to draw more on it (such as a coupon's
// barcode in free cells). The context's units are points on the sheet, and
// the grid says where the page's cells lie; the context's state is saved
// before and restored after.
using PageHook = std::function<void(cairo_t* cr, const CellGrid& grid, const Page& page)>;

// The same, drawing only what a canvas draws: with it alone, the pages need
// no cairo page and are written directly (much faster).
using CanvasHook = std::function<void(PageCanvas& canvas, const CellGrid& grid, const Page& page)>;

struct DrawingOptions {
  SheetKind sheet = SheetKind::letter;
  std::string fontPath;  // empty: gridFontPath()
  PageHook afterPage;
  CanvasHook afterCells;  // called before afterPage
};

// A document that takes a job's pages one by one.
class PageDocument {
 public:
  virtual ~PageDocument() = default;
  virtual void addPage(const Page& page) = 0;
  virtual void finish() = 0;
  virtual int sheetsOut() const = 0;  // sheets completed so far
};

// Writes a PDF of a job's pages as they come, one page or form at a time, so
// a job of any length takes the same memory. The bytes go to the sink as
// cairo produces them; a sink reports a failure by throwing, and that
// exception comes out of the addPage or finish that was writing.
class PdfWriter : public PageDocument {
 public:
  using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

  // The title goes into the document's information when there is one.
  // Throws DrawingError (no font) or std::invalid_argument (paper and sheet
  // that do not go together).
  PdfWriter(PaperKind paper, ByteSink sink, DrawingOptions options = {},
            const std::string& title = {});
  // Without finish() the document is abandoned: nothing more reaches the sink.
  ~PdfWriter() override;
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  void addPage(const Page& page) override;
  // Completes the last sheet and the document. Throws DrawingError when
  // cairo failed, or the sink's exception. A document without pages still
  // gets one blank sheet: cairo writes no PDF without a page.
  void finish() override;
  int sheetsOut() const override;

 private:
  struct State;
  template <typename Work>
  void writeCells(Work&& work);
  std::unique_ptr<State> state_;
};

// Draws one page as a PNG picture of its paper at the given resolution: a
// standard page on its Letter or A4 sheet (options.sheet), a form on its own
// (8.5 x 3.5 in), its bytes handed to the sink (whose exception comes out
// here). Throws DrawingError when it cannot be drawn or written.
void drawPagePng(const Page& page, PaperKind paper, double dpi, const PdfWriter::ByteSink& sink,
                 const DrawingOptions& options = {});
// The same picture written to a file in place.
void drawPagePng(const Page& page, PaperKind paper, double dpi, const std::string& path,
                 const DrawingOptions& options = {});

}  // namespace kestrano
