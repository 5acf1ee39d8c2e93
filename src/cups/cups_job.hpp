#pragma once

// One print job for a CUPS queue, submitted whole or not at all. The document
// is gathered in an unnamed temporary file while it is made, so memory stays
// flat however long the booklet, and reaches the scheduler only at finish():
// a job given up half-way (abandon(), or the object destroyed) leaves nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cups/cups_cancel.hpp"
#include "cups/cups_server.hpp"

namespace kestrano {

enum class CupsFormat { pdf, raw };

struct CupsOption {
  std::string name;
  std::string value;
};

class CupsJob {
 public:
  // An empty queue is the default destination.
  CupsJob(std::string queue, const std::string& title, CupsFormat format,
          std::vector<CupsOption> options = {}, CupsSettings settings = {});
  ~CupsJob();
  CupsJob(const CupsJob&) = delete;
  CupsJob& operator=(const CupsJob&) = delete;

  // Adds bytes to the document. After a failure every later call gives the
  // same outcome and nothing is submitted; a finished job takes no more (ioError).
  CupsOutcome write(const std::uint8_t* bytes, size_t count);
  // Hands the whole document to the scheduler; the first outcome stays. The
  // job counts as printed only when the scheduler has answered its last
  // request; a job that got no answer, or a refusal, is cancelled, and the
  // message says so when it may have printed all the same. A terminating
  // signal ends the wait as the key does: the job is cancelled and the
  // signal thrown (TerminatingSignal, with those words).
  CupsOutcome finish();
  // Drops the document; nothing reaches the scheduler.
  void abandon();

  // Why the job failed (libcups' or the system's words, with the queue and
  // scheduler or the folder named), empty when it did not.
  const std::string& message() const { return message_; }
  // The disk's error code of a fileError (the temporary file's folder missing, full, ...).
  int fileCode() const { return fileCode_; }
  // The scheduler's number for the job, 0 until finish() succeeded.
  int jobId() const { return jobId_; }
  // The queue the job went to (the default destination's name for an empty queue).
  const std::string& queue() const { return queue_; }

 private:
  enum class State { open, failed, finished, abandoned };
  CupsOutcome fail(CupsOutcome outcome, std::string message);
  CupsOutcome fileFailure(const char* what, int error);
  CupsOutcome submit();
  CupsOutcome send(JobSent& sent, CupsWatch* watch);
  int createJob(CupsServer& server) const;
  CupsOutcome refused(CupsServer& server, const CupsQueue& queue);
  void closeFile();

  std::string queue_;
  std::string title_;
  CupsFormat format_;
  std::vector<CupsOption> options_;
  CupsSettings settings_;
  State state_ = State::open;
  CupsOutcome outcome_ = CupsOutcome::done;
  std::string message_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  int jobId_ = 0;
  int fileCode_ = 0;
  std::string leftBehind_;  // what a failed job may have left at the scheduler
};

// The most bytes of a job's title that a scheduler takes (a longer one is
// refused and the job goes untitled).
inline constexpr size_t maxJobTitleBytes = 255;

// The UTF-8 title cut to at most maxJobTitleBytes, never inside a character.
std::string fittedJobTitle(const std::string& title);

// The options a PDF job sends: pages printed at the size drawn, on this media.
std::vector<CupsOption> pdfJobOptions(const std::string& media);

// The media name of a page size in points: the standard name when there is one
// (612 x 792 is na_letter_8.5x11in), a custom size otherwise.
std::string mediaForPageSize(double widthPoints, double heightPoints);

}  // namespace kestrano
