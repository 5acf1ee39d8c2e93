/*
 * Turns pages of character cells into output in two ways: PdfWriter feeds them to a GridPdf and
 * ends a sheet once its places are full, while drawPagePng paints one page on a cairo image and
 * streams it as PNG. Both take their layout from sheetPlan and run the caller's hook after the
 * cells, the first with the GridPdf as canvas, the second with a CairoCanvas. In PdfWriter a slot_
 * above zero means that a sheet is open. An exception from the sink is kept on both paths, so that
 * it reaches the caller as itself.
 */
#include "drawing/page_drawing.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <utility>
#include <vector>

#include "drawing/grid_pdf.hpp"
#include "fonts/grid_font.hpp"

namespace kestrano {
namespace {

struct SurfaceRelease {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

void throwIfFailed(cairo_status_t status, const char* doing) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw DrawingError(std::string(doing) + ": " + cairo_status_to_string(status));
  }
}

// Draws pages' cells with one font; its buffers serve page after page.
class PagePainter {
 public:
  PagePainter(const std::string& fontPath, CanvasHook canvasHook)
      : font_(GridFont::shared(gridFontPath(fontPath))), canvasHook_(std::move(canvasHook)) {
    options_ = cairo_font_options_create();
    // Outlines as drawn, at the computed places: hinting would pull the
    // stretched glyphs off the line edges in pictures.
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  }
  ~PagePainter() { cairo_font_options_destroy(options_); }
  // A copy would share options_, and both destructors would destroy it.
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  void paint(cairo_t* cr, const Page& page, const CellGrid& grid) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_face(cr, font_.face());
    cairo_set_font_options(cr, options_);
    // Lines beyond the grid's count are dropped; a shorter page leaves the rest blank.
    const int lines = std::min(static_cast<int>(page.lines.size()), grid.lines);
    for (int line = 0; line < lines; ++line)
      gatherLine(page.lines[static_cast<size_t>(line)], grid, line);
    show(cr, text_, false);
    show(cr, boxes_, true);
    cairo_restore(cr);
    // The hook may throw, so a destructor balances the cairo_save below.
    struct Restore {
      cairo_t* cr;
      ~Restore() { cairo_restore(cr); }
    };
    if (canvasHook_) {
      cairo_save(cr);
      Restore restore{cr};
      // The restore above brought back the caller's source, which is white in drawPagePng, so
      // black is set again for the hook.
      cairo_set_source_rgb(cr, 0, 0, 0);
      CairoCanvas canvas(cr);
      canvasHook_(canvas, grid, page);
    }
  }

 private:
  // A page's glyphs go out in two runs, one for each font matrix, line by
  // line and left to right: every call costs cairo a recorded operation and
  // its analysis, so a few big ones draw a page fastest. Plain glyphs, no
  // text clusters: the font's own character map gives the PDF's text back,
  // and cairo then has no cluster to check and map for each glyph.
  void gatherLine(const std::string& cells, const CellGrid& grid, int line) {
    for (size_t column = 0; column < cells.size(); ++column) {
      // Plain char may be signed: without the cast a code above 127 could come out negative.
      const GridFont::Glyph& g = font_.glyph(static_cast<std::uint8_t>(cells[column]));
      if (g.blank) continue;
      std::vector<cairo_glyph_t>& run = g.stretched ? boxes_ : text_;
      const double baseline = g.stretched ? font_.boxBaseline() : font_.textBaseline();
      run.push_back(
          {g.index, grid.cellLeft(static_cast<int>(column)), grid.lineTop(line) + baseline});
    }
  }

  // Glyph positions are in user space, untouched by the font matrix, so one matrix serves the
  // whole run. The run is emptied afterwards, or the next page would draw these glyphs again.
  void show(cairo_t* cr, std::vector<cairo_glyph_t>& run, bool stretched) {
    if (run.empty()) return;
    cairo_set_font_matrix(cr, stretched ? &font_.boxMatrix() : &font_.textMatrix());
    cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    run.clear();
  }

  const GridFont& font_;
  CanvasHook canvasHook_;
  cairo_font_options_t* options_ = nullptr;
  std::vector<cairo_glyph_t> text_;
  std::vector<cairo_glyph_t> boxes_;
};

}  // namespace

PdfWriter::PdfWriter(PaperKind paper, ByteSink sink, DrawingOptions options,
                     const std::string& title)
    : plan_(sheetPlan(paper, options.sheet)),
      afterCells_(std::move(options.afterCells)),
      offset_(options.offset) {
  pdf_ = std::make_unique<GridPdf>(GridFont::shared(gridFontPath(options.fontPath)),
                                   std::move(sink), title);
}

// Defined here because unique_ptr needs the complete GridPdf to delete it, and the header only
// declares that class.
PdfWriter::~PdfWriter() = default;

// A failure of the sink while the document is written is the writer's from then on.
template <typename Work>
void PdfWriter::writing(Work&& work) {
  if (sinkError_) std::rethrow_exception(sinkError_);
  try {
    work(*pdf_);
  } catch (...) {
    // Whatever the work throws is kept, the hook's exceptions included: the document may be half
    // written, so later work must not reach pdf_.
    sinkError_ = std::current_exception();
    throw;
  }
}

// With two pages to a sheet, the first page starts the sheet and leaves slot_ at 1; the second
// ends it, puts slot_ back to 0 and raises sheets_ by one.
void PdfWriter::addPage(const Page& page) {
  if (finished_) throw std::logic_error("the PDF is finished");
  writing([&](GridPdf& pdf) {
    if (slot_ == 0) pdf.startSheet(plan_.width, plan_.height, offset_);
    pdf.drawCells(page, plan_.grid(slot_));
    if (afterCells_) afterCells_(pdf, plan_.grid(slot_), page);
    if (++slot_ == plan_.pagesPerSheet) {
      pdf.endSheet();
      slot_ = 0;
      ++sheets_;
    }
  });
}

void PdfWriter::endSheet() {
  if (finished_) throw std::logic_error("the PDF is finished");
  if (slot_ == 0) return;
  writing([&](GridPdf& pdf) {
    pdf.endSheet();
    slot_ = 0;
    ++sheets_;
  });
}

void PdfWriter::addSheet(double width, double height, std::span<const PlacedCells> parts) {
  // Closes a partly filled sheet and also refuses a finished document; slot_ is 0 afterwards, so
  // the next addPage starts a fresh sheet.
  endSheet();
  writing([&](GridPdf& pdf) {
    pdf.startSheet(width, height, offset_);
    for (const PlacedCells& part : parts) pdf.drawCells(*part.page, part.grid);
    pdf.endSheet();
    ++sheets_;
  });
}

void PdfWriter::finish() {
  if (finished_) return;
  writing([&](GridPdf& pdf) {
    if (slot_ > 0 || sheets_ == 0) {
      if (slot_ == 0) pdf.startSheet(plan_.width, plan_.height, offset_);  // a blank sheet
      pdf.endSheet();
      // The blank sheet of an empty document is not counted: sheetsOut stays 0.
      if (slot_ > 0) ++sheets_;
      slot_ = 0;
    }
    pdf.finish();
  });
  // Set only after success: a finish that failed throws the kept exception when called again,
  // instead of returning quietly.
  finished_ = true;
}

int PdfWriter::sheetsOut() const {
  return sheets_;
}

void drawPagePng(const Page& page, PaperKind paper, double dpi, const PdfWriter::ByteSink& sink,
                 const DrawingOptions& options) {
  // Written as a negated range so that NaN is refused too.
  if (!(dpi > 0 && dpi <= 2400))
    throw std::invalid_argument("a picture's resolution is 1 to 2400 dpi");
  const SheetPlan plan = sheetPlan(paper, isForm(paper) ? SheetKind::singleForm : options.sheet);
  // Layouts are in points, 72 to the inch: at 300 dpi a sheet 612 points wide becomes 2550 pixels.
  const double scale = dpi / 72;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             static_cast<int>(std::lround(plan.width * scale)),
                                             static_cast<int>(std::lround(plan.height * scale))));
  throwIfFailed(cairo_surface_status(surface.get()), "making the picture");
  Context cr(cairo_create(surface.get()));
  // A new RGB24 image is black, so the paper is painted white first.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  PagePainter painter(options.fontPath, options.afterCells);
  painter.paint(cr.get(), page, plan.grid(0));
  // A cairo context keeps its first error, so one check here covers all the drawing before it.
  throwIfFailed(cairo_status(cr.get()), "drawing the picture");
  cr.reset();
  // The sink's exception cannot pass through cairo: it is kept and thrown after.
  struct Delivery {
    const PdfWriter::ByteSink& sink;
    std::exception_ptr failure;
  } delivery{sink, nullptr};
  // Captures nothing, so that it converts to cairo's C callback; its state travels through the
  // closure pointer.
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    auto& d = *static_cast<Delivery*>(closure);
    try {
      d.sink(std::span<const std::uint8_t>(data, length));
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      d.failure = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  };
  const cairo_status_t written = cairo_surface_write_to_png_stream(surface.get(), write, &delivery);
  // Comes before the status check, which would otherwise hide the sink's own exception behind a
  // general write error.
  if (delivery.failure) std::rethrow_exception(delivery.failure);
  if (written != CAIRO_STATUS_SUCCESS) {
    throw DrawingError(std::string("writing the picture: ") + cairo_status_to_string(written));
  }
}

void drawPagePng(const Page& page, PaperKind paper, double dpi, const std::string& path,
                 const DrawingOptions& options) {
  // The file is emptied before drawing starts, so its old contents are gone even when the drawing
  // throws.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw DrawingError("writing " + path + ": it cannot be made");
  drawPagePng(
      page, paper, dpi,
      [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
      },
      options);
  // Closing flushes the last buffered bytes, so the check after it also catches a failure there;
  // earlier failed writes have already marked the stream.
  out.close();
  if (!out) throw DrawingError("writing " + path + ": it was not written whole");
}

}  // namespace kestrano
