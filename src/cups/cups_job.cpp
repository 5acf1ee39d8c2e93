#include "cups/cups_job.hpp"

#include <cups/cups.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "posix/posix_disk.hpp"
#include "posix/signals.hpp"
#include "posix/write_all.hpp"

namespace kestrano {

namespace {

constexpr size_t blockSize = 64 * 1024;

std::string temporaryFolder() {
  const char* dir = getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

// An unnamed file: it vanishes with the descriptor, even if the program dies.
int openUnnamedFile() {
  const std::string dir = temporaryFolder();
  const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  // A file system without O_TMPFILE: a named file, unlinked at once.
  std::string path = dir + "/kestrano-job-XXXXXX";
  const int named = mkostemp(path.data(), O_CLOEXEC);
  if (named >= 0) unlink(path.c_str());
  return named;
}

}  // namespace

CupsJob::CupsJob(std::string queue, const std::string& title, CupsFormat format,
                 std::vector<CupsOption> options, CupsSettings settings)
    : queue_(std::move(queue)),
      title_(fittedJobTitle(title)),
      format_(format),
      options_(std::move(options)),
      settings_(std::move(settings)) {
  fd_ = openUnnamedFile();
  if (fd_ < 0) fileFailure("cannot make the print job's temporary file", errno);
}

CupsJob::~CupsJob() {
  abandon();
}

CupsOutcome CupsJob::fail(CupsOutcome outcome, std::string message) {
  closeFile();
  state_ = State::failed;
  outcome_ = outcome;
  message_ = std::move(message);
  return outcome;
}

CupsOutcome CupsJob::fileFailure(const char* what, int error) {
  fileCode_ = diskErrorCode(error, false);
  return fail(CupsOutcome::fileError,
              std::string(what) + " in " + temporaryFolder() + ": " + std::strerror(error));
}

void CupsJob::closeFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

CupsOutcome CupsJob::write(const std::uint8_t* bytes, size_t count) {
  if (state_ == State::finished) return CupsOutcome::ioError;  // the document has gone
  if (state_ != State::open) return outcome_;
  const WriteOutcome wrote = writeAll(fd_, bytes, count, checkSignals);
  if (wrote.written < count) {
    return fileFailure("cannot write the print job's temporary file",
                       wrote.error != 0 ? wrote.error : ENOSPC);
  }
  size_ += count;
  return CupsOutcome::done;
}

void CupsJob::abandon() {
  if (state_ != State::open) return;
  closeFile();
  state_ = State::abandoned;
  outcome_ = CupsOutcome::ioError;
  message_ = "the print job was abandoned";
}

CupsOutcome CupsJob::finish() {
  if (state_ != State::open) return outcome_;
  const CupsOutcome outcome = submit();
  if (state_ == State::open) {
    closeFile();
    state_ = State::finished;
    outcome_ = outcome;
  }
  // A signal ended the wait: the program ends, and says what the job may have left.
  if (const int signal = pendingTerminatingSignal(); signal != 0 && outcome != CupsOutcome::done)
    throw TerminatingSignal{signal, leftBehind_};
  return outcome;
}

// A job that failed has at most part of its document, or was never answered
// for: it must not print. The connection that carried it is closed before
// it is cancelled, which already ends the document.
CupsOutcome CupsJob::submit() {
  JobSent sent;
  CupsOutcome outcome = CupsOutcome::done;
  runWatched(settings_.keyPressed, [&](CupsWatch* watch) {
    outcome = send(sent, watch);
    if (outcome != CupsOutcome::done) leftBehind_ = cancelFailedJob(sent, settings_);
  });
  if (outcome == CupsOutcome::done) jobId_ = sent.id;
  if (!leftBehind_.empty()) message_ += "; " + leftBehind_;
  return outcome;
}

CupsOutcome CupsJob::refused(CupsServer& server, const CupsQueue& queue) {
  if (server.failure() != CupsOutcome::ioError)
    return fail(server.failure(), server.failureMessage());
  std::string words =
      "print queue " + queue_ + " refused the job: " + server.failureMessage() + " (";
  if (!queue.stateMessage.empty()) words += "the queue says: " + queue.stateMessage + "; ";
  words += "print scheduler " + server.name() + ")";
  return fail(CupsOutcome::ioError, std::move(words));
}

CupsOutcome CupsJob::send(JobSent& sent, CupsWatch* watch) {
  CupsServer server(settings_, watch);
  if (server.http() == nullptr) return fail(server.failure(), server.failureMessage());

  const CupsQueue queue = server.findQueue(queue_);
  if (queue.outcome != CupsOutcome::done) return fail(queue.outcome, queue.message);
  queue_ = queue.name;
  sent.queue = queue_;
  sent.title = title_;
  sent.createAsked = true;
  const int id = createJob(server);
  if (id == 0) {
    // A refusal made no job; silence may have made one, whose number is lost.
    sent.createAsked = server.failure() != CupsOutcome::ioError;
    return refused(server, queue);
  }
  sent.id = id;

  const char* format = format_ == CupsFormat::pdf ? CUPS_FORMAT_PDF : CUPS_FORMAT_RAW;
  server.startWaiting();
  if (cupsStartDocument(server.http(), queue_.c_str(), id, title_.c_str(), format, 1) !=
      HTTP_STATUS_CONTINUE) {
    server.noAnswer();
    return fail(server.failure(), server.failureMessage());
  }

  std::vector<char> block(blockSize);
  off_t offset = 0;
  while (static_cast<std::uint64_t>(offset) < size_) {
    const ssize_t n = ::pread(fd_, block.data(), block.size(), offset);
    if (n < 0 && errno == EINTR) {
      checkSignals();
      continue;
    }
    // The document is left unfinished: the scheduler gets no end of it.
    if (n <= 0)
      return fileFailure("cannot read back the print job's temporary file", n < 0 ? errno : EIO);
    // A scheduler that takes the bytes as fast as they come gives libcups no
    // wait to look at the key or a signal in: they are looked at between
    // blocks too.
    if (server.stopped()) return fail(CupsOutcome::stopped, server.failureMessage());
    server.startWaiting();
    if (cupsWriteRequestData(server.http(), block.data(), static_cast<size_t>(n)) !=
        HTTP_STATUS_CONTINUE) {
      server.noAnswer();
      return fail(server.failure(), server.failureMessage());
    }
    offset += n;
  }
  // The document counts only once the scheduler has answered for it: no
  // answer (the last write or the wait for it failed) is a failure, though
  // libcups then records no error of its own.
  server.startWaiting();
  ipp_t* response = nullptr;
  if (httpFlushWrite(server.http()) >= 0) {
    sent.documentWhole = true;
    response = cupsGetResponse(server.http(), ("/printers/" + queue_).c_str());
  }
  if (response == nullptr) {
    server.noAnswer();
    return fail(server.failure(), server.failureMessage());
  }
  const bool accepted = ippGetStatusCode(response) <= IPP_STATUS_OK_EVENTS_COMPLETE;
  ippDelete(response);
  if (!accepted) return refused(server, queue);
  return CupsOutcome::done;
}

int CupsJob::createJob(CupsServer& server) const {
  ipp_t* request = newQueueRequest(IPP_OP_CREATE_JOB, queue_);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title_.c_str());
  int optionCount = 0;
  cups_option_t* options = nullptr;
  for (const CupsOption& option : options_)
    optionCount = cupsAddOption(option.name.c_str(), option.value.c_str(), optionCount, &options);
  cupsEncodeOptions2(request, optionCount, options, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, optionCount, options, IPP_TAG_JOB);
  cupsFreeOptions(optionCount, options);
  ipp_t* response = server.ask(request, "/printers/" + queue_);
  ipp_attribute_t* id =
      response != nullptr ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER) : nullptr;
  const int number = id != nullptr ? ippGetInteger(id, 0) : 0;
  ippDelete(response);
  return number;
}

std::string fittedJobTitle(const std::string& title) {
  if (title.size() <= maxJobTitleBytes) return title;
  size_t end = maxJobTitleBytes;
  // Back over continuation bytes (10xxxxxx) to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(title[end]) & 0xC0) == 0x80) --end;
  return title.substr(0, end);
}

std::vector<CupsOption> pdfJobOptions(const std::string& media) {
  return {{"media", media}, {"print-scaling", "none"}};
}

std::string mediaForPageSize(double widthPoints, double heightPoints) {
  const pwg_media_t* media =
      pwgMediaForSize(PWG_FROM_POINTS(widthPoints), PWG_FROM_POINTS(heightPoints));
  return media != nullptr ? media->pwg : "";
}

}  // namespace kestrano
