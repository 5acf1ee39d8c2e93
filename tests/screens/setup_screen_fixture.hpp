#pragma once

// A setup file whose reserved fields all hold something, so that a screen that
// rewrites the file shows whether they come back byte for byte; and the
// helpers the setup screen tests share.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/setup_file.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

// The seven lines, each without its carriage return and line feed.
inline const std::vector<std::string> fixtureLines = {
    "7,0,15,0,15,0,.1000000014901161,34,46,67,72,59,-2.5",
    "\"ACME CREDIT, INC.\",\"12 ELM ROAD\",\"RIVERTON, WY 82501\",\"(307) 555-0142\"",
    "\"Y\",\"Q\"",
    "\"spare one\",\"two, with a comma\",\"\",\"  four  \",\"5\",\"$5.00\"",
    "1.5,-7,123456,0,3,10",
    "\"PAY BY THE DUE DATE\",\"LATE FEES APPLY\",\"\",\"\",\"\",\"THANK YOU\"",
    "196",
};

// The lines joined as the program writes them, with line `replaced` (from 1)
// by `text` when one is named.
inline std::string setupFileWith(int replaced = 0, const std::string& text = "") {
  std::string file;
  for (int i = 1; i <= 7; ++i) {
    file += (i == replaced ? text : fixtureLines[static_cast<size_t>(i - 1)]) + "\r\n";
  }
  return file;
}

// A row as the screen holds it: `text` from `column`, padded with blanks to 80.
inline std::string rowWith(int column, const std::string& text) {
  return padRow(std::string(static_cast<size_t>(column - 1), ' ') + text);
}

// A test program whose KQSETUP is the fixture, read into the record. The
// file on disk has bare line feeds, so that only a rewrite makes it the
// fixture exactly.
struct SetupFixture {
  SetupFixture() {
    std::string file;
    for (const auto& line : fixtureLines) file += line + "\n";
    t.dir.write(setupFileName, file);
    loadSetup(t.app);
  }

  std::string savedFile() const { return t.dir.read(setupFileName); }

  // The record as the saved file reads back.
  SetupRecord savedRecord() {
    TestApp other;
    other.dir.write(setupFileName, savedFile());
    loadSetup(other.app);
    return other.app.setup;
  }

  // The main menu is on the screen (the run ends waiting for its key).
  bool atMainMenu() const { return t.text(3, 24, 20) == "KESTRANO Version 1.1" && !t.app.trapOn; }

  // Some frame shown showed this text at this row and column.
  bool someFrameShowed(int row, int column, const std::string& text) const {
    for (const Screen& frame : t.terminal.frames) {
      if (frame.rowText(row).substr(static_cast<size_t>(column - 1), text.size()) == text)
        return true;
    }
    return false;
  }

  TestApp t;
};

struct SetupScreenTest : ::testing::Test, SetupFixture {};

}  // namespace kestrano::test
