/*
 * Looks for a reason why a destination could not print and words it as one line. The constructor
 * either settles the matter at once, with any reason kept in problem_, or begins a queue's look in
 * queue_. notice() then collects that look, if there is one, and joins the reason to the
 * destination's name.
 */
#include "destinations/destination_check.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "destinations/drawing_module.hpp"

namespace kestrano {
namespace {

constexpr size_t lineWidth = 79;  // the bottom row but its last cell, which would scroll the screen

// The notice in one line: a destination's name too long for it is shortened
// in its middle, so that the reason stays whole.
std::string noticeLine(const std::string& name, const std::string& reason) {
  const std::string before = "Printer ", between = ": ";
  std::string shown = name;
  const size_t fixed = before.size() + between.size() + reason.size();
  if (fixed + shown.size() > lineWidth && shown.size() > 20) {
    // With a reason of 40 characters fixed is 50, so room is 29: 13 characters of the name's head,
    // the dots and 13 of its tail make a line of 79.
    const size_t room = std::max<size_t>(20, lineWidth > fixed ? lineWidth - fixed : 0);
    const size_t head = (room - 3) / 2;
    shown = shown.substr(0, head) + "..." + shown.substr(shown.size() - (room - 3 - head));
  }
  std::string line = before + shown + between + reason;
  // Reached when the reason is so long that even a name of 20 characters does not fit beside it.
  if (line.size() > lineWidth) line = line.substr(0, lineWidth - 3) + "...";
  return line;
}

}  // namespace

std::optional<std::string> pdfFolderProblem(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    if (errno == ENOENT) return "the folder is not there";
    return std::string("the folder cannot be reached (") + std::strerror(errno) + ")";
  }
  if (!S_ISDIR(st.st_mode)) return "it is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return std::string("the folder cannot be written to (") + std::strerror(errno) + ")";
  return std::nullopt;
}

std::string destinationText(const PrinterDestination& destination) {
  switch (destination.kind) {
    case DestinationKind::pdf: return "pdf:" + destination.target;
    case DestinationKind::cups:
      return destination.target.empty() ? "cups" : "cups:" + destination.target;
    case DestinationKind::cupsRaw: return "cups-raw:" + destination.target;
    case DestinationKind::path: break;
  }
  return destination.target;
}

DestinationCheck::DestinationCheck(const PrintSettings& settings, double cupsSeconds)
    : destination_(settings.destination) {
  const PrinterDestination& d = destination_;
  if (d.kind == DestinationKind::path) return;
  // Asked first because PDF and CUPS destinations both need the module: without it no folder or
  // queue is looked at.
  if (const auto module = drawingModuleProblem())
    problem_ = module->words();
  else if (d.kind == DestinationKind::pdf)
    problem_ = pdfFolderProblem(d.target);
  else
    queue_.emplace(d.target, schedulerPlace(), cupsSeconds);
}

std::optional<std::string> DestinationCheck::notice() {
  if (queue_) problem_ = queue_->problem();
  // The answer stays in problem_, so a second call gives the same notice without asking the queue
  // again.
  queue_.reset();
  if (!problem_) return std::nullopt;
  return noticeLine(destinationText(destination_), *problem_);
}

std::optional<std::string> destinationNotice(const PrintSettings& settings, double cupsSeconds) {
  return DestinationCheck(settings, cupsSeconds).notice();
}

}  // namespace kestrano
