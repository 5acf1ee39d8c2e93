#pragma once

#include <optional>

#include "console/devices.hpp"

namespace kestrano {

// The terminal the program runs in, through curses: cells drawn with their
// code page 437 glyphs and PC colours, keys decoded to PC characters and scan
// codes. Constructing it takes over the terminal; destroying it restores it.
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

  void ringBell();
  // Gives the terminal back to the shell (also called by the destructor).
  void restore();

 private:
  bool bigEnough() const;
  void draw();
  // A decoded key, or nothing for a resize or a read that was interrupted.
  std::optional<Key> readKey(bool wait);

  Screen frame_;
  CursorShape cursor_;
  bool active_ = false;
  bool wideColours_ = false;  // 16 foreground colours of their own, or 8 and bold
};

}  // namespace kestrano
