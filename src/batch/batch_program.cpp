#include "batch/batch_program.hpp"

#include <array>
#include <utility>

#include "batch/batch_booklets.hpp"
#include "batch/batch_print.hpp"
#include "batch/failure_words.hpp"
#include "batch/joined_batch.hpp"
#include "batch/raw_render.hpp"
#include "batch/run_summary.hpp"
#include "batch/test_page_job.hpp"
#include "pages/cover_pages.hpp"
#include "posix/signals.hpp"

namespace kestrano {
namespace {

int render(const BatchCommandLine& line, BatchContext& machine) {
  if (line.print.code != PaymentCodeKind::none) {
    machine.say(
        "the payment code is not drawn from captured bytes, which do not say where coupons are");
  }
  if (line.print.scanLine) {
    machine.say(
        "the scan line is not drawn from captured bytes, which do not say where coupons are");
  }
  RenderRequest request{*line.renderFile,  line.output,        line.paper,
                        line.print.sheets, drawsPicture(line), line.page.value_or(1)};
  if (const auto failure = renderRawFile(machine.disk, request, machine.checkStop)) {
    machine.say(*failure);
    return 1;
  }
  if (machine.summarise) {
    machine.summarise("drew " +
                      (request.picture ? "page " + std::to_string(request.page) + " of " : "") +
                      request.rawFile + " into " + request.output);
  }
  return 0;
}

// Everything the run prints; or false, after a line for each thing that is wrong with it.
bool readWork(const BatchCommandLine& line, BatchContext& machine, SetupRecord& setup,
              BookletList& booklets) {
  bool good = true;
  if (auto failure = readSetup(machine.disk, line.setupFile, setup)) {
    machine.say(*failure +
                " (the setup file; --setup FILE names another, and the delivered one is " +
                machine.deliveredSetup + ")");
    good = false;
  }
  if (line.csvFile) {
    const size_t mailing =
        line.print.cover ? static_cast<size_t>(coverPlan(line.print.sheets.media).windowColumns)
                         : 0;
    good = readCsvBooklets(machine.disk, *line.csvFile, booklets, machine.say, mailing) && good;
  } else {
    std::vector<NamedBooklet> files;
    for (const std::string& failure : readBookletFiles(machine.disk, line.booklets, files)) {
      machine.say(failure);
      good = false;
    }
    for (NamedBooklet& named : files) booklets.add(std::move(named));
  }
  return checkCouponRange(booklets, line.fromCoupon, line.toCoupon, machine.say) && good;
}

// Each booklet's run tried on the printer's pages with its marks (a payment
// code, a scan line) before anything prints; false, after a line for each
// booklet whose coupons cannot carry them.
bool checkMarks(const PrinterStream& printer, BatchContext& machine, const SetupRecord& setup,
                BookletList& booklets, const RunChoices& choices) {
  if (printer.couponPages() == nullptr) return true;
  bool good = true;
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) {
      if (const auto refusal = runMarksRefusal(printer, setup, named.booklet, choices)) {
        machine.say(named.name + ": " + *refusal);
        good = false;
      }
    }
  }
  return good;
}

// How far the batch has come, at the last look between coupons.
struct Reached {
  int printed = 0;        // booklets printed whole, from the first
  int held = 0;           // whole ones after them, held back by the printer
  std::string firstHeld;  // the name of the first of those
  std::string underWay;   // the booklet whose job is under way, or empty
  bool operator==(const Reached&) const = default;
};

// What printing the whole list came to, with the names that the report needs.
struct ListOutcome {
  BatchOutcome outcome;
  std::string failedName;  // the booklet the printer failed at
  BatchProgress progress;  // at the last look between coupons
  Reached reached;
  JobPlace first;  // where the first and the last job went, when the printer said
  JobPlace last;
  // The booklets whose payment line was pushed onto a second line, and what the run saw.
  std::vector<std::pair<std::string, RunNotes>> pushed;
};

// printBooklets on one chunk of the list after another, so that only a chunk
// is held. `between` is told how far the run came, at every look.
void printEveryBooklet(PrinterStream& printer, const SetupRecord& setup, BookletList& booklets,
                       const RunChoices& choices,
                       const std::function<void(const BatchProgress&, const Reached&)>& between,
                       ListOutcome& all) {
  BatchProgress before;  // what the chunks before this one printed
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    BatchProgress done = before;
    const BatchOutcome part =
        printBooklets(printer, setup, chunk, choices, [&](const BatchProgress& inChunk) {
          done = {before.booklets + inChunk.booklets, inChunk.held,
                  before.coupons + inChunk.coupons, inChunk.jobUnderWay};
          all.progress = done;
          // The names are looked up once a booklet, not at every coupon.
          Reached& now = all.reached;
          now.printed = done.booklets;
          if (now.held != inChunk.held) {
            now.held = inChunk.held;
            now.firstHeld = now.held > 0 ? chunk[static_cast<size_t>(inChunk.booklets)].name : "";
          }
          if (!inChunk.jobUnderWay) {
            now.underWay.clear();
          } else if (now.underWay.empty()) {
            now.underWay = chunk[static_cast<size_t>(inChunk.booklets + inChunk.held)].name;
          }
          between(done, now);
        });
    all.outcome.printed = before.booklets + part.printed;
    all.outcome.remains = part.remains;
    for (const auto& [at, notes] : part.pushed) {
      if (at < part.printed) all.pushed.emplace_back(chunk[static_cast<size_t>(at)].name, notes);
    }
    if (part.failedCode) {
      all.outcome.failedCode = part.failedCode;
      all.outcome.failedDetail = part.failedDetail;
      all.failedName = chunk[static_cast<size_t>(part.printed)].name;
      return;
    }
    if (all.first.file.empty() && all.first.jobId == 0) all.first = part.firstPlace;
    all.last = part.lastPlace;
    // The chunk's held jobs were delivered at its end.
    before = {all.outcome.printed, 0, done.coupons, false};
    all.reached = {all.outcome.printed, 0, "", ""};
  }
}

// What a coupon's payment line pushed onto a second line does to the paper.
std::string pushedLineText(const RunNotes& notes) {
  return std::string(pushingFieldName(notes)) +
         " is too long for its place on the coupon's payment line, which takes a second line "
         "from coupon " +
         std::to_string(notes.pushedCoupon) +
         " on: every later coupon prints that much further off its perforation";
}

// How a batch ended from outside went for the jobs held and the job under way.
struct EndedJobs {
  std::string heldLost;    // why the jobs held were not printed (they were dropped), or empty
  std::string leftBehind;  // what the job given up left, or may have left, behind: what stays
                           // of it where it could not be cut back, or a CUPS job that may have
                           // printed all the same; empty when nothing
};

// How far a batch ended from outside came: the booklets printed whole, and
// those given up (the one whose job was under way, and the ones held when
// they could not be made durable), with what the job given up may have left
// behind (a CUPS job that may have printed all the same).
std::string interruptedText(size_t booklets, const Reached& at, const EndedJobs& ended) {
  const bool heldLost = !ended.heldLost.empty() && at.held > 0;
  const int whole = heldLost ? at.printed : at.printed + at.held;
  std::string text = "ended before the batch was done: " + std::to_string(whole) + " of " +
                     std::to_string(booklets) + " booklets printed whole";
  if (heldLost) {
    const int after = at.held - 1 + (at.underWay.empty() ? 0 : 1);
    text += "; " + at.firstHeld;
    text += after == 0 ? " was dropped"
                       : " and the " + std::to_string(after) +
                             (after == 1 ? " booklet" : " booklets") + " after it were dropped";
    text += " (" + ended.heldLost + ")";
  } else if (!at.underWay.empty()) {
    text += "; " + at.underWay + " was dropped";
  }
  if (!ended.leftBehind.empty()) text += ", but " + ended.leftBehind;
  return text;
}

// The lines for an end at once, for each way its last steps may go there.
// Only a regular LPT1's jobs held are made durable then; the files of a
// PDF folder held are left unnamed.
std::array<std::string, lastStepsOutcomes> lastWordsAt(size_t booklets, const Reached& at,
                                                       const PrinterDestination& printer) {
  const EndedJobs lost{"they could not be made durable", ""};
  const std::string left =
      "what was written stays at the end of " + printer.target + ": it could not be cut back";
  std::array<std::string, lastStepsOutcomes> lines;
  lines[static_cast<size_t>(LastStepsOutcome::clean)] =
      printer.kind == DestinationKind::path
          ? interruptedText(booklets, at, {})
          : interruptedText(booklets, at, {"the program ended before they were delivered", ""});
  lines[static_cast<size_t>(LastStepsOutcome::heldLost)] = interruptedText(booklets, at, lost);
  lines[static_cast<size_t>(LastStepsOutcome::partLeft)] =
      interruptedText(booklets, at, {"", left});
  lines[static_cast<size_t>(LastStepsOutcome::heldLostPartLeft)] =
      interruptedText(booklets, at, {lost.heldLost, left});
  return lines;
}

}  // namespace

int runBatch(const BatchCommandLine& line, BatchContext& machine) {
  if (line.renderFile) return render(line, machine);
  if (const auto refusal = checkDrawnOnlyOptions(line.print)) {
    machine.say(*refusal);
    return 2;
  }
  if (line.testPage) return printTestPageJob(line, machine);
  if (const auto refusal = joinedUsageRefusal(line)) {
    machine.say(*refusal);
    return 2;
  }

  SetupRecord setup;
  BookletList booklets;
  if (!readWork(line, machine, setup, booklets)) return 1;
  if (const auto refusal = joinedRefusal(line, machine.disk)) {
    machine.say(*refusal);
    return 1;
  }
  const RunChoices choices{line.paper, line.returnCopy, line.fromCoupon.value_or(1),
                           line.toCoupon.value_or(0)};
  const auto port = machine.openPort();
  PrinterStream printer(*port);
  if (!checkMarks(printer, machine, setup, booklets, choices)) return 1;
  if (const auto notice = paymentCodeNotice(line.print)) machine.say(*notice);
  if (const auto notice = scanLineNotice(line.print)) machine.say(*notice);

  long coupons = 0;
  std::vector<NamedBooklet> chunk;
  for (booklets.rewind(); booklets.next(chunk);) {
    for (const NamedBooklet& named : chunk) coupons += couponsOf(named.booklet, choices);
  }

  ProgressLine progress(machine.terminal, static_cast<int>(booklets.size()), coupons,
                        machine.progressOut, machine.now);
  if (JoinedJobs* joined = port->joinedJobs(); joined && line.merge) {
    JoinedBatch batch{line, machine, setup, booklets, choices, printer, *joined, progress, coupons};
    try {
      return printJoined(batch);
    } catch (...) {
      // Ended from outside (a signal): the file is given up whole.
      progress.clear();
      machine.say(
          "ended before the batch was done: nothing was made (--merge makes its file "
          "whole or not at all)");
      throw;
    }
  }
  printer.holdFinishedJobs();
  ListOutcome all;
  RunSummary summary{static_cast<int>(booklets.size()), coupons, {}, {}};
  // Ended from outside (a signal): the jobs the printer holds are whole,
  // and are delivered; then how far the batch came, and the end.
  const auto endedFromOutside = [&](const std::string& leftBehind) {
    EndedJobs ended{"", leftBehind.empty() ? printer.lastJob().remains : leftBehind};
    if (const HeldDelivery held = printer.deliverHeld(); held.givenUp > 0) {
      ended.heldLost = printFailure(errorCodeOf(held.refusal), held.refusal.detail);
    }
    if (machine.lastWords) machine.lastWords({});
    progress.clear();
    machine.say(interruptedText(booklets.size(), all.reached, ended));
  };
  // The lines for an end at once follow each job's beginning and end.
  const auto tellLastWords = [&] {
    if (machine.lastWords)
      machine.lastWords(lastWordsAt(booklets.size(), all.reached, line.print.destination));
  };
  tellLastWords();
  Reached told;
  try {
    printEveryBooklet(
        printer, setup, booklets, choices,
        [&](const BatchProgress& done, const Reached& reached) {
          if (reached != told) {
            told = reached;
            tellLastWords();
          }
          if (machine.checkStop) machine.checkStop();
          progress.update(done.booklets + done.held, done.coupons);
        },
        all);
  } catch (const TerminatingSignal& signal) {
    endedFromOutside(signal.leftBehind);
    throw;
  } catch (...) {
    endedFromOutside("");
    throw;
  }
  if (machine.lastWords) machine.lastWords({});
  progress.clear();
  // Raw bytes are printed as they always were; a payment line that took a
  // second line is said for each booklet printed.
  if (!line.print.destination.drawsPages()) {
    for (const auto& [name, notes] : all.pushed) machine.say(name + ": " + pushedLineText(notes));
  }
  if (all.outcome.failedCode) {
    std::string failure = all.failedName + ": " +
                          printFailure(*all.outcome.failedCode, all.outcome.failedDetail) + "; " +
                          printedBefore(all.outcome.printed);
    if (!all.outcome.remains.empty()) failure += "; " + all.outcome.remains;
    machine.say(failure);
    return 1;
  }
  if (machine.summarise) {
    summary.first = all.first;
    summary.last = all.last;
    machine.summarise(summaryLine(line.print.destination, summary));
  }
  return 0;
}

}  // namespace kestrano
