/*
 * Checks how readBatchCommandLine turns a batch line into booklets, paper, coupon range, setup
 * file and print settings, and which lines it refuses. Three kinds of run share the one reader:
 * printing booklets named on the line or taken from a CSV file, drawing captured bytes with
 * --render, and printing a test page. Good lines are checked field by field, including the
 * defaults for what was left out. Bad lines go through a table that covers single options as well
 * as options that are fine alone but clash together.
 */
#include "options/print_command_line.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace kestrano {
namespace {

// Word 0 stands for the program's name, as in a real argv, so the cases begin with the first word
// a person types.
BatchCommandLine readLine(std::vector<const char*> words) {
  words.insert(words.begin(), "kestrano-print");
  return readBatchCommandLine(static_cast<int>(words.size()), words.data());
}

TEST(BatchCommandLine, TheAnswersTheCouponsAndTheBooklets) {
  // Booklets and options are mixed on purpose, and values come both as the next word and after an
  // equals sign. The word after the bare "--" is a booklet even though it begins with dashes.
  const BatchCommandLine line =
      readLine({"a.bk", "--paper", "blank", "--no-return-copy", "b.bk", "--from=3", "--to", "4",
                "--setup=other", "--printer", "pdf:out", "--", "--c.bk"});
  ASSERT_FALSE(line.error) << *line.error;
  // The booklets keep the order they were typed in, whatever options stand between them.
  EXPECT_EQ(line.booklets, (std::vector<std::string>{"a.bk", "b.bk", "--c.bk"}));
  EXPECT_EQ(line.paper, PaperKind::blankForms);
  EXPECT_FALSE(line.returnCopy);
  EXPECT_EQ(line.fromCoupon, 3);
  EXPECT_EQ(line.toCoupon, 4);
  EXPECT_EQ(line.setupFile, "other");
  EXPECT_EQ(line.print.destination.kind, DestinationKind::pdf);
  EXPECT_EQ(line.print.destination.target, "out");
  // Records that the destination was chosen on the line; the defaults below, read without
  // --printer, leave it false.
  EXPECT_TRUE(line.print.destinationGiven);

  // A CSV file alone is enough for a good line, so everything else here shows its default:
  // standard paper, the return copy on, no coupon range and the usual setup file.
  const BatchCommandLine defaults = readLine({"--csv", "loans.csv"});
  ASSERT_FALSE(defaults.error) << *defaults.error;
  EXPECT_EQ(defaults.csvFile, "loans.csv");
  EXPECT_EQ(defaults.paper, PaperKind::standard);
  EXPECT_TRUE(defaults.returnCopy);
  EXPECT_EQ(defaults.setupFile, "KQSETUP");
  EXPECT_FALSE(defaults.fromCoupon || defaults.toCoupon);
  EXPECT_FALSE(defaults.print.destinationGiven);
  // A lone dash is accepted as the value of --csv although it begins like an option.
  EXPECT_EQ(readLine({"--csv", "-"}).csvFile, "-");  // standard input
  EXPECT_EQ(readLine({"--csv=-", "--to", "2"}).csvFile, "-");

  // The ending in capitals still counts as a picture, which is also what lets --page 2 through:
  // with a .pdf output that option is refused in the table below.
  const BatchCommandLine render = readLine(
      {"--render", "LPT1", "-o", "page.PNG", "--page", "2", "--paper=printed", "--forms=single"});
  ASSERT_FALSE(render.error) << *render.error;
  EXPECT_EQ(render.renderFile, "LPT1");
  EXPECT_TRUE(drawsPicture(render));
  EXPECT_EQ(render.page, 2);
  EXPECT_EQ(render.print.sheets.forms, FormsPerSheet::single);

  // Asking for help does not excuse the rest of the line: the unknown option after it is still
  // reported.
  EXPECT_TRUE(readLine({"--help", "--bogus=1"}).error);  // the first refusal still counts
  EXPECT_FALSE(readLine({"--version"}).error);
  EXPECT_TRUE(readLine({"--help"}).help);
  EXPECT_TRUE(readLine({"-h"}).help);
  EXPECT_TRUE(readLine({"a.bk", "-h"}).help);  // --help anywhere, the booklets aside

  // --cut-stack is good here because --merge is given, the blank forms stay three to a sheet and
  // there is no --cover. The table of refusals below breaks each of these conditions in turn.
  const BatchCommandLine lender = readLine({"--merge=day-1", "--cut-stack", "--offset", "0.05,-0.1",
                                            "--printer", "pdf:out", "--paper", "blank", "a.bk"});
  ASSERT_FALSE(lender.error) << *lender.error;
  EXPECT_EQ(lender.merge, "day-1");
  // The one --merge value shows up in two places, in the batch line itself and in the print
  // settings.
  EXPECT_EQ(lender.print.joinedFile, "day-1");
  EXPECT_TRUE(lender.cutStack);
  EXPECT_TRUE(lender.print.offsetGiven);
  // Points at 72 to the inch: 0.05 gives 3.6 to the right, and -0.1 gives -7.2 down, which is a
  // move up.
  EXPECT_NEAR(lender.print.sheets.offset.right, 3.6, 1e-9);
  EXPECT_NEAR(lender.print.sheets.offset.down, -7.2, 1e-9);
  EXPECT_TRUE(readLine({"a.bk", "--cover"}).print.cover);
  EXPECT_FALSE(readLine({"a.bk"}).print.cover);
}

// The test page takes the paper, the copy line, the setup and the printing
// options, and no booklets.
TEST(BatchCommandLine, TheTestPage) {
  // No booklet is named, which would be refused on an ordinary line; --test-page lifts that
  // demand.
  const BatchCommandLine line =
      readLine({"--test-page", "--paper", "printed", "--no-return-copy", "--printer", "pdf:out"});
  EXPECT_FALSE(line.error) << *line.error;
  EXPECT_TRUE(line.testPage);
  EXPECT_EQ(line.paper, PaperKind::printedForms);
  EXPECT_FALSE(line.returnCopy);
  EXPECT_TRUE(line.booklets.empty());
  EXPECT_FALSE(readLine({"a.bk"}).testPage);
}

TEST(BatchCommandLine, BadUsageIsOneLine) {
  struct Case {
    std::vector<const char*> words;
    const char* error;
  };
  // Each row pairs the words with the start of the refusal they must bring. Some rows turn on how
  // words are consumed: in "--from -2" the second word is taken as the value, so the complaint is
  // about the range 1 to 32767 and not about an unknown option. Others turn on pairs: 5 and 4 are
  // both good coupon numbers, but --from 5 with --to 4 leaves nothing to print.
  const Case cases[] = {
      {{"--bogus", "a.bk"}, "unknown option '--bogus'"},
      {{"-x", "a.bk"}, "unknown option '-x'"},
      {{"a.bk", "--paper"}, "--paper needs a value"},
      {{"--paper=glossy", "a.bk"}, "--paper takes standard, blank or printed, not 'glossy'"},
      {{"--return-copy=no", "a.bk"}, "--return-copy takes no value"},
      {{"--from", "0", "a.bk"}, "--from takes a coupon number from 1 to 32767, not '0'"},
      {{"--to", "3x", "a.bk"}, "--to takes a coupon number from 1 to 32767, not '3x'"},
      {{"--from", "-2", "a.bk"}, "--from takes a coupon number from 1 to 32767, not '-2'"},
      {{"--from", "5", "--to", "4", "a.bk"}, "--from 5 is after --to 4"},
      {{}, "no booklets to print: name booklet files or --csv FILE"},
      {{"--paper", "blank"}, "no booklets to print: name booklet files or --csv FILE"},
      {{"--csv", "loans.csv", "a.bk"},
       "--csv takes the booklets from its file: name no booklet files with it"},
      {{"--csv", "a.csv", "--csv", "b.csv"}, "--csv is given twice"},
      {{"--render", "LPT1"}, "--render needs -o OUT.pdf or -o OUT.png"},
      {{"--render", "LPT1", "-o", "out.txt"},
       "-o takes a file name ending in .pdf or .png, not 'out.txt'"},
      {{"--render", "LPT1", "-o", "out.pdf", "--page", "2"},
       "--page goes with a picture (-o OUT.png)"},
      {{"--render", "LPT1", "-o", "out.pdf", "a.bk"},
       "--render draws captured bytes: it takes no booklets"},
      {{"--render", "LPT1", "-o", "out.png", "--to", "2"},
       "--from and --to go with printing, not with --render"},
      {{"-o", "out.pdf", "a.bk"}, "-o and --page go with --render"},
      {{"--test-page", "a.bk"},
       "--test-page prints a page of patterns, not booklets: name no booklet files or --csv "
       "with it"},
      {{"--csv", "loans.csv", "--test-page"}, "--test-page prints a page of patterns"},
      {{"--test-page", "--from", "2"}, "--from and --to go with booklets, not with --test-page"},
      {{"--test-page", "--render", "LPT1", "-o", "a.pdf"},
       "--test-page prints a page of its own: it goes without --render"},
      {{"--test-page", "-o", "a.pdf"}, "-o and --page go with --render"},
      {{"--test-page=yes"}, "--test-page takes no value"},
      {{"--test-page", "--forms", "single"}, "--forms single does nothing on standard paper"},
      {{"--printer", "nowhere:x", "a.bk"}, "unknown printer 'nowhere:x'"},
      {{"--media=legal", "a.bk"}, "--media takes letter or a4, not 'legal'"},
      // Sheet options that would do nothing.
      {{"--forms", "single", "a.bk"},
       "--forms single does nothing on standard paper, which is a whole sheet a page: it goes "
       "with --paper blank or printed"},
      {{"--paper", "standard", "--render", "LPT1", "-o", "out.pdf", "--forms", "single"},
       "--forms single does nothing on standard paper"},
      {{"--paper", "blank", "--forms", "single", "--media", "a4", "a.bk"},
       "--media a4 does nothing with --forms single, which puts each form on a page of the "
       "form's own size: leave out one of them"},
      // One file for the batch, its order, the cover and the offset.
      {{"--merge", "", "a.bk"}, "--merge takes a file name without a folder or an ending"},
      {{"--merge", "out/day", "a.bk"}, "--merge takes a file name without a folder"},
      {{"--merge", "day.pdf", "a.bk"}, "--merge takes a file name without a folder"},
      {{"--merge", ".day", "a.bk"}, "--merge takes a file name without a folder"},
      {{"--cut-stack", "a.bk"},
       "--cut-stack orders the pages of one file: it goes with --merge NAME"},
      {{"--merge=d", "--cut-stack", "--paper", "blank", "--forms", "single", "a.bk"},
       "--cut-stack needs three coupons a sheet: standard paper, or forms with --forms three"},
      {{"--merge=d", "--cut-stack", "--cover", "a.bk"}, "--cover does not go with --cut-stack"},
      {{"--cut-stack=yes", "a.bk"}, "--cut-stack takes no value"},
      {{"--cover=1", "a.bk"}, "--cover takes no value"},
      {{"--offset", "0.6,0", "a.bk"},
       "--offset takes RIGHT,DOWN in inches, each from -0.5 to 0.5 (such as 0.05,-0.1), not "
       "'0.6,0'"},
      {{"--test-page", "--cover"},
       "--merge, --cut-stack and --cover go with booklets, not with --test-page"},
      {{"--render", "LPT1", "-o", "out.pdf", "--merge", "d"},
       "--merge, --cut-stack and --cover go with printing, not with --render"},
  };
  for (const Case& c : cases) {
    const BatchCommandLine line = readLine(c.words);
    // Stops before the error is dereferenced below.
    ASSERT_TRUE(line.error) << c.error;
    // Only as many characters as the row gives are compared, so a row may leave off the end of a
    // long message. A message shorter than the row still fails, since the cut text then differs.
    EXPECT_EQ(line.error->substr(0, std::string(c.error).size()), c.error);
    // The whole message is searched here, including any tail the comparison above left out.
    EXPECT_EQ(line.error->find('\n'), std::string::npos) << *line.error;
  }
}

}  // namespace
}  // namespace kestrano
