#include "drawing/grid_pdf.hpp"

#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>

#include "drawing/page_drawing.hpp"
#include "rules/cp437.hpp"

namespace kestrano {
namespace {

// The objects every document has, written at its end; the pages' come after.
enum : int {
  catalogObject = 1,
  pagesObject,
  infoObject,
  fontObject,
  cidFontObject,
  descriptorObject,
  fontFileObject,
  toUnicodeObject,
  cidToGidObject,
  resourcesObject,  // the pages' one resource list: the font and the glyph forms
  encodingObject,   // the font's codes: one byte a glyph
  firstFreeObject
};

// A number given in units of 10^-decimals as PDF writes it: no trailing
// zeros. Done in integers: the content streams hold thousands of numbers a page.
void appendScaled(std::string& out, long long scaled, int decimals) {
  static constexpr long long scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  const long long scale = scales[decimals];
  if (scaled < 0) {
    out += '-';
    scaled = -scaled;
  }
  char digits[24];
  const auto [end, fault] = std::to_chars(digits, digits + sizeof digits, scaled / scale);
  out.append(digits, end);
  long long fraction = scaled % scale;
  if (fraction == 0) return;
  int places = decimals;
  while (fraction % 10 == 0) {
    fraction /= 10;
    --places;
  }
  out += '.';
  char text[8];
  for (int i = places - 1; i >= 0; --i, fraction /= 10)
    text[i] = static_cast<char>('0' + fraction % 10);
  out.append(text, static_cast<size_t>(places));
}

long long thousandths(double value) {
  return std::llround(value * 1000);
}

// A step of the pen, "dx dy", given in thousandths of a point.
void appendStep(std::string& out, long long dx, long long dy) {
  appendScaled(out, dx, 3);
  out += ' ';
  appendScaled(out, dy, 3);
}

// A number as PDF writes it: at most `decimals` places.
void appendNumber(std::string& out, double value, int decimals = 3) {
  static constexpr double scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
  appendScaled(out, std::llround(value * scales[decimals]), decimals);
}

void appendHex(std::string& out, unsigned value, int digits) {
  static constexpr char hex[] = "0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += hex[(value >> shift) & 15];
}

void appendInteger(std::string& out, long long value) {
  char text[24];
  const auto [end, fault] = std::to_chars(text, text + sizeof text, value);
  out.append(text, end);
}

// The whole of each stream is at hand, so it is compressed in one call by
// libdeflate, which does it in less than half zlib's time.
class Deflater {
 public:
  explicit Deflater(int level) : compressor_(libdeflate_alloc_compressor(level)) {
    if (compressor_ == nullptr) throw DrawingError("no memory to compress the PDF");
  }
  ~Deflater() { libdeflate_free_compressor(compressor_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // The stream compressed, in a buffer kept for the next one.
  std::string_view operator()(std::string_view data) {
    const size_t bound = libdeflate_zlib_compress_bound(compressor_, data.size());
    if (out_.size() < bound) out_.resize(bound);
    const size_t size =
        libdeflate_zlib_compress(compressor_, data.data(), data.size(), out_.data(), out_.size());
    if (size == 0) throw DrawingError("compressing the PDF failed");
    return {out_.data(), size};
  }

 private:
  libdeflate_compressor* compressor_;
  std::string out_;
};

// A page's stream, at the fastest level: a few per cent bigger than zlib's
// default, in a third of its time. Valid until the next call.
std::string_view deflated(std::string_view data) {
  static thread_local Deflater deflater(1);
  return deflater(data);
}

// What is compressed once and written into many documents (the font), as
// small as it gets. The compressor of that level takes megabytes, so it is
// made for the call only.
std::string deflatedSmallest(std::string_view data) {
  Deflater deflater(12);
  return std::string(deflater(data));
}

// A text for the document's information: UTF-16 with its byte order mark, in hex.
std::string pdfTextOf(const std::string& utf8) {
  std::string out = "<FEFF";
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? c : c & (0x3F >> (length - 1));
    for (size_t k = 1; k < static_cast<size_t>(length) && i + k < utf8.size(); ++k)
      code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<size_t>(length);
    if (code >= 0x10000) {
      code -= 0x10000;
      appendHex(out, 0xD800 + (code >> 10), 4);
      appendHex(out, 0xDC00 + (code & 0x3FF), 4);
    } else {
      appendHex(out, code, 4);
    }
  }
  return out + ">";
}

// A subset of the grid font with the glyphs of some bytes, ready to embed.
struct FontSubset {
  std::string file;       // the TrueType subset, compressed
  size_t fileLength = 0;  // before compression
  std::string cidToGid;   // each byte's glyph in the subset, compressed
  std::string tag;        // the subset's six letters
};

// Subsets made once for each set of bytes a document uses: a batch's
// documents mostly use the same ones, and their font is then written
// without subsetting or compressing it again.
class SubsetCache {
 public:
  static SubsetCache& shared() {
    static SubsetCache cache;
    return cache;
  }

  const FontSubset& subset(const GridFont& font, const bool (&used)[256]) {
    const std::lock_guard lock(guard_);
    std::string key = font.path() + '\n';
    for (int byte = 0; byte < 256; ++byte) key += used[byte] ? '1' : '0';
    if (const auto found = subsets_.find(key); found != subsets_.end()) return found->second;
    if (subsets_.size() >= mostKept) subsets_.clear();
    return subsets_.emplace(key, make(font, used, key)).first->second;
  }

 private:
  static constexpr size_t mostKept = 256;

  hb_face_t* face(const GridFont& font) {
    hb_face_t*& face = faces_[font.path()];
    if (face == nullptr) {
      hb_blob_t* blob = hb_blob_create_from_file_or_fail(font.path().c_str());
      if (blob == nullptr) throw DrawingError("the font " + font.path() + " could not be read");
      face = hb_face_create(blob, 0);
      hb_blob_destroy(blob);
    }
    return face;
  }

  FontSubset make(const GridFont& font, const bool (&used)[256], const std::string& key) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) throw DrawingError("no memory to subset the font");
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (int byte = 0; byte < 256; ++byte) {
      if (used[byte])
        hb_set_add(glyphs,
                   static_cast<hb_codepoint_t>(font.glyph(static_cast<std::uint8_t>(byte)).index));
    }
    // Outlines only: the pages are drawn unhinted, and no text is shaped.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* table : {"GSUB", "GPOS", "GDEF", "kern", "morx", "kerx"})
      hb_set_add(dropped, hb_tag_from_string(table, 4));
    hb_subset_plan_t* plan = hb_subset_plan_create_or_fail(face(font), input);
    hb_subset_input_destroy(input);
    if (plan == nullptr) throw DrawingError("the font " + font.path() + " could not be subset");
    const hb_map_t* newGlyph = hb_subset_plan_old_to_new_glyph_mapping(plan);
    std::string cidToGid;
    for (int byte = 0; byte < 256; ++byte) {
      hb_codepoint_t gid = 0;
      if (used[byte]) {
        gid = hb_map_get(newGlyph, static_cast<hb_codepoint_t>(
                                       font.glyph(static_cast<std::uint8_t>(byte)).index));
        if (gid == HB_MAP_VALUE_INVALID) gid = 0;
      }
      cidToGid += static_cast<char>(gid >> 8);
      cidToGid += static_cast<char>(gid & 0xFF);
    }
    hb_face_t* subset = hb_subset_plan_execute_or_fail(plan);
    hb_subset_plan_destroy(plan);
    if (subset == nullptr) throw DrawingError("the font " + font.path() + " could not be subset");
    hb_blob_t* blob = hb_face_reference_blob(subset);
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FontSubset made;
    made.file = deflatedSmallest(std::string_view(data, length));
    made.fileLength = length;
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    made.cidToGid = deflatedSmallest(cidToGid);
    size_t hash = std::hash<std::string>{}(key);
    for (int i = 0; i < 6; ++i, hash /= 26) made.tag += static_cast<char>('A' + hash % 26);
    return made;
  }

  SubsetCache() = default;
  ~SubsetCache() {
    for (auto& [path, face] : faces_) hb_face_destroy(face);
  }

  std::mutex guard_;
  std::map<std::string, hb_face_t*> faces_;  // kept for the life of the process
  std::map<std::string, FontSubset> subsets_;
};

}  // namespace

GridPdf::GridPdf(const GridFont& font, ByteSink sink, const std::string& title)
    : font_(font), sink_(std::move(sink)), title_(title), objectOffsets_(firstFreeObject, 0) {
  for (int byte = 0; byte < 256; ++byte) {
    const GridFont::Glyph& g = font.glyph(static_cast<std::uint8_t>(byte));
    kinds_[byte] = g.blank ? blankGlyph : g.stretched ? boxGlyph : textGlyph;
  }
  write("%PDF-1.5\n%\xE2\xE3\xCF\xD3\n");
}

GridPdf::~GridPdf() = default;

void GridPdf::write(std::string_view bytes) {
  out_.append(bytes);
  offset_ += bytes.size();
  if (out_.size() >= 65536) {
    sink_(std::span(reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()));
    out_.clear();
  }
}

int GridPdf::startObject(int number) {
  if (number == 0) {
    number = static_cast<int>(objectOffsets_.size());
    objectOffsets_.push_back(0);
  }
  objectOffsets_[static_cast<size_t>(number)] = offset_;
  write(std::to_string(number) + " 0 obj\n");
  return number;
}

void GridPdf::writeStream(int number, std::string_view extra, std::string_view data,
                          bool compress) {
  const std::string_view body = compress ? deflated(data) : data;
  startObject(number);
  write("<< /Length " + std::to_string(body.size()) + (compress ? " /Filter /FlateDecode" : ""));
  write(extra);
  write(" >>\nstream\n");
  write(body);
  write("\nendstream\nendobj\n");
}

void GridPdf::startSheet(double width, double height, SheetOffset offset) {
  // Lines drawn at a place of a sheet of another size are not at that place here.
  if (width != sheetWidth_ || height != sheetHeight_) {
    stretches_.clear();
    lastLines_.clear();
  }
  sheetWidth_ = width;
  sheetHeight_ = height;
  content_.clear();
  sheetLines_.clear();
  // Everything on the sheet moved at once: its contents begin with one
  // translation (y runs up), a stream written once for the document.
  if (offset.right != 0 || offset.down != 0) {
    if (offsetStream_ == 0 || !(offset == sheetOffset_)) {
      std::string move = "1 0 0 1 ";
      appendNumber(move, offset.right, 4);
      move += ' ';
      appendNumber(move, -offset.down, 4);
      move += " cm\n";
      offsetStream_ = static_cast<int>(objectOffsets_.size());
      objectOffsets_.push_back(0);
      writeStream(offsetStream_, "", move, false);
      sheetOffset_ = offset;
    }
    sheetLines_.push_back(offsetStream_);
  }
}

namespace {

// A cell's byte in a literal string: the string's delimiters and the escape
// character escaped, and control bytes in octal, so that no reader takes one
// for the end of a line.
void appendLiteral(std::string& out, std::uint8_t byte) {
  if (byte == '(' || byte == ')' || byte == '\\') {
    out += '\\';
    out += static_cast<char>(byte);
  } else if (byte < 32 || byte == 127) {
    const char octal[] = {'\\', static_cast<char>('0' + (byte >> 6)),
                          static_cast<char>('0' + ((byte >> 3) & 7)),
                          static_cast<char>('0' + (byte & 7))};
    out.append(octal, sizeof octal);
  } else {
    out += static_cast<char>(byte);
  }
}

// Blank cells between glyphs up to this many are written as spaces, a byte
// each; a longer gap as one move of the pen.
constexpr int mostSpacesInARun = 8;

}  // namespace

// The glyphs of lines `from` to `to` - 1, each line's glyphs of one kind as
// one run from its first glyph on, one byte a glyph, each run placed by a
// move from the one before; the text glyphs first, then the box glyphs,
// stretched by the font's size and a horizontal scale (inside q and Q, so
// that the scale stays theirs).
void GridPdf::appendLines(std::string& out, const Page& page, const CellGrid& grid, int from,
                          int to) {
  for (const bool stretched : {false, true}) {
    const cairo_matrix_t& matrix = stretched ? font_.boxMatrix() : font_.textMatrix();
    const double baseline = stretched ? font_.boxBaseline() : font_.textBaseline();
    const double cellUnits =
        cellWidth * 1000 / matrix.xx;  // the pen's move of one cell, in text space
    const Kind kind = stretched ? boxGlyph : textGlyph;
    bool started = false;
    long long runX = 0, runY = 0;  // where the last run began, in thousandths of a point
    for (int line = from; line < to; ++line) {
      const std::string& cells = page.lines[static_cast<size_t>(line)];
      const size_t end = std::min(cells.size(), static_cast<size_t>(gridColumns));
      int pen = -1;  // the column the pen stands at, in the line's run
      for (size_t column = 0; column < end; ++column) {
        const auto byte = static_cast<std::uint8_t>(cells[column]);
        if (kinds_[byte] != kind) continue;
        used_[byte] = true;
        const int at = static_cast<int>(column);
        if (!started) {
          out += stretched ? "q BT\n/F " : "BT\n/F ";
          appendNumber(out, matrix.yy, 6);
          out += " Tf\n";
          if (matrix.xx != matrix.yy) {
            appendNumber(out, 100 * matrix.xx / matrix.yy, 6);
            out += " Tz\n";
          }
          started = true;
        }
        if (pen < 0) {
          const long long x = thousandths(grid.cellLeft(at));
          const long long y = thousandths(sheetHeight_ - (grid.lineTop(line) + baseline));
          appendStep(out, x - runX, y - runY);
          out += " Td [(";
          runX = x;
          runY = y;
        } else if (at - pen <= mostSpacesInARun) {
          out.append(static_cast<size_t>(at - pen), ' ');
          used_[static_cast<unsigned char>(' ')] = true;
        } else {
          out += ')';
          appendNumber(out, -(at - pen) * cellUnits);
          out += '(';
        }
        appendLiteral(out, byte);
        pen = at + 1;
      }
      if (pen >= 0) out += ")]TJ\n";
    }
    if (started) out += stretched ? "ET Q\n" : "ET\n";
  }
}

// A page's lines go in content streams of their own, which the sheet's page
// lists in order: a stretch of lines that is as the last page at this place
// had it (a coupon's letterhead, headings and mail block, page after page)
// is written once and named again by every page that has it; the lines
// between (the payment lines) are written for the page.
void GridPdf::drawCells(const Page& page, const CellGrid& grid) {
  const int lines = std::min(static_cast<int>(page.lines.size()), grid.lines);
  const long long place[2] = {thousandths(grid.left), thousandths(grid.top)};
  std::string& placeKey = key_;
  placeKey.assign(reinterpret_cast<const char*>(place), sizeof place);
  std::vector<std::string>& before = lastLines_[placeKey];
  before.resize(static_cast<size_t>(lines));
  const auto blank = [](const std::string& cells) {
    return cells.find_first_not_of(' ') == std::string::npos;
  };
  const auto asBefore = [&](int line) {
    const std::string& cells = page.lines[static_cast<size_t>(line)];
    return cells == before[static_cast<size_t>(line)] && !blank(cells);
  };
  for (int from = 0; from < lines;) {
    // A stretch: lines all as before, or all not; blank lines go with either.
    int to = from;
    std::optional<bool> same;
    for (; to < lines; ++to) {
      if (blank(page.lines[static_cast<size_t>(to)])) continue;
      if (same && *same != asBefore(to)) break;
      same = asBefore(to);
    }
    if (same) addStretch(page, grid, from, to, *same);
    from = to;
  }
  for (int line = 0; line < lines; ++line)
    before[static_cast<size_t>(line)] = page.lines[static_cast<size_t>(line)];
}

void GridPdf::addStretch(const Page& page, const CellGrid& grid, int from, int to, bool shared) {
  std::string key;
  if (shared) {
    key = key_;
    key.append(reinterpret_cast<const char*>(&from), sizeof from);
    for (int line = from; line < to; ++line) (key += page.lines[static_cast<size_t>(line)]) += '\n';
    if (const auto found = stretches_.find(key); found != stretches_.end()) {
      sheetLines_.push_back(found->second);
      return;
    }
  }
  std::string& stream = lineStream_;
  stream.clear();
  appendLines(stream, page, grid, from, to);
  if (stream.empty()) return;
  const int number = static_cast<int>(objectOffsets_.size());
  objectOffsets_.push_back(0);
  // A few hundred bytes gain little from compression, and cost its setting up.
  writeStream(number, "", stream, stream.size() > 256);
  sheetLines_.push_back(number);
  if (!shared) return;
  if (stretches_.size() >= mostStretchesKept) stretches_.clear();
  stretches_.emplace(std::move(key), number);
}

// The sheet's own stream holds what is drawn beside its lines (the marks),
// after them.
void GridPdf::endSheet() {
  if (!content_.empty() || sheetLines_.empty()) {
    const int content = static_cast<int>(objectOffsets_.size());
    objectOffsets_.push_back(0);
    writeStream(content, "", content_, true);
    sheetLines_.push_back(content);
  }
  const int pageObject = startObject();
  std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
  appendNumber(page, sheetWidth_);
  page += ' ';
  appendNumber(page, sheetHeight_);
  page += "] /Resources 10 0 R /Contents [";
  for (const int stream : sheetLines_) {
    appendInteger(page, stream);
    page += " 0 R ";
  }
  page.back() = ']';
  page += " >>\nendobj\n";
  write(page);
  pageObjects_.push_back(pageObject);
  content_.clear();
  sheetLines_.clear();
}

// The modules as an image mask of one sample a module, painted in black: a
// few bytes a code, where rectangles take a dozen a bar to write and compress.
void GridPdf::fillModules(const ModuleGrid& grid, std::span<const ModuleRun> runs) {
  if (runs.empty()) return;
  int columns = 0, rows = 0;
  for (const ModuleRun& r : runs) {
    columns = std::max(columns, r.column + r.columns);
    rows = std::max(rows, r.row + r.rows);
  }
  const size_t rowBytes = (static_cast<size_t>(columns) + 7) / 8;
  std::vector<std::uint8_t> dark(rowBytes * static_cast<size_t>(rows));
  for (const ModuleRun& r : runs) {
    for (int row = r.row; row < r.row + r.rows; ++row) {
      std::uint8_t* line = dark.data() + static_cast<size_t>(row) * rowBytes;
      for (int column = r.column; column < r.column + r.columns; ++column)
        line[column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
    }
  }
  // The image's unit square stretched over the modules, its first row at the top.
  content_ += "q ";
  appendNumber(content_, columns * grid.moduleWidth, 4);
  content_ += " 0 0 ";
  appendNumber(content_, rows * grid.moduleHeight, 4);
  content_ += ' ';
  appendNumber(content_, grid.left, 4);
  content_ += ' ';
  appendNumber(content_, sheetHeight_ - grid.top - rows * grid.moduleHeight, 4);
  content_ += " cm\nBI /W ";
  appendInteger(content_, columns);
  content_ += " /H ";
  appendInteger(content_, rows);
  // In hexadecimal, so that no byte of the samples reads as the image's end.
  content_ += " /IM true /D [1 0] /F /AHx ID\n";
  for (const std::uint8_t byte : dark) appendHex(content_, byte, 2);
  content_ += ">\nEI Q\n";
}

// The pen moves in whole thousandths of a point, so that its steps add up
// to each shape's place exactly.
void GridPdf::fillShapes(std::span<const PlacedShape> shapes) {
  if (shapes.empty()) return;
  content_ += "q";
  long long penX = 0, penY = 0;  // thousandths of a point, y running up
  for (const PlacedShape& placed : shapes) {
    const long long x = thousandths(placed.x);
    const long long y = thousandths(sheetHeight_ - placed.y);
    if (x != penX || y != penY) {
      content_ += " 1 0 0 1 ";
      appendStep(content_, x - penX, y - penY);
      content_ += " cm";
      penX = x;
      penY = y;
    }
    content_ += " /g";
    appendInteger(content_, formOf(placed.shape));
    content_ += " Do";
  }
  content_ += " Q\n";
}

void GridPdf::hiddenText(std::string_view text, double left, double baseline) {
  if (text.empty()) return;
  const cairo_matrix_t& matrix = font_.textMatrix();
  content_ += "BT 3 Tr\n/F ";
  appendNumber(content_, matrix.yy, 6);
  content_ += " Tf\n";
  if (matrix.xx != matrix.yy) {
    appendNumber(content_, 100 * matrix.xx / matrix.yy, 6);
    content_ += " Tz\n";
  }
  appendStep(content_, thousandths(left), thousandths(sheetHeight_ - baseline));
  content_ += " Td (";
  for (const char ch : text) {
    const auto byte = static_cast<std::uint8_t>(ch);
    used_[byte] = true;
    appendLiteral(content_, byte);
  }
  content_ += ") Tj ET\n";
}

bool GridPdf::seenText(std::string_view text, double x, double baseline, double size) {
  content_ += "/Span << /ActualText () >> BDC BT\n/F ";
  appendNumber(content_, size, 6);
  content_ += " Tf\n";
  appendStep(content_, thousandths(x), thousandths(sheetHeight_ - baseline));
  content_ += " Td (";
  for (const char ch : text) {
    const auto byte = static_cast<std::uint8_t>(ch);
    used_[byte] = true;
    appendLiteral(content_, byte);
  }
  content_ += ") Tj ET EMC\n";
  return true;
}

// A document draws a few shapes: they are looked for one by one.
int GridPdf::formOf(const GlyphShape* shape) {
  for (const auto& [known, form] : forms_) {
    if (known == shape) return form;
  }
  const int form = static_cast<int>(objectOffsets_.size());
  objectOffsets_.push_back(0);
  forms_.emplace_back(shape, form);
  return form;
}

void GridPdf::writeFont() {
  const FontSubset& subset = SubsetCache::shared().subset(font_, used_);
  const GridFont::Facts& facts = font_.facts();
  const std::string name = "/" + subset.tag + "+" + facts.postScriptName;
  const double cellUnits = cellWidth * 1000 / font_.textMatrix().xx;

  startObject(fontObject);
  write("<< /Type /Font /Subtype /Type0 /BaseFont " + name +
        " /Encoding 11 0 R /DescendantFonts [5 0 R] /ToUnicode 8 0 R >>\nendobj\n");
  startObject(cidFontObject);
  std::string cid = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + name +
                    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                    " /FontDescriptor 6 0 R /CIDToGIDMap 9 0 R /W [0 255 ";
  appendNumber(cid, cellUnits, 4);  // readers take a default width in whole units only
  write(cid + "] >>\nendobj\n");
  startObject(descriptorObject);
  std::string descriptor = "<< /Type /FontDescriptor /FontName " + name + " /Flags 33 /FontBBox [";
  for (const double edge : facts.bbox) {
    appendNumber(descriptor, edge, 0);
    descriptor += ' ';
  }
  descriptor.back() = ']';
  descriptor += " /ItalicAngle 0 /Ascent ";
  appendNumber(descriptor, facts.ascent, 0);
  descriptor += " /Descent ";
  appendNumber(descriptor, facts.descent, 0);
  descriptor += " /CapHeight ";
  appendNumber(descriptor, facts.capHeight, 0);
  write(descriptor + " /StemV 80 /FontFile2 7 0 R >>\nendobj\n");

  startObject(fontFileObject);
  write("<< /Length " + std::to_string(subset.file.size()) + " /Filter /FlateDecode /Length1 " +
        std::to_string(subset.fileLength) + " >>\nstream\n");
  write(subset.file);
  write("\nendstream\nendobj\n");
  startObject(cidToGidObject);
  write("<< /Length " + std::to_string(subset.cidToGid.size()) +
        " /Filter /FlateDecode >>\nstream\n");
  write(subset.cidToGid);
  write("\nendstream\nendobj\n");

  // Each byte's character, so that the page's text reads back.
  std::string map =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
  std::vector<int> bytes;
  for (int byte = 0; byte < 256; ++byte)
    if (used_[byte]) bytes.push_back(byte);
  for (size_t first = 0; first < bytes.size(); first += 100) {
    const size_t count = std::min<size_t>(100, bytes.size() - first);
    map += std::to_string(count) + " beginbfchar\n";
    for (size_t i = first; i < first + count; ++i) {
      map += '<';
      appendHex(map, static_cast<unsigned>(bytes[i]), 2);
      map += "> <";
      appendHex(map, cp437Glyph(static_cast<std::uint8_t>(bytes[i])), 4);
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  writeStream(toUnicodeObject, "", map, true);

  // A byte is the glyph's number, which the CIDToGIDMap takes to the subset's glyph.
  static const std::string byteCodes =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> def\n"
      "/CMapName /KestranoBytes def\n/CMapType 1 def\n"
      "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
      "1 begincidrange\n<00> <FF> 0\nendcidrange\n"
      "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
  writeStream(encodingObject,
              " /Type /CMap /CMapName /KestranoBytes"
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>",
              byteCodes, false);
}

// A shape's outline is compressed once for the process: a batch's documents
// draw the same few glyphs again and again.
void GridPdf::writeShapeForm(int number, const GlyphShape& shape) {
  static std::mutex guard;
  static std::map<const GlyphShape*, std::string> packed;  // shapes live as long
  std::string form;
  {
    const std::lock_guard lock(guard);
    std::string& body = packed[&shape];
    if (body.empty()) body = deflatedSmallest(shape.pdf);
    form = "<< /Length " + std::to_string(body.size()) +
           " /Filter /FlateDecode /Type /XObject /Subtype /Form /BBox [";
    for (const double edge : {-shape.size, -shape.size, 2 * shape.size, 2 * shape.size}) {
      appendNumber(form, edge);
      form += ' ';
    }
    form.back() = ']';
    form += " >>\nstream\n";
    form += body;
  }
  startObject(number);
  write(form);
  write("\nendstream\nendobj\n");
}

void GridPdf::finish() {
  writeFont();
  std::string resources = "<< /Font << /F 4 0 R >>";
  if (!forms_.empty()) {
    resources += " /XObject <<";
    for (const auto& [shape, form] : forms_) {  // in the order of their numbers
      resources += " /g" + std::to_string(form) + ' ' + std::to_string(form) + " 0 R";
      writeShapeForm(form, *shape);
    }
    resources += " >>";
  }
  startObject(resourcesObject);
  write(resources + " >>\nendobj\n");
  startObject(pagesObject);
  // The page list and the cross-reference table go out a block at a time: a
  // document of a whole batch has hundreds of thousands of entries.
  std::string block = "<< /Type /Pages /Kids [";
  const auto flushBlock = [&] {
    if (block.size() < 65536) return;
    write(block);
    block.clear();
  };
  for (size_t i = 0; i < pageObjects_.size(); ++i) {
    if (i > 0) block += ' ';
    block += std::to_string(pageObjects_[i]) + " 0 R";
    flushBlock();
  }
  write(block + "] /Count " + std::to_string(pageObjects_.size()) + " >>\nendobj\n");
  block.clear();
  startObject(catalogObject);
  write("<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  startObject(infoObject);
  write("<< /Creator (KESTRANO)" +
        (title_.empty() ? std::string() : " /Title " + pdfTextOf(title_)) + " >>\nendobj\n");

  const size_t table = offset_;
  block = "xref\n0 " + std::to_string(objectOffsets_.size()) + "\n0000000000 65535 f \n";
  for (size_t number = 1; number < objectOffsets_.size(); ++number) {
    char entry[24];
    const auto [end, fault] = std::to_chars(entry, entry + 10, objectOffsets_[number]);
    const std::string digits(entry, end);
    block += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    flushBlock();
  }
  write(block + "trailer\n<< /Size " + std::to_string(objectOffsets_.size()) +
        " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n");
  sink_(std::span(reinterpret_cast<const std::uint8_t*>(out_.data()), out_.size()));
  out_.clear();
}

}  // namespace kestrano
