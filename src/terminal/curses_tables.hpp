#pragma once

// What the curses terminal translates: curses key codes to the PC's keys,
// and PC colours to curses colours and colour pairs.

#include <curses.h>

#include "console/keys.hpp"

namespace kestrano::curses {

struct KeyOfCode {
  int code;  // a curses KEY_ code
  Key key;
};

// Keys that give no character carry character 0 and their PC scan code.
constexpr KeyOfCode keysOfCodes[] = {
    {KEY_BACKSPACE, {keyCode::backspace, 14}},
    {KEY_ENTER, {keyCode::enter, 28}},
    {KEY_LEFT, {0, scanCode::left}},
    {KEY_RIGHT, {0, scanCode::right}},
    {KEY_UP, {0, scanCode::up}},
    {KEY_DOWN, {0, scanCode::down}},
    {KEY_HOME, {0, scanCode::home}},
    {KEY_END, {0, scanCode::end}},
    {KEY_PPAGE, {0, scanCode::pageUp}},
    {KEY_NPAGE, {0, scanCode::pageDown}},
    {KEY_IC, {0, scanCode::insert}},
    {KEY_DC, {0, scanCode::del}},
    {KEY_F(11), {0, scanCode::f11}},
    {KEY_F(12), {0, scanCode::f12}},
};

// The PC key of a curses key code; F1 to F10 have consecutive scan codes.
// A code the PC has no key for gives {0, 0}.
constexpr Key keyOfCode(int code) {
  for (const KeyOfCode& k : keysOfCodes) {
    if (k.code == code) return k.key;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) {
    return {0, static_cast<std::uint8_t>(scanCode::f1 + (code - KEY_F(1)))};
  }
  return {0, 0};
}

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) in curses numbers.
constexpr short baseColours[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

constexpr int foregrounds = 16;  // 8 to 15 are the bright ones
constexpr int backgrounds = 8;

// The curses colour of a PC colour 0 to 15, on a terminal with 16 colours.
constexpr short colourOf(int pc) {
  return static_cast<short>(baseColours[pc % 8] + (pc >= 8 ? 8 : 0));
}

// One pair for every foreground and background; pair 0 is curses's own.
constexpr short pairOf(int foreground, int background) {
  return static_cast<short>(1 + foreground * backgrounds + background);
}
constexpr int pairsNeeded = pairOf(foregrounds - 1, backgrounds - 1) + 1;

}  // namespace kestrano::curses
