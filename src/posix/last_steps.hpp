#pragma once

// What the process still does when it ends at once (a second terminating
// signal, SIGQUIT, a crash), from its signal handler: a regular file's job
// under way is cut back, the whole jobs held in it are made durable, and a
// line says how far the work came. Everything the handler uses is made ready
// here beforehand, so that it only truncates, syncs and writes.

#include <sys/types.h>

#include <array>
#include <functional>
#include <string>

namespace kestrano {

// How the last steps went for the file watched, which picks the line said.
enum class LastStepsOutcome {
  clean,     // nothing written since the line was set is left, and the jobs held are durable
  heldLost,  // the jobs held could not be made durable, and were cut back too
  partLeft,  // a cut-back failed: what was written since the line was set stays
  heldLostPartLeft,
};
constexpr size_t lastStepsOutcomes = 4;

// One regular file at a time is watched (the first to ask; false for any
// other). `cutAt` is where a job under way began: an end at once cuts the
// file back to it. A file's watch ends with unwatchFile.
bool watchFile(int fd, off_t cutAt);
void unwatchFile(int fd);
// The file holds whole jobs from `from` on that are not yet durable (-1:
// none): an end at once makes them durable, or cuts them back when it cannot.
void fileHeldFrom(int fd, off_t from);

// How a line said at an end at once is written: the program's own form for
// its lines on standard error (its name first, the controls shown as escapes).
void formLastWords(std::function<std::string(const std::string&)> form);
// The line for each outcome (an empty one says nothing). The watched file's
// end now is where a cut-back goes, so that the lines and the file agree:
// they are set when a job begins, ends, or is delivered.
void setLastWords(const std::array<std::string, lastStepsOutcomes>& lines);
void clearLastWords();

// For the signal handlers: only async-signal-safe calls.
LastStepsOutcome settleWatchedFileNow();
void sayLastWordsNow(LastStepsOutcome outcome);

}  // namespace kestrano
