#include "drawn/pdf_folder.hpp"

#include <cctype>
#include <ctime>

#include "rules/device_error.hpp"

namespace kestrano {
namespace {

PortResult diskFailure(const DeviceError& error) {
  return {0, PrinterStatus::diskError, error.code, error.detail};
}

std::string timeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

constexpr int mostCopies = 999;

std::string copyName(const std::string& stem, int n) {
  return stem + "-" + std::to_string(n) + ".pdf";
}

}  // namespace

namespace {

// The letters, digits, '-' and '.' of a text, anything else one '_'.
std::string nameLetters(const std::string& source) {
  std::string name;
  for (const char ch : source) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 128 && (std::isalnum(c) || ch == '-' || ch == '.')) {
      name.push_back(ch);
    } else if (!name.empty() && name.back() != '_') {
      name.push_back('_');
    }
    if (name.size() == 40) break;
  }
  while (!name.empty() && (name.back() == '_' || name.back() == '.')) name.pop_back();
  // No hidden files, and no name a command would take for an option.
  while (!name.empty() && (name.front() == '.' || name.front() == '-' || name.front() == '_'))
    name.erase(0, 1);
  return name;
}

}  // namespace

std::string fileNameOf(const std::string& account, const std::string& customerName) {
  std::string name = nameLetters(account);
  if (name.empty()) name = nameLetters(customerName);
  return name.empty() ? "booklet" : name;
}

PortResult PdfFolder::open(const JobTicket& ticket, double, double) {
  abandon();
  if (!joined_.empty()) {
    const std::string name = folder_ + "/" + joined_ + ".pdf";
    try {
      file_ = disk_.createNew([name](int n) { return n == 1 ? name : std::string(); });
    } catch (const DeviceError& error) {
      return diskFailure(error);
    }
    return {};
  }
  const std::string stem =
      folder_ + "/" + fileNameOf(ticket.account, ticket.customerName) + "-" + timeStamp();
  try {
    file_ = disk_.createNew(
        [stem](int n) { return n <= mostCopies ? copyName(stem, n) : std::string(); });
  } catch (const DeviceError& error) {
    return diskFailure(error);
  }
  return {};
}

// cairo hands the document over in small pieces: they go to the disk in blocks.
PortResult PdfFolder::write(std::span<const std::uint8_t> bytes) {
  pending_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return pending_.size() >= blockSize ? flush() : PortResult{};
}

PortResult PdfFolder::flush() {
  try {
    file_->write(pending_);
  } catch (const DeviceError& error) {
    abandon();
    return diskFailure(error);
  }
  pending_.clear();
  return {};
}

PortResult PdfFolder::finish() {
  if (!file_) return {};
  if (PortResult flushed = flush(); flushed.status != PrinterStatus::taken) return flushed;
  if (holding_) {
    file_->seal();
    held_.push_back(std::move(file_));
    return {};
  }
  try {
    file_->close();
  } catch (const DeviceError& error) {
    abandon();
    return diskFailure(error);
  }
  lastFile_ = file_->name();
  file_.reset();
  return {};
}

// Each file closed in turn, which makes it durable and gives it the first
// free name; at a failure the files from there on go with their temporary names.
HeldDelivery PdfFolder::deliverHeld() {
  HeldDelivery done;
  for (const std::unique_ptr<NewFile>& file : held_) {
    try {
      file->close();
    } catch (const DeviceError& error) {
      done.givenUp = static_cast<int>(held_.size()) - done.delivered;
      done.refusal = diskFailure(error);
      break;
    }
    lastFile_ = file->name();
    ++done.delivered;
  }
  held_.clear();
  return done;
}

// A file never closed leaves nothing: its temporary file goes with it.
void PdfFolder::abandon() {
  pending_.clear();
  file_.reset();
}

}  // namespace kestrano
