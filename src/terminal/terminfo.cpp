/*
 * Answers what a terminal can do from its terminfo entry. refusal() loads the entry itself and
 * frees it again, so it needs no curses screen. The other two read the current entry, so newterm
 * must have run first.
 */
#include "terminal/terminfo.hpp"

#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cstdlib>

namespace kestrano::terminfo {
namespace {

// tigetstr gives -1 for a name that is no string capability and null for an absent one; both
// become null.
const char* stringOf(const char* name) {
  const char* value = tigetstr(name);
  return value == nullptr || value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// tputs passes its callback no context, so the string being built is reached through this pointer,
// set only during capability().
std::string* sink = nullptr;
int appendToSink(int ch) {
  sink->push_back(static_cast<char>(ch));
  return ch;
}

}  // namespace

std::optional<std::string> refusal() {
  const char* name = std::getenv("TERM");
  const std::string term = name != nullptr ? name : "";
  const std::string advice = "; use a terminal such as xterm or a Linux console";
  const std::string cannotMove = "the terminal (TERM=" + term + ") cannot move the cursor" + advice;
  int status = 0;
  if (term.empty() || setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) {
    if (status == 1) return cannotMove;  // a hardcopy terminal
    return "the terminal (TERM=" + term + ") is not one this system knows" + advice;
  }
  const bool movesCursor = stringOf("cup") != nullptr;
  // Frees the entry loaded above, once cup has been looked up.
  del_curterm(cur_term);
  if (!movesCursor) return cannotMove;
  return std::nullopt;
}

std::string capability(const char* name) {
  const char* value = stringOf(name);
  std::string text;
  if (value == nullptr) return text;
  sink = &text;
  tputs(value, 1, appendToSink);
  sink = nullptr;
  return text;
}

bool hasLineDrawing(char key) {
  const char* pairs = stringOf("acsc");
  if (pairs == nullptr) return false;
  // acsc is a list of pairs: the key, then what the terminal sends for it.
  for (const char* p = pairs; p[0] != '\0' && p[1] != '\0'; p += 2) {
    if (p[0] == key) return true;
  }
  return false;
}

}  // namespace kestrano::terminfo
