#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "drawing/page_canvas.hpp"
#include "fonts/drawing_error.hpp"
#include "pages/page_model.hpp"
#include "pages/sheet_layout.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

class GridPdf;

// Called after a page's cells are drawn, to draw more on it (a coupon's
// marks) in points on the sheet; the grid says where the page's cells lie.
// The same hook draws on a PDF's page and on a picture.
using CanvasHook = std::function<void(PageCanvas& canvas, const CellGrid& grid, const Page& page)>;

struct DrawingOptions {
  SheetKind sheet = SheetKind::letter;
  std::string fontPath;  // empty: gridFontPath()
  CanvasHook afterCells;
  SheetOffset offset;  // everything on a PDF's sheets moved by this much
};

// A page's cells at a grid of their own on a sheet (a cover's parts).
struct PlacedCells {
  const Page* page = nullptr;
  CellGrid grid;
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
// they are made; a sink reports a failure by throwing, and that exception
// comes out of the addPage or finish that was writing, and of every call after.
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
  // A sheet of its own, whatever the job's paper, with these cells on it
  // (and nothing of the hook's): a sheet begun is ended first.
  void addSheet(double width, double height, std::span<const PlacedCells> parts);
  // The next page begins a sheet of its own.
  void endSheet();
  // Completes the last sheet and the document. Throws the sink's exception.
  // A document without pages still gets one blank sheet: a PDF has a page.
  void finish() override;
  int sheetsOut() const override;

 private:
  template <typename Work>
  void writing(Work&& work);

  SheetPlan plan_;
  CanvasHook afterCells_;
  SheetOffset offset_;
  std::unique_ptr<GridPdf> pdf_;
  std::exception_ptr sinkError_;
  bool finished_ = false;
  int slot_ = 0;  // the next page's place on the sheet
  int sheets_ = 0;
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
