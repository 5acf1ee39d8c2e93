#pragma once

// The seam to the printer: a job started on a known paper, bytes handed
// over, how many were taken before the printer refused one, and the job's end.

#include <cstddef>
#include <cstdint>
#include <string>

#include "rules/paper_kind.hpp"
#include "seams/coupon_pages.hpp"

namespace kestrano {

enum class PrinterStatus {
  taken,
  outOfPaper,
  ioError,
  timeOut,
  diskError,  // a destination that writes files: the code is the disk's
  stopped,    // a key was pressed while a destination that delivers at the job's end waited
};

struct PortResult {
  size_t taken = 0;
  PrinterStatus status = PrinterStatus::taken;  // why the byte after the taken ones was refused
  int diskCode = 0;  // the disk's error code, for a destination that writes files (diskError)
  // The destination's own words on a refusal: what it is (a queue, a folder,
  // a font file) and why, for a message; empty when it has none.
  std::string detail = {};
};

// What a destination may want to know of a job before its first byte.
struct JobTicket {
  PaperKind paper = PaperKind::standard;
  std::string customerName;  // empty for a paper advance
  std::string account;
  bool paperAdvance = false;  // the job only moves the paper
  bool testPage = false;      // a page to line forms up: drawn pages get rulers
};

// How a job ended. A destination that can take a job back (a regular file,
// a PDF folder, a CUPS queue) keeps nothing of one that did not finish; a
// device or a FIFO has printed what it took.
enum class JobEnd {
  finished,  // whole, and delivered
  stopped,   // a key stopped the run
  failed,    // the printer refused a byte or the job's end, or the program was ended
};

// Where a finished job went, for a destination that names it.
struct JobPlace {
  std::string file;   // the file made (a PDF folder's)
  std::string queue;  // the CUPS queue, and the scheduler's number for the job
  int jobId = 0;
};

// What became of a job.
struct JobResult {
  JobEnd end = JobEnd::finished;
  int errorCode = 0;  // failed: the printer's error code (0 when the program was ended)
  JobPlace place;     // finished: where it went
  // Given up: what of it stays at the destination, which could not take it
  // back (a file that may only grow), for a message; empty when nothing does.
  std::string remains = {};
};

// What became of the jobs a port held back: the first `delivered` of them
// were delivered, in the order they finished; one that failed gave
// `refusal`, and it and those after it were given up.
struct HeldDelivery {
  int delivered = 0;
  int givenUp = 0;
  PortResult refusal;  // `taken` when none failed
};

// What a destination may offer a batch of jobs where delivering them
// together is quicker (a PDF folder's files made durable together): once
// told to hold, a job that ends whole is held back, with no place yet, until
// deliverHeld() delivers the jobs held. A destination destroyed with jobs
// held delivers none of them.
class HeldJobs {
 public:
  virtual ~HeldJobs() = default;
  virtual void holdFinished() = 0;
  virtual int held() const = 0;
  virtual HeldDelivery deliverHeld() = 0;
  // Sets the jobs held on their way without waiting for them, where the
  // destination can (a file's jobs synced while the next ones are written),
  // and tells what became of those set on their way at the call before: the
  // jobs still on their way are still held. Elsewhere the same as deliverHeld.
  virtual HeldDelivery deliverHeldLater() { return deliverHeld(); }
};

// What a destination may offer a batch whose jobs make one document (a
// merged PDF file): each job that ends whole becomes part of it, beginning
// on a sheet of its own, and nothing is delivered until deliverJoined()
// delivers the whole. A job given up gives up the whole document, and a
// destination destroyed before the delivery delivers nothing.
class JoinedJobs {
 public:
  virtual ~JoinedJobs() = default;
  // The document's sheets so far, every job ended included.
  virtual int sheetsOut() const = 0;
  // The document whole, delivered; a refusal as a port's send gives it.
  virtual PortResult deliverJoined() = 0;
};

// The title of a customer's job, in UTF-8: the name and the account.
std::string jobTitle(const JobTicket& ticket);

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // A job begins; the bytes that follow belong to it until endJob or abandonJob.
  virtual void startJob(const JobTicket&) {}
  // Hands the bytes over; the first bytes of a job open the printer.
  virtual PortResult send(const std::uint8_t* bytes, size_t count) = 0;
  // The job is whole: the printer is closed until the next byte. A spooled job
  // is submitted here; a refusal comes back in the result (nothing is taken),
  // and `stopped` when the stop key ended a wait for the destination.
  virtual PortResult endJob() = 0;
  // The job is given up part-way, stopped or failed: a destination that can
  // take it back keeps nothing of it, a device or a FIFO keeps what it printed.
  // By default nothing more is delivered.
  virtual void abandonJob(JobEnd /*why*/) {}
  // Where the last finished job went.
  virtual JobPlace lastPlace() const { return {}; }
  // What stays of the job last given up though it should not (see JobResult::remains).
  virtual std::string remainsOfGivenUp() const { return {}; }

  // True when the bytes handed over reach paper at once (a device, a FIFO), so
  // that each coupon is worth handing over before the stop key is looked for.
  virtual bool printsAsItGoes() const { return true; }
  // False for a destination that has no paper to line up (pages drawn, a spool).
  virtual bool hasPrintHead() const { return true; }

  // The laid-out coupons this port draws pages from instead of their bytes,
  // or none.
  virtual CouponPages* couponPages() { return nullptr; }
  // The holding back of finished jobs this port offers, or none.
  virtual HeldJobs* heldJobs() { return nullptr; }
  // The joining of jobs into one document this port does, or none.
  virtual JoinedJobs* joinedJobs() { return nullptr; }
};

}  // namespace kestrano
