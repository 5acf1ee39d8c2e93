#pragma once

#include <deque>
#include <optional>
#include <string>

#include "console/console.hpp"
#include "console/stop_key.hpp"
#include "options/printer_destination.hpp"
#include "pages/scan_line.hpp"
#include "pages/sheet_layout.hpp"
#include "paper/printer_stream.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"
#include "rules/paper_kind.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// The setup file, in the folder the program starts in.
inline constexpr const char* setupFileName = "KQSETUP";

// The program-wide state, and the devices it works with.
struct App {
  App(Console& c, Disk& d, PrinterStream& p, StopKey& s)
      : console(c), disk(d), printer(p), stopKey(s) {}

  Console& console;
  Disk& disk;
  PrinterStream& printer;
  StopKey& stopKey;  // the one the printer's port asks too
  SetupRecord setup;
  Booklet booklet;
  PaperKind paperKind = PaperKind::standard;  // the paper of the last print run
  bool trapOn = false;
  std::string setupPath = setupFileName;
  bool setupRead = false;  // the setup file was read whole at start-up
  // The folder the program started in, and the delivered sample booklet
  // (empty when it is not there), both UTF-8: what a booklet named at
  // start-up that is not there is told with.
  std::string startFolder;
  std::string deliveredSample;
  // Lines the main menu shows on its bottom row in place of its keys, the
  // first one until a key is read there, then the next at the next visit.
  std::deque<std::string> menuNotices;
  // The scan line of PDF pages, and the sheets they go on: a run is tried with it before it prints.
  std::optional<ScanLineTemplate> scanLine;
  SheetChoice sheets;
  // A print run shows its coupons before they print (--preview).
  bool previewRun = false;
  // What the last print run did that the edit screen after it shows on its
  // bottom line once (where the job went, codes left out); empty for nothing.
  std::string statusNote;
};

// A screen draws, reads keys and names the screen to enter next; a screen of
// nullptr ends the program.
struct Next;
using ScreenFn = Next (*)(App&);
struct Next {
  ScreenFn screen = nullptr;
};
constexpr Next programEnd{};

enum class Pair { normal, highlight, frame };

// Sets the current colours to one of the setup record's three pairs.
void setPair(App& app, Pair pair);

// A single-line frame in the frame pair, then the normal pair again.
void frameAt(App& app, int top, int left, int bottom, int right);

// Clears the screen in the normal pair, which stays current.
void clearInNormal(App& app);

// Waits for Esc (false) or R, r taken as R (true); other keys sound the error tones.
bool retypeAsked(App& app);

// Writes a label whose key letters are marked with braces ("{P}) Print Book",
// "Press [{1}-{3}]"): the letters in the highlight pair, the rest in the
// normal pair, the braces left out. The normal pair is current after it.
void labelAt(App& app, int row, int column, std::string_view label);

}  // namespace kestrano
