/*
 * Hands lists of words to readCommandLine and checks the switches, settings, booklet name and
 * refusals that come back. A line that is accepted has an empty error and is judged by its fields;
 * a refused one is judged by the exact text of its error. Printing options land in the nested
 * print settings, while words that belong to no option make up the booklet's name.
 */
#include "options/kestrano_command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestrano {
namespace {

// The program's name goes in as word 0, as in a real argv, so a case lists just the words typed
// after it. The parameter is a copy, so the insert leaves the caller's case alone.
CommandLine read(std::vector<const char*> words) {
  words.insert(words.begin(), "kestrano");
  return readCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(CommandLine, OptionsThenTheBookletsNameFromTheOtherWords) {
  const CommandLine a = read({"--printer", "pdf:out", "my", "book", "--media=a4"});
  EXPECT_FALSE(a.error);
  EXPECT_EQ(a.print.destination.kind, DestinationKind::pdf);
  EXPECT_EQ(a.print.destination.target, "out");
  EXPECT_EQ(a.print.sheets.media, Media::a4);
  // The two loose words are joined with one blank, and the option standing after them adds nothing
  // to the name.
  EXPECT_EQ(a.bookletName, "my book");
  const CommandLine b = read({"--", "--help", "-x"});  // after "--" every word is the name's
  EXPECT_FALSE(b.help);
  EXPECT_EQ(b.bookletName, "--help -x");
  EXPECT_TRUE(read({"--version"}).version);
  EXPECT_FALSE(a.preview);
  const CommandLine preview = read({"SAMPLE", "--preview"});
  EXPECT_TRUE(preview.preview);
  EXPECT_EQ(preview.bookletName, "SAMPLE");
  // The cover and the offset are the interactive program's too, not the booklet's name.
  const CommandLine c = read({"--cover", "my", "--offset=-0.1,0.25", "book"});
  ASSERT_FALSE(c.error) << *c.error;
  EXPECT_TRUE(c.print.cover);
  // Inches become points at 72 to the inch: -0.1 gives -7.2 and 0.25 gives 18. The tolerance
  // allows for binary rounding.
  EXPECT_NEAR(c.print.sheets.offset.right, -7.2, 1e-9);
  EXPECT_NEAR(c.print.sheets.offset.down, 18, 1e-9);
  EXPECT_EQ(c.bookletName, "my book");
  // 0.7 inch down is past the half inch allowed each way.
  EXPECT_TRUE(read({"--offset", "0,0.7"}).error);
}

TEST(CommandLine, HelpShortOrLongAndTheSetupFile) {
  for (const char* help : {"-h", "--help"}) {
    const CommandLine line = read({"SAMPLE", help});
    EXPECT_FALSE(line.error) << help;
    EXPECT_TRUE(line.help) << help;
  }
  EXPECT_EQ(read({}).setupFile, "KQSETUP");
  const CommandLine setup = read({"--setup", "../other/KQSETUP", "SAMPLE"});
  EXPECT_EQ(setup.setupFile, "../other/KQSETUP");
  EXPECT_EQ(setup.bookletName, "SAMPLE");
  EXPECT_EQ(read({"--setup=/etc/KQ"}).setupFile, "/etc/KQ");
  const CommandLine dash = read({"--", "-h"});  // a booklet whose name begins with '-'
  EXPECT_FALSE(dash.help);
  EXPECT_EQ(dash.bookletName, "-h");
}

TEST(CommandLine, ARefusalIsOneLine) {
  const std::pair<std::vector<const char*>, const char*> cases[] = {
      {{"--bogus"}, "unknown option '--bogus' (see --help)"},
      {{"book", "--printer"}, "--printer needs a value (see --help)"},
      {{"--help=yes"}, "--help takes no value (see --help)"},
      {{"--preview=yes", "book"}, "--preview takes no value (see --help)"},
      {{"--forms", "two"}, "--forms takes three or single, not 'two'"},
      {{"-x", "book"}, "unknown option '-x' (see --help)"},
      {{"--setup="}, "--setup needs a file name"},
      {{"-h=1"}, "unknown option '-h=1' (see --help)"},
      {{"--media=a4", "--forms", "single", "book"},
       "--media a4 does nothing with --forms single, which puts each form on a page of the "
       "form's own size: leave out one of them"},
  };
  for (const auto& [words, error] : cases) {
    const CommandLine line = read(words);
    // The next line dereferences the error, so the test has to stop here when there is none.
    ASSERT_TRUE(line.error) << error;
    EXPECT_EQ(*line.error, error);
  }
}

}  // namespace
}  // namespace kestrano
