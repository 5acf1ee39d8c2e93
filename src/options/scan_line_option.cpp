/*
 * Reads a scan line's template from left to right into a list of pieces, each a field with its
 * width or a character to copy. The first mistake ends the reading with a refusal and no template,
 * so callers test scanLine before using it. "a12 n3 d m9 c" gives nine pieces: five fields and the
 * four blanks between them.
 */
#include "options/scan_line_option.hpp"

#include <cctype>
#include <charconv>

namespace kestrano {
namespace {

constexpr int widestField = 40;

bool isDigit(char ch) {
  return ch >= '0' && ch <= '9';
}

// A digit, a blank or one of - . / + < > copies itself into the line.
bool copiesItself(char ch) {
  return isDigit(ch) || ch == ' ' || std::string_view("-./+<>").find(ch) != std::string_view::npos;
}

}  // namespace

TemplateReading readScanLineTemplate(std::string_view text) {
  TemplateReading reading;
  ScanLineTemplate scanLine;
  scanLine.text = std::string(text);
  // Views the copy inside scanLine, so that text must not change during the loop; the move at the
  // end comes after the last use of the view.
  const std::string_view kept = scanLine.text;
  for (size_t i = 0; i < kept.size();) {
    const char ch = kept[i];
    const size_t start = i++;
    ScanLinePiece piece;
    // Field letters count in either case, while `ch` keeps the typed letter for the messages.
    switch (std::tolower(static_cast<unsigned char>(ch))) {
      case 'a': piece.kind = ScanLinePiece::Kind::account; break;
      case 'n': piece.kind = ScanLinePiece::Kind::number; break;
      case 'm': piece.kind = ScanLinePiece::Kind::amount; break;
      case 'd':
        piece.kind = ScanLinePiece::Kind::dueDate;
        piece.width = 6;
        break;
      case 'c': piece.kind = ScanLinePiece::Kind::check; break;
      default:
        if (!copiesItself(ch)) {
          reading.refusal = std::isalpha(static_cast<unsigned char>(ch))
                                ? "unknown field '" + std::string(1, ch) +
                                      "' (the fields are aN, nN, d, mN and c)"
                                : "'" + std::string(1, ch) +
                                      "' is not a field nor a character a scan line prints "
                                      "(digits, blank and - . / + < >)";
          return reading;
        }
        piece.copied = ch;
    }
    const bool sized = piece.kind == ScanLinePiece::Kind::account ||
                       piece.kind == ScanLinePiece::Kind::number ||
                       piece.kind == ScanLinePiece::Kind::amount;
    if (sized) {
      size_t end = i;
      while (end < kept.size() && isDigit(kept[end])) ++end;
      int width = 0;
      std::from_chars(kept.data() + i, kept.data() + end, width);
      // The length test refuses "a123" instead of reading it as a12 followed by a copied 3; "a12
      // 3" says that. A missing width leaves `width` at 0, and a leading zero is accepted, so
      // "a05" means 5.
      if (end == i || end - i > 2 || width < 1 || width > widestField) {
        reading.refusal = "field '" + std::string(kept.substr(start, end - start)) +
                          "' needs a width of 1 to " + std::to_string(widestField) + ", as in " +
                          std::string(1, ch) + "9";
        return reading;
      }
      piece.width = width;
      // Steps over the width's digits, which would otherwise be read again as characters to copy.
      i = end;
    } else if (piece.kind != ScanLinePiece::Kind::copied && i < kept.size() && isDigit(kept[i])) {
      reading.refusal = "field '" + std::string(1, ch) +
                        "' takes no width: put a blank between it and the digit after it";
      return reading;
    }
    // The piece's text as typed, width included, such as "a12".
    piece.name = std::string(kept.substr(start, i - start));
    scanLine.pieces.push_back(piece);
  }
  if (scanLine.pieces.empty()) {
    reading.refusal = "the scan line's template is empty";
    return reading;
  }
  reading.scanLine = std::move(scanLine);
  return reading;
}

}  // namespace kestrano
