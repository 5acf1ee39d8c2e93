#pragma once

// How a code page 437 byte is shown on a terminal whose character set has no
// glyph for it: one of the terminal's line-drawing characters where one fits,
// else a plain ASCII character (also what a terminal without line drawing
// gets). Line-drawing characters are named by their key in terminfo's acsc
// string, as curses's ACS_ macros name them, so the table needs no curses.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kestrano::curses {

namespace acs {
constexpr char hline = 'q';
constexpr char vline = 'x';
constexpr char ulcorner = 'l';
constexpr char urcorner = 'k';
constexpr char llcorner = 'm';
constexpr char lrcorner = 'j';
constexpr char ltee = 't';
constexpr char rtee = 'u';
constexpr char btee = 'v';
constexpr char ttee = 'w';
constexpr char plus = 'n';
constexpr char block = '0';
constexpr char ckboard = 'a';
constexpr char diamond = '`';
constexpr char degree = 'f';
constexpr char plminus = 'g';
constexpr char bullet = '~';
constexpr char lequal = 'y';
constexpr char gequal = 'z';
constexpr char pi = '{';
constexpr char sterling = '}';
constexpr char rarrow = '+';
constexpr char larrow = ',';
constexpr char uarrow = '-';
constexpr char darrow = '.';
}  // namespace acs

struct NarrowGlyph {
  char acs = 0;      // the acsc key of a line-drawing character, or 0 for none
  char ascii = '?';  // shown where there is no line-drawing character
};

namespace detail {

struct Override {
  std::uint8_t byte;
  NarrowGlyph glyph;
};

// Code page 437 bytes by shape; a double line is drawn as the single one.
// clang-format off
constexpr Override overrides[] = {
    // 0 shows blank; the PC's glyphs for the control codes
    {0, {0, ' '}}, {4, {acs::diamond, '+'}}, {7, {acs::bullet, 'o'}}, {9, {0, 'o'}}, {15, {0, '*'}},
    {16, {acs::rarrow, '>'}}, {17, {acs::larrow, '<'}}, {19, {0, '!'}}, {22, {0, '-'}},
    {24, {acs::uarrow, '^'}}, {25, {acs::darrow, 'v'}}, {26, {acs::rarrow, '>'}}, {27, {acs::larrow, '<'}},
    {28, {acs::llcorner, '+'}}, {30, {acs::uarrow, '^'}}, {31, {acs::darrow, 'v'}},
    // accented letters as their letters
    {0x80, {0, 'C'}}, {0x81, {0, 'u'}}, {0x82, {0, 'e'}}, {0x83, {0, 'a'}}, {0x84, {0, 'a'}}, {0x85, {0, 'a'}},
    {0x86, {0, 'a'}}, {0x87, {0, 'c'}}, {0x88, {0, 'e'}}, {0x89, {0, 'e'}}, {0x8A, {0, 'e'}}, {0x8B, {0, 'i'}},
    {0x8C, {0, 'i'}}, {0x8D, {0, 'i'}}, {0x8E, {0, 'A'}}, {0x8F, {0, 'A'}}, {0x90, {0, 'E'}}, {0x93, {0, 'o'}},
    {0x94, {0, 'o'}}, {0x95, {0, 'o'}}, {0x96, {0, 'u'}}, {0x97, {0, 'u'}}, {0x98, {0, 'y'}}, {0x99, {0, 'O'}},
    {0x9A, {0, 'U'}}, {0xA0, {0, 'a'}}, {0xA1, {0, 'i'}}, {0xA2, {0, 'o'}}, {0xA3, {0, 'u'}}, {0xA4, {0, 'n'}},
    {0xA5, {0, 'N'}}, {0xA6, {0, 'a'}}, {0xA7, {0, 'o'}},
    // currency signs and punctuation
    {0x9B, {0, 'c'}}, {0x9C, {acs::sterling, '?'}}, {0x9D, {0, 'Y'}}, {0x9F, {0, 'f'}}, {0xA9, {0, '-'}},
    {0xAA, {0, '-'}}, {0xAD, {0, '!'}}, {0xAE, {0, '<'}}, {0xAF, {0, '>'}},
    // shades and blocks
    {0xB0, {acs::ckboard, '#'}}, {0xB1, {acs::ckboard, '#'}}, {0xB2, {acs::ckboard, '#'}},
    {0xDB, {acs::block, '#'}}, {0xDC, {acs::block, '#'}}, {0xDD, {acs::block, '#'}}, {0xDE, {acs::block, '#'}},
    {0xDF, {acs::block, '#'}}, {0xFE, {0, '#'}},
    // lines: │ ║ ─ ═
    {0xB3, {acs::vline, '|'}}, {0xBA, {acs::vline, '|'}}, {0xC4, {acs::hline, '-'}}, {0xCD, {acs::hline, '-'}},
    // corners: ┐ ╖ ╕ ╗, ┘ ╜ ╛ ╝, └ ╙ ╘ ╚, ┌ ╓ ╒ ╔
    {0xBF, {acs::urcorner, '+'}}, {0xB7, {acs::urcorner, '+'}}, {0xB8, {acs::urcorner, '+'}}, {0xBB, {acs::urcorner, '+'}},
    {0xD9, {acs::lrcorner, '+'}}, {0xBD, {acs::lrcorner, '+'}}, {0xBE, {acs::lrcorner, '+'}}, {0xBC, {acs::lrcorner, '+'}},
    {0xC0, {acs::llcorner, '+'}}, {0xD3, {acs::llcorner, '+'}}, {0xD4, {acs::llcorner, '+'}}, {0xC8, {acs::llcorner, '+'}},
    {0xDA, {acs::ulcorner, '+'}}, {0xD6, {acs::ulcorner, '+'}}, {0xD5, {acs::ulcorner, '+'}}, {0xC9, {acs::ulcorner, '+'}},
    // tees: ┤ ╡ ╢ ╣, ├ ╞ ╟ ╠, ┴ ╧ ╨ ╩, ┬ ╤ ╥ ╦
    {0xB4, {acs::rtee, '+'}}, {0xB5, {acs::rtee, '+'}}, {0xB6, {acs::rtee, '+'}}, {0xB9, {acs::rtee, '+'}},
    {0xC3, {acs::ltee, '+'}}, {0xC6, {acs::ltee, '+'}}, {0xC7, {acs::ltee, '+'}}, {0xCC, {acs::ltee, '+'}},
    {0xC1, {acs::btee, '+'}}, {0xCF, {acs::btee, '+'}}, {0xD0, {acs::btee, '+'}}, {0xCA, {acs::btee, '+'}},
    {0xC2, {acs::ttee, '+'}}, {0xD1, {acs::ttee, '+'}}, {0xD2, {acs::ttee, '+'}}, {0xCB, {acs::ttee, '+'}},
    // crossings: ┼ ╪ ╫ ╬
    {0xC5, {acs::plus, '+'}}, {0xD8, {acs::plus, '+'}}, {0xD7, {acs::plus, '+'}}, {0xCE, {acs::plus, '+'}},
    // Greek letters and mathematical signs
    {0xE0, {0, 'a'}}, {0xE3, {acs::pi, '?'}}, {0xE6, {0, 'u'}}, {0xF0, {0, '='}}, {0xF1, {acs::plminus, '?'}},
    {0xF2, {acs::gequal, '>'}}, {0xF3, {acs::lequal, '<'}}, {0xF6, {0, '/'}}, {0xF7, {0, '~'}},
    {0xF8, {acs::degree, '?'}}, {0xF9, {acs::bullet, '.'}}, {0xFA, {acs::bullet, '.'}}, {0xFC, {0, 'n'}},
    {0xFD, {0, '2'}}, {0xFF, {0, ' '}},
};
// clang-format on

constexpr std::array<NarrowGlyph, 256> buildNarrowGlyphs() {
  std::array<NarrowGlyph, 256> table{};  // '?' unless said otherwise
  for (int byte = 32; byte < 127; ++byte)
    table[static_cast<std::size_t>(byte)] = {0, static_cast<char>(byte)};
  for (const Override& o : overrides) table[o.byte] = o.glyph;
  return table;
}

}  // namespace detail

constexpr std::array<NarrowGlyph, 256> narrowGlyphs = detail::buildNarrowGlyphs();

}  // namespace kestrano::curses
