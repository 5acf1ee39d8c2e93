/*
 * Draws pages of text cells as a PDF fed to a byte sink, or one page as a PNG picture. PdfWriter
 * chooses its route when it is built: without an afterPage hook GridPdf writes the document,
 * otherwise PagePainter draws on a cairo PDF surface. Either way, pages fill the slots of a sheet
 * plan in turn, a full sheet goes out at once, and finish sends a part-filled one and closes the
 * document. Failures of the sink are kept and thrown again to the caller. The PNG functions use
 * the same PagePainter on an image surface.
 */
#include "drawing/page_drawing.hpp"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <utility>
#include <vector>

#include "drawing/grid_font.hpp"
#include "drawing/grid_pdf.hpp"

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

// A cairo surface or context keeps its first error and ignores later drawing, so one check after a
// batch of calls is enough.
void throwIfFailed(cairo_status_t status, const char* doing) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw DrawingError(std::string(doing) + ": " + cairo_status_to_string(status));
  }
}

// Draws pages' cells with one font; its buffers serve page after page.
class PagePainter {
 public:
  PagePainter(const std::string& fontPath, PageHook hook, CanvasHook canvasHook)
      : font_(GridFont::shared(gridFontPath(fontPath))),
        hook_(std::move(hook)),
        canvasHook_(std::move(canvasHook)) {
    options_ = cairo_font_options_create();
    // Outlines as drawn, at the computed places: hinting would pull the
    // stretched glyphs off the line edges in pictures.
    cairo_font_options_set_hint_style(options_, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options_, CAIRO_HINT_METRICS_OFF);
  }
  ~PagePainter() { cairo_font_options_destroy(options_); }
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  void paint(cairo_t* cr, const Page& page, const CellGrid& grid) {
    cairo_save(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_font_face(cr, font_.face());
    cairo_set_font_options(cr, options_);
    // Lines beyond the grid's last are not drawn.
    const int lines = std::min(static_cast<int>(page.lines.size()), grid.lines);
    for (int line = 0; line < lines; ++line)
      gatherLine(page.lines[static_cast<size_t>(line)], grid, line);
    show(cr, text_, false);
    show(cr, boxes_, true);
    cairo_restore(cr);
    struct Restore {
      cairo_t* cr;
      ~Restore() { cairo_restore(cr); }
    };
    // Each hook starts from the caller's own cairo state, since the restore above dropped the
    // cells' font and colour; black is therefore set again here. The guard restores that state
    // even when a hook throws.
    if (canvasHook_) {
      cairo_save(cr);
      Restore restore{cr};
      cairo_set_source_rgb(cr, 0, 0, 0);
      CairoCanvas canvas(cr);
      canvasHook_(canvas, grid, page);
    }
    if (hook_) {
      cairo_save(cr);
      Restore restore{cr};
      hook_(cr, grid, page);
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
      // The cast keeps the index within 0 to 255: where char is signed, byte 0xC4 would otherwise
      // arrive as -60 instead of 196.
      const GridFont::Glyph& g = font_.glyph(static_cast<std::uint8_t>(cells[column]));
      if (g.blank) continue;
      std::vector<cairo_glyph_t>& run = g.stretched ? boxes_ : text_;
      const double baseline = g.stretched ? font_.boxBaseline() : font_.textBaseline();
      run.push_back(
          {g.index, grid.cellLeft(static_cast<int>(column)), grid.lineTop(line) + baseline});
    }
  }

  // The font matrix applies to a whole cairo_show_glyphs call, which is why stretched and plain
  // glyphs need separate runs. Clearing the run keeps its memory for the next page and keeps this
  // page's glyphs off it.
  void show(cairo_t* cr, std::vector<cairo_glyph_t>& run, bool stretched) {
    if (run.empty()) return;
    cairo_set_font_matrix(cr, stretched ? &font_.boxMatrix() : &font_.textMatrix());
    cairo_show_glyphs(cr, run.data(), static_cast<int>(run.size()));
    run.clear();
  }

  const GridFont& font_;
  PageHook hook_;
  CanvasHook canvasHook_;
  cairo_font_options_t* options_ = nullptr;
  std::vector<cairo_glyph_t> text_;
  std::vector<cairo_glyph_t> boxes_;
};

}  // namespace

// Member order matters: members are destroyed in reverse, so the context goes before its surface,
// and both before the sink and flags that State::write uses while cairo shuts the surface down.
struct PdfWriter::State {
  // Members are initialised in declaration order, so canvasHook copies afterCells before painter
  // moves it away; declaring painter first would leave canvasHook with a moved-from hook.
  State(PaperKind paper, ByteSink byteSink, DrawingOptions options)
      : sink(std::move(byteSink)),
        plan(sheetPlan(paper, options.sheet)),
        canvasHook(options.afterCells),
        painter(options.fontPath, std::move(options.afterPage), std::move(options.afterCells)) {}
  // An unfinished document is abandoned (also when the writer's constructor
  // failed): what cairo writes while it is destroyed goes nowhere.
  ~State() {
    if (!finished) abandoned = true;
  }

  // cairo is C: the sink's exception is kept here and thrown again on our side.
  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* state = static_cast<State*>(closure);
    if (state->abandoned) return CAIRO_STATUS_SUCCESS;
    // After one failure the sink is not called again, so the first exception is the one kept.
    if (state->sinkError) return CAIRO_STATUS_WRITE_ERROR;
    try {
      state->sink(std::span(data, length));
      return CAIRO_STATUS_SUCCESS;
    } catch (...) {
      state->sinkError = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
  }

  // The sink's exception comes first because cairo knows it only as a general write error, which
  // would hide the cause. Only the cairo route may call this, as the other leaves surface and
  // context null.
  void check(const char* doing) const {
    if (sinkError) std::rethrow_exception(sinkError);
    throwIfFailed(cairo_surface_status(surface.get()), doing);
    throwIfFailed(cairo_status(cr.get()), doing);
  }

  ByteSink sink;
  std::exception_ptr sinkError;
  bool abandoned = false;
  bool finished = false;
  SheetPlan plan;
  CanvasHook canvasHook;
  PagePainter painter;
  std::unique_ptr<GridPdf> cells;  // pages of cells alone; else cairo draws them
  Surface surface;
  Context cr;
  int slot = 0;  // the next page's place on the sheet
  int sheets = 0;
};

PdfWriter::PdfWriter(PaperKind paper, ByteSink sink, DrawingOptions options,
                     const std::string& title) {
  // Both values are read before options is moved into the state.
  const bool cellsAlone = !options.afterPage;
  const std::string fontPath = options.fontPath;
  state_ = std::make_unique<State>(paper, std::move(sink), std::move(options));
  State& s = *state_;
  if (cellsAlone) {
    s.cells = std::make_unique<GridPdf>(
        GridFont::shared(gridFontPath(fontPath)),
        [&s](std::span<const std::uint8_t> bytes) { s.sink(bytes); }, title);
    return;
  }
  s.surface.reset(
      cairo_pdf_surface_create_for_stream(&State::write, &s, s.plan.width, s.plan.height));
  s.cr.reset(cairo_create(s.surface.get()));
  if (!title.empty())
    cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_CREATOR, "KESTRANO");
  s.check("starting the PDF");
}

PdfWriter::~PdfWriter() = default;

// A failure of the sink while the cells are written is the writer's from then on.
template <typename Work>
void PdfWriter::writeCells(Work&& work) {
  State& s = *state_;
  if (s.sinkError) std::rethrow_exception(s.sinkError);
  try {
    work(*s.cells);
  } catch (...) {
    // Whatever the work throws, a hook's exception included, is kept, and later calls throw it
    // again instead of adding to a half-written document.
    s.sinkError = std::current_exception();
    throw;
  }
}

void PdfWriter::addPage(const Page& page) {
  State& s = *state_;
  if (s.finished) throw std::logic_error("the PDF is finished");
  if (s.cells) {
    writeCells([&](GridPdf& pdf) {
      if (s.slot == 0) pdf.startSheet(s.plan.width, s.plan.height);
      pdf.drawCells(page, s.plan.grid(s.slot));
      if (s.canvasHook) s.canvasHook(pdf, s.plan.grid(s.slot), page);
      // With two pages a sheet, the first page takes slot 0 and leaves slot at 1; the second is
      // drawn in slot 1, brings slot to 2, ends the sheet and sets slot back to 0.
      if (++s.slot == s.plan.pagesPerSheet) {
        pdf.endSheet();
        s.slot = 0;
        ++s.sheets;
      }
    });
    return;
  }
  s.check("drawing a page");
  s.painter.paint(s.cr.get(), page, s.plan.grid(s.slot));
  if (++s.slot == s.plan.pagesPerSheet) {
    cairo_show_page(s.cr.get());
    s.slot = 0;
    ++s.sheets;
  }
  s.check("drawing a page");
}

void PdfWriter::finish() {
  State& s = *state_;
  if (s.finished) return;
  if (s.cells) {
    writeCells([&](GridPdf& pdf) {
      // Three pages at two a sheet arrive here with slot 1 and sheets 1: the open sheet is ended
      // and sheets becomes 2. A document without pages gets a blank sheet, which sheets does not
      // count.
      if (s.slot > 0 || s.sheets == 0) {
        if (s.slot == 0)
          pdf.startSheet(s.plan.width, s.plan.height);  // a blank sheet, as cairo gives
        pdf.endSheet();
        if (s.slot > 0) ++s.sheets;
        s.slot = 0;
      }
      pdf.finish();
    });
    s.finished = true;
    return;
  }
  s.check("drawing a page");
  if (s.slot > 0) {
    cairo_show_page(s.cr.get());
    s.slot = 0;
    ++s.sheets;
  }
  s.check("drawing a page");
  s.cr.reset();
  // Finishing makes cairo write the rest of the document through State::write, so the sink can
  // still fail here; hence the checks that follow.
  cairo_surface_finish(s.surface.get());
  s.finished = true;
  if (s.sinkError) std::rethrow_exception(s.sinkError);
  throwIfFailed(cairo_surface_status(s.surface.get()), "writing the PDF");
}

int PdfWriter::sheetsOut() const {
  return state_->sheets;
}

void drawPagePng(const Page& page, PaperKind paper, double dpi, const PdfWriter::ByteSink& sink,
                 const DrawingOptions& options) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(dpi > 0 && dpi <= 2400))
    throw std::invalid_argument("a picture's resolution is 1 to 2400 dpi");
  const SheetPlan plan = sheetPlan(paper, isForm(paper) ? SheetKind::singleForm : options.sheet);
  // Pixels per point, at 72 points an inch: at 150 dpi a sheet 612 points wide becomes 1275
  // pixels.
  const double scale = dpi / 72;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24,
                                             static_cast<int>(std::lround(plan.width * scale)),
                                             static_cast<int>(std::lround(plan.height * scale))));
  throwIfFailed(cairo_surface_status(surface.get()), "making the picture");
  Context cr(cairo_create(surface.get()));
  // A new image surface is all zeros, which is black in RGB24, so the paper is painted white
  // first.
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  PagePainter painter(options.fontPath, options.afterPage, options.afterCells);
  painter.paint(cr.get(), page, plan.grid(0));
  throwIfFailed(cairo_status(cr.get()), "drawing the picture");
  cr.reset();
  // The sink's exception cannot pass through cairo: it is kept and thrown after.
  struct Delivery {
    const PdfWriter::ByteSink& sink;
    std::exception_ptr failure;
  } delivery{sink, nullptr};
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
  if (delivery.failure) std::rethrow_exception(delivery.failure);
  if (written != CAIRO_STATUS_SUCCESS) {
    throw DrawingError(std::string("writing the picture: ") + cairo_status_to_string(written));
  }
}

void drawPagePng(const Page& page, PaperKind paper, double dpi, const std::string& path,
                 const DrawingOptions& options) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw DrawingError("writing " + path + ": it cannot be made");
  drawPagePng(
      page, paper, dpi,
      [&out](std::span<const std::uint8_t> bytes) {
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
      },
      options);
  // A failed write only sets the stream's error state, which stays set; closing flushes what is
  // still buffered, so the test after it covers every write.
  out.close();
  if (!out) throw DrawingError("writing " + path + ": it was not written whole");
}

}  // namespace kestrano
