#pragma once

#include <string>
#include <string_view>

#include "platform/pdf_pages_port.hpp"

namespace kestrano {

// Each job a new PDF file in a folder, named from the customer's account (or
// name) and the time, never over an earlier one. The document is written to a
// temporary file in the folder and takes its name only when it is whole.
class PdfFolder : public DocumentSink {
 public:
  explicit PdfFolder(std::string folder) : folder_(std::move(folder)) {}
  ~PdfFolder() override { abandon(); }

  PortResult open(const JobTicket& ticket, double sheetWidth, double sheetHeight) override;
  PortResult write(std::span<const std::uint8_t> bytes) override;
  PortResult finish() override;
  void abandon() override;
  JobPlace place() const override { return {lastFile_, {}, 0}; }


 private:
  PortResult flush();
  static constexpr size_t blockSize = 65536;

  std::string folder_;
  std::string pending_;  // bytes not yet written
  std::string stem_;       // the file's name without ".pdf"
  std::string temporary_;  // the document while it is written
  int fd_ = -1;
  std::string lastFile_;
};

// The part of a file name that tells the customer: letters, digits, '-' and
// '.' kept, anything else one '_', at most 40 characters; "booklet" for none.
std::string fileNameOf(const std::string& account, const std::string& customerName);

}  // namespace kestrano
