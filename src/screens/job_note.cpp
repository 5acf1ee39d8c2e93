/*
 * Turns a finished print job's result into one line for the screen, giving the path or queue name
 * the columns that the fixed words leave.
 */
#include "screens/job_note.hpp"

#include "files/shown_paths.hpp"

namespace kestrano {

std::string jobNote(const JobResult& job) {
  if (job.end != JobEnd::finished) return {};
  constexpr size_t width = 79;
  std::string head, place, tail;
  if (!job.place.file.empty()) {
    head = "Saved as ";
    place = inCodePage(job.place.file);
  } else if (job.place.jobId > 0) {
    head = "Sent to ";
    place = inCodePage(job.place.queue);
    tail = " as job " + std::to_string(job.place.jobId);
  }
  if (head.empty()) return {};
  // For job 12 the fixed words take 8 + 10 columns, leaving 61 for the queue's name.
  const size_t used = head.size() + tail.size();
  return fittedNote(head + fittedPath(place, width > used ? width - used : 0) + tail);
}

}  // namespace kestrano
