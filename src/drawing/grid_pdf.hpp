#pragma once

// A PDF of pages of cells written directly: each line's glyphs as one text
// run placed on the grid, every glyph from one subset of the grid font
// written once at the end of the document; beside the cells, payment codes
// as image masks and glyph outlines as forms drawn again and again. This
// does in a few numbers a line what a general drawing library does in an
// operation a glyph.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "drawing/page_canvas.hpp"
#include "fonts/grid_font.hpp"
#include "pages/page_model.hpp"
#include "pages/sheet_layout.hpp"

namespace kestrano {

// Also the canvas of the page being drawn, for what goes beside the cells.
class GridPdf : public PageCanvas {
 public:
  using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

  // Writes the document's header at once; the sink reports a failure by throwing.
  GridPdf(const GridFont& font, ByteSink sink, const std::string& title);
  ~GridPdf() override;
  GridPdf(const GridPdf&) = delete;
  GridPdf& operator=(const GridPdf&) = delete;

  // A sheet of `width` x `height` points, then its pages' cells, then its
  // end; everything drawn on it is moved by `offset`.
  void startSheet(double width, double height, SheetOffset offset = {});
  void drawCells(const Page& page, const CellGrid& grid);
  void endSheet();
  // The modules as an image mask of one sample a module.
  void fillModules(const ModuleGrid& grid, std::span<const ModuleRun> runs) override;
  // Each shape is a form written once in the document, drawn from one pen
  // that moves from shape to shape.
  void fillShapes(std::span<const PlacedShape> shapes) override;
  // In the grid font, invisible (text render mode 3).
  void hiddenText(std::string_view text, double left, double baseline) override;
  // As text of the grid font whose actual text, for a reader, is nothing.
  bool seenText(std::string_view text, double x, double baseline, double size) override;
  // The font, the page tree and the cross-reference table.
  void finish();

 private:
  void write(std::string_view bytes);
  int startObject(int number = 0);  // 0: the next free number
  void writeStream(int number, std::string_view extra, std::string_view data, bool compress);
  void writeFont();
  int formOf(const GlyphShape* shape);
  void writeShapeForm(int number, const GlyphShape& shape);

  void appendLines(std::string& out, const Page& page, const CellGrid& grid, int from, int to);
  void addStretch(const Page& page, const CellGrid& grid, int from, int to, bool shared);
  static constexpr size_t mostStretchesKept = 1024;

  const GridFont& font_;
  ByteSink sink_;
  std::string title_;
  size_t offset_ = 0;
  std::vector<size_t> objectOffsets_;  // by object number; 0 not yet written
  std::vector<int> pageObjects_;
  std::string content_;  // the sheet being drawn
  std::string out_;      // bytes not yet handed to the sink
  double sheetWidth_ = 0;
  double sheetHeight_ = 0;
  bool used_[256] = {};                                   // the bytes drawn in the document
  std::vector<std::pair<const GlyphShape*, int>> forms_;  // each shape's form object
  enum Kind : std::uint8_t { blankGlyph, textGlyph, boxGlyph };
  Kind kinds_[256] = {};  // what each byte's glyph is, from the font
  // The streams of stretches of lines written, by their place and lines; the
  // sheet's streams in order; each place's lines on the last page drawn there.
  std::unordered_map<std::string, int> stretches_;
  std::vector<int> sheetLines_;
  std::unordered_map<std::string, std::vector<std::string>> lastLines_;
  std::string key_;          // the place in hand
  std::string lineStream_;   // the stream being made
  SheetOffset sheetOffset_;  // the sheets' translation, and its stream (0: none yet)
  int offsetStream_ = 0;
};

}  // namespace kestrano
