/*
 * Reads the batch program's command line into a BatchCommandLine and refuses options that do not
 * fit together. readBatchCommandLine gives readCommandWords the tests isFlag and takesValue and
 * the setters takeFlag and takeValue, which judge each option by itself. What depends on several
 * options waits for checkTogether, which runs after the last word, so the order of options on the
 * command line does not matter to it. The first refusal is kept as the error, and the usage text
 * stands at the end.
 */
#include "options/print_command_line.hpp"

#include <charconv>
#include <string_view>

#include "options/command_words.hpp"

namespace kestrano {
namespace {

// Lowers the letters of the text but not those of the ending, so the ending must be given in lower
// case: "OUT.PDF" ends with ".pdf", but nothing ends with ".PDF". The size test comes first
// because the subtraction below would wrap round for a text shorter than its ending.
bool endsWith(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// Each name listed here needs its branch in takeFlag, where a name without one falls through to
// the return-copy setting and turns it off.
bool isFlag(std::string_view name) {
  return name == "--help" || name == "-h" || name == "--version" || name == "--return-copy" ||
         name == "--no-return-copy" || name == "--test-page" || name == "--cut-stack" ||
         isPrintFlag(name);
}

// Each name listed here needs its branch in takeValue, where a name without one would be read as
// --to.
bool takesValue(std::string_view name) {
  return isPrintOption(name) || name == "--paper" || name == "--setup" || name == "--csv" ||
         name == "--render" || name == "--output" || name == "-o" || name == "--page" ||
         name == "--from" || name == "--to" || name == "--merge";
}

// A whole number from 1 to `most`, written in digits only.
std::optional<int> countOf(std::string_view value, int most) {
  int number = 0;
  const auto [end, fault] = std::from_chars(value.data(), value.data() + value.size(), number);
  // from_chars stops at the first character that is no digit, so "12x" is caught by the end test.
  // A number too big for an int comes back as a fault. A minus sign is read, but the result is
  // then below 1, and a plus sign or a leading blank is a fault.
  if (value.empty() || fault != std::errc() || end != value.data() + value.size() || number < 1 ||
      number > most) {
    return std::nullopt;
  }
  return number;
}

// The last branch serves both return-copy flags by comparing the name, so the later of the two on
// the command line wins. No flag is refused here; the return type is the one the reader's callback
// asks for.
std::optional<std::string> takeFlag(std::string_view name, BatchCommandLine& line) {
  if (name == "--help" || name == "-h")
    line.help = true;
  else if (name == "--version")
    line.version = true;
  else if (name == "--test-page")
    line.testPage = true;
  else if (isPrintFlag(name))
    takePrintFlag(name, line.print);
  else if (name == "--cut-stack")
    line.cutStack = true;
  else
    line.returnCopy = name == "--return-copy";
  return std::nullopt;
}

std::optional<std::string> takeValue(std::string_view name, std::string_view value,
                                     BatchCommandLine& line) {
  const std::string text(value);
  if (isPrintOption(name)) return takePrintOption(name, value, line.print);
  if (name == "--paper") {
    if (value == "standard")
      line.paper = PaperKind::standard;
    else if (value == "blank")
      line.paper = PaperKind::blankForms;
    else if (value == "printed")
      line.paper = PaperKind::printedForms;
    else
      return "--paper takes standard, blank or printed, not '" + text + "'";
  } else if (name == "--setup") {
    if (value.empty()) return "--setup needs a file name";
    line.setupFile = text;
  } else if (name == "--csv" || name == "--render") {
    // One branch serves both options through a reference to the field the name picks. An empty
    // name is refused before it is stored, so a field that is set holds a real name, and a second
    // use is refused instead of replacing the first.
    std::optional<std::string>& file = name == "--csv" ? line.csvFile : line.renderFile;
    if (file) return std::string(name) + " is given twice";
    if (value.empty()) return std::string(name) + " needs a file name";
    file = text;
  } else if (name == "--merge") {
    // The empty test must stay ahead of front(), which may not be called on an empty view. The
    // endings are compared in any letter case, so day-1.PDF is refused as well, while a dot
    // elsewhere, as in day.1, passes.
    if (value.empty() || value.find('/') != std::string_view::npos || value.front() == '.' ||
        value.front() == '-' || endsWith(value, ".pdf") || endsWith(value, ".csv")) {
      return "--merge takes a file name without a folder or an ending, such as day-1 for "
             "DIR/day-1.pdf and DIR/day-1.csv, not '" +
             text + "'";
    }
    line.merge = text;
  } else if (name == "--output" || name == "-o") {
    // checkTogether takes an empty output to mean that no -o was given.
    line.output = text;
  } else if (name == "--page") {
    // A refused number leaves the field unset, which is what the next line tests. A repeated
    // --page replaces the earlier one.
    line.page = countOf(value, 1000000);
    if (!line.page) return "--page takes a page number from 1, not '" + text + "'";
  } else {
    // The reference picks the field by name, as for --csv and --render, but here a second use
    // replaces the first.
    std::optional<int>& coupon = name == "--from" ? line.fromCoupon : line.toCoupon;
    coupon = countOf(value, 32767);
    if (!coupon) {
      return std::string(name) + " takes a coupon number from 1 to 32767, not '" + text + "'";
    }
  }
  return std::nullopt;
}

// The options that only make sense together, once all are read.
std::optional<std::string> checkTogether(const BatchCommandLine& line) {
  // The checks run from top to bottom and the first that fails gives the message, so their order
  // decides what a user with several mistakes is told.
  if (auto refusal = checkSheetOptions(line.print)) return refusal;
  if (line.print.sheets.forms == FormsPerSheet::single && !isForm(line.paper)) {
    return "--forms single does nothing on standard paper, which is a whole sheet a page: it "
           "goes with --paper blank or printed";
  }
  // The test page is settled wholly in this block, which returns either a refusal or nothing. The
  // checks further down can therefore take it that --test-page was not given.
  if (line.testPage) {
    if (line.renderFile) return "--test-page prints a page of its own: it goes without --render";
    if (!line.booklets.empty() || line.csvFile) {
      return "--test-page prints a page of patterns, not booklets: name no booklet files or "
             "--csv with it";
    }
    // These ask whether the options were given, not what they hold.
    if (line.fromCoupon || line.toCoupon)
      return "--from and --to go with booklets, not with --test-page";
    if (line.merge || line.cutStack || line.print.cover)
      return "--merge, --cut-stack and --cover go with booklets, not with --test-page";
    if (!line.output.empty() || line.page) return "-o and --page go with --render";
    return std::nullopt;
  }
  // Rendering is settled in this block too, so what follows it concerns the printing of booklets
  // alone.
  if (line.renderFile) {
    if (!line.booklets.empty() || line.csvFile) {
      return "--render draws captured bytes: it takes no booklets";
    }
    if (line.output.empty()) return "--render needs -o OUT.pdf or -o OUT.png";
    if (!endsWith(line.output, ".pdf") && !endsWith(line.output, ".png")) {
      return "-o takes a file name ending in .pdf or .png, not '" + line.output + "'";
    }
    // The ending is already known to be .pdf or .png, so this refuses --page for a PDF. Without
    // --page the field stays unset for a picture too.
    if (line.page && !drawsPicture(line)) return "--page goes with a picture (-o OUT.png)";
    if (line.fromCoupon || line.toCoupon) {
      return "--from and --to go with printing, not with --render";
    }
    if (line.merge || line.cutStack || line.print.cover) {
      return "--merge, --cut-stack and --cover go with printing, not with --render";
    }
    return std::nullopt;
  }
  if (!line.output.empty() || line.page) return "-o and --page go with --render";
  // This check and the next leave just one source of booklets, either the CSV file or the names on
  // the command line.
  if (line.csvFile && !line.booklets.empty()) {
    return "--csv takes the booklets from its file: name no booklet files with it";
  }
  if (!line.csvFile && line.booklets.empty()) {
    return "no booklets to print: name booklet files or --csv FILE";
  }
  if (line.cutStack && !line.merge) {
    return "--cut-stack orders the pages of one file: it goes with --merge NAME";
  }
  // Standard paper with --forms single was refused at the top, so this catches blank or printed
  // forms taken one a sheet.
  if (line.cutStack && isForm(line.paper) && line.print.sheets.forms == FormsPerSheet::single) {
    return "--cut-stack needs three coupons a sheet: standard paper, or forms with --forms three";
  }
  if (line.cutStack && line.print.cover) {
    return "--cover does not go with --cut-stack: the covers would be cut with the coupons";
  }
  // Equal numbers pass, so --from 5 --to 5 asks for one coupon, while --from 12 --to 3 is refused.
  // With only one of the two given there is nothing to compare. How many coupons a booklet has is
  // not known here, so neither number is held against it.
  if (line.fromCoupon && line.toCoupon && *line.fromCoupon > *line.toCoupon) {
    return "--from " + std::to_string(*line.fromCoupon) + " is after --to " +
           std::to_string(*line.toCoupon);
  }
  return std::nullopt;
}

}  // namespace

BatchCommandLine readBatchCommandLine(int argc, const char* const* argv) {
  BatchCommandLine line;
  CommandWords how;
  how.optionPrefix = "-";  // -o is an option too, so no booklet name begins with '-'
  how.isFlag = isFlag;
  how.takesValue = takesValue;
  // The callbacks hold a reference to line, so they must not be used once this function has
  // returned.
  how.flag = [&line](std::string_view name) { return takeFlag(name, line); };
  how.value = [&line](std::string_view name, std::string_view value) {
    return takeValue(name, value, line);
  };
  how.word = [&line](const char* word) { line.booklets.emplace_back(word); };
  line.error = readCommandWords(argc, argv, how);
  // Asking for --help or --version skips the joint checks; otherwise --help alone would be refused
  // for naming no booklets.
  if (!line.error && !line.help && !line.version) line.error = checkTogether(line);
  // Set after the joint checks, so checkSheetOptions does not see the name from --merge. It is
  // copied even when a refusal was found, so a caller has to look at the error first.
  if (line.merge) line.print.joinedFile = *line.merge;
  return line;
}

// Goes by the ending of the -o name in any letter case, so OUT.PNG is a picture. Without -o the
// name is empty and the answer is false.
bool drawsPicture(const BatchCommandLine& line) {
  return endsWith(line.output, ".png");
}

// The option names, paper words and defaults in this text are written out by hand, not taken from
// the code above, so a change to isFlag, takesValue or takeValue needs one here too. The shared
// print options come in through printOptionsHelp, the same text the interactive program's usage
// shows.
std::string batchUsageText(const std::string& deliveredSetup) {
  return std::string(
             "Usage: kestrano-print [OPTIONS] BOOKLET...\n"
             "       kestrano-print [OPTIONS] --csv FILE|-\n"
             "       kestrano-print --render RAWFILE -o OUT.pdf|OUT.png [--page N] [OPTIONS]\n"
             "       kestrano-print --test-page [OPTIONS]\n"
             "Prints booklets of payment coupons without the screens: each booklet as the\n"
             "interactive print run prints it with the same answers, one printer job a booklet.\n"
             "Every booklet is read and checked before anything prints.\n"
             "\n"
             "Options:\n"
             "  --paper standard|blank|printed\n"
             "                        the paper loaded: 9.5 x 11 in standard paper, or\n"
             "                        9.5 x 3.5 in blank or printed forms (default: standard)\n"
             "  --return-copy, --no-return-copy\n"
             "                        'PLEASE RETURN THIS COPY' on every coupon, or not\n"
             "                        (default: printed)\n"
             "  --from N, --to M      only coupons N to M of each booklet, with the due dates\n"
             "                        of the whole booklet (default: from 1 to its last)\n"
             "  --csv FILE            one booklet a row of a loan CSV file (- reads standard\n"
             "                        input), whose header names the columns name, account,\n"
             "                        payment, payments, start, final (other columns ignored):\n"
             "                          payment  an amount to the cent: 1,234.50 or $1,234.50\n"
             "                          payments a whole number from 1 to 32767\n"
             "                          start    MM/DD/YY, M/D/YY, MM/DD/YYYY, M/D/YYYY or\n"
             "                                   YYYY-MM-DD (years 1969 to 2068)\n"
             "                          final    an amount as payment, or empty for none\n"
             "  --setup FILE          the setup file (default: KQSETUP in this folder)\n"
             "  --merge NAME          with pdf:DIR, every booklet in one file, DIR/NAME.pdf,\n"
             "                        in the order given, each from a sheet of its own, with\n"
             "                        a manifest DIR/NAME.csv: a row a booklet with its\n"
             "                        account, name, first page, pages, coupons and total due\n"
             "  --cut-stack           with --merge on three coupons a sheet: the pages ordered\n"
             "                        so that the stack cut in three, and the three stacks laid\n"
             "                        one on another, give every booklet's coupons in order;\n"
             "                        the manifest says each booklet's first sheet and third\n") +
         printOptionsHelp +
         "  --render RAWFILE      draws captured printer bytes (an LPT1 file) as they would\n"
         "                        print on --paper, into -o OUT.pdf, or page --page N\n"
         "                        (default 1) into -o OUT.png at 100 dpi\n"
         "  -o, --output FILE     the drawing's file\n"
         "  --test-page           prints one sheet of --paper (standard: its three coupons;\n"
         "                        forms: one form) to line forms up with: every field at\n"
         "                        its place as a pattern (X for letters, 9 for digits),\n"
         "                        with a ruler of columns on its first line, or on PDF\n"
         "                        pages rulers of inches, columns and lines along the top\n"
         "                        and left edges\n"
         "  -h, --help            this text\n"
         "  --version             the program's version\n"
         "\n"
         "Files: BOOKLET is a booklet file as the interactive program saves it. The\n"
         "setup file is read as the interactive program reads it; the delivered one\n"
         "is " +
         deliveredSetup +
         ".\n"
         "The printer is LPT1 in this folder unless --printer or KESTRANO_PRINTER names\n"
         "another: a regular file is appended to, a link may lead to a printer device,\n"
         "a FIFO to a spooler; pdf:DIR makes one PDF file a booklet, a CUPS queue gets\n"
         "one job a booklet.\n"
         "Environment: KESTRANO_PRINTER, KESTRANO_PAYMENT_CODE, KESTRANO_SCAN_LINE,\n"
         "KESTRANO_FONT (the font of PDF pages), CUPS_SERVER.\n"
         "Exit status: 0 when everything printed, 1 when something could not be read or\n"
         "printed (nothing prints when a booklet cannot be read), 2 for bad usage, 3\n"
         "when the program cannot go on (its drawing module missing or cut short).\n";
}

}  // namespace kestrano
