#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/terminal.hpp"
#include "terminal/typed_characters.hpp"

namespace kestrano {

// The terminal the program runs in, through curses: cells drawn with their
// code page 437 glyphs (or the nearest the terminal's character set has) and
// PC colours, keys decoded to PC characters and scan codes. Constructing it
// takes over the terminal; destroying it restores it.
class CursesTerminal : public Terminal {
 public:
  CursesTerminal();
  ~CursesTerminal() override;
  CursesTerminal(const CursesTerminal&) = delete;
  CursesTerminal& operator=(const CursesTerminal&) = delete;

  void show(const Screen& frame, CursorShape cursor) override;
  Key waitKey() override;
  std::optional<Key> pollKey() override;

  // Whether standard input is a terminal the program can take over.
  static bool available();
  // Why the terminal that TERM names cannot show the program (it cannot
  // move the cursor, or is unknown), as one line; nothing when it can.
  static std::optional<std::string> refusal();

  // A line for the main menu when the locale's character set lacks letters
  // of the PC's (é, ñ: a locale of ASCII alone, as with no LANG at all), so
  // that such a letter typed is refused and one shown is a plain letter.
  std::optional<std::string> localeNotice() const;

  void ringBell();
  // Gives the terminal back to the shell (also called by the destructor).
  void restore();

 private:
  // How one code page 437 byte is put on this terminal.
  struct Glyph {
    wchar_t wide = 0;  // a character of the locale's character set, or 0
    char acs = 0;      // else a line-drawing character (its acsc key),
    char ascii = '?';  // else this
  };

  bool bigEnough() const;
  void draw();
  void chooseGlyphs();
  // A decoded key, or nothing when `wait` is off and no key is ready.
  std::optional<Key> readKey(bool wait);
  // Blocks until input or a signal arrives.
  void waitForInput();

  Screen frame_;
  CursorShape cursor_;
  bool active_ = false;
  bool shownWhole_ = false;  // a frame was drawn whole: the screens have started
  bool wideColours_ = false;
  bool lettersShown_ = true;  // the locale has every accented letter of the PC's  // 16 foreground
                              // colours of their own, or 8 and bold
  std::array<Glyph, 256> glyphs_{};
  TypedCharacters typed_;  // typed bytes as the locale's characters
  bool refusing_ = false;  // the last byte read was refused
};

}  // namespace kestrano
