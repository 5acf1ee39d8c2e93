#pragma once

// A look at the destination at start-up, without the drawing module: what
// would make every print job fail, said on the main menu's bottom line
// before the user types a booklet in. Each job looks again for itself.

#include <optional>
#include <string>

#include "ipp/queue_check.hpp"
#include "options/print_settings.hpp"

namespace kestrano {

// Why a pdf: folder cannot take new files: not there, not a folder, not
// writable; nothing when it can.
std::optional<std::string> pdfFolderProblem(const std::string& folder);

// The destination as the user names it: the path, pdf:DIR, cups, cups:QUEUE or cups-raw:QUEUE.
std::string destinationText(const PrinterDestination& destination);

// The look at a destination, begun when it is made: a CUPS queue's goes on
// on a thread of its own, waited for (up to `cupsSeconds`) by notice().
class DestinationCheck {
 public:
  explicit DestinationCheck(const PrintSettings& settings, double cupsSeconds = 1);
  // One line of at most 79 columns that names the destination and what
  // keeps it from printing (no drawing module, the folder, the queue or its
  // scheduler); nothing when nothing is known to.
  std::optional<std::string> notice();

 private:
  PrinterDestination destination_;
  std::optional<std::string> problem_;
  std::optional<QueueLook> queue_;
};

// The same, looked at and waited for here.
std::optional<std::string> destinationNotice(const PrintSettings& settings, double cupsSeconds = 1);

}  // namespace kestrano
