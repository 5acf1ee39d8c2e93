#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawn/pdf_pages_port.hpp"
#include "seams/disk.hpp"

namespace kestrano {

// Each job a new PDF file in a folder, named from the customer's account (or
// name) and the time, never over an earlier one: STEM-1.pdf, then STEM-2.pdf
// for a second job in the same second, so that a listing shows the first
// first. The document is a new file of the disk's, which takes its name only
// when it is whole.
//
// With a `joined` name, every job of a batch goes into one document, the
// file NAME.pdf of the folder (never over one that is there).
class PdfFolder final : public DocumentSink, public HeldJobs {
 public:
  PdfFolder(Disk& disk, std::string folder, std::string joined = {})
      : disk_(disk), folder_(std::move(folder)), joined_(std::move(joined)) {}
  ~PdfFolder() override { abandon(); }

  PortResult open(const JobTicket& ticket, double sheetWidth, double sheetHeight) override;
  PortResult write(std::span<const std::uint8_t> bytes) override;
  PortResult finish() override;
  void abandon() override;
  JobPlace place() const override { return {lastFile_, {}, 0}; }
  HeldJobs* heldJobs() override { return joined_.empty() ? this : nullptr; }
  bool joinsJobs() const override { return !joined_.empty(); }
  // A file held is whole under its temporary name, its bytes on their way to
  // the disk; deliverHeld() makes each durable and names it, in turn.
  void holdFinished() override { holding_ = true; }
  int held() const override { return static_cast<int>(held_.size()); }
  HeldDelivery deliverHeld() override;

 private:
  PortResult flush();
  static constexpr size_t blockSize = 65536;

  Disk& disk_;
  std::string folder_;
  std::string joined_;
  std::string pending_;  // bytes not yet written
  std::unique_ptr<NewFile> file_;
  std::string lastFile_;
  bool holding_ = false;
  std::vector<std::unique_ptr<NewFile>> held_;  // finished, in order, not yet named
};

// The part of a file name that tells the customer, from the account (the
// name when the account gives none): letters, digits, '-' and '.' kept,
// anything else one '_', at most 40 characters, never beginning with '-',
// '_' or '.'; "booklet" for none.
std::string fileNameOf(const std::string& account, const std::string& customerName);

}  // namespace kestrano
