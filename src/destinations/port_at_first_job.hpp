#pragma once

// A printer port made only when its first print run starts: the interactive
// program names its destination at start-up, and a drawn destination's port
// (with the drawing module behind it) is not worth its load until the user
// prints.

#include <functional>
#include <memory>
#include <string>

#include "seams/printer_port.hpp"

namespace kestrano {

class PortAtFirstJob final : public PrinterPort {
 public:
  // `make` gives the port, or throws std::runtime_error with words for the
  // user; a port that could not be made is tried again at the next job.
  explicit PortAtFirstJob(std::function<std::unique_ptr<PrinterPort>()> make)
      : make_(std::move(make)) {}

  void startJob(const JobTicket& ticket) override;
  PortResult send(const std::uint8_t* bytes, size_t count) override;
  PortResult endJob() override;
  void abandonJob(JobEnd why) override;
  JobPlace lastPlace() const override { return port_ ? port_->lastPlace() : JobPlace{}; }
  // Before its port is made, the answers of a destination that has no print
  // head and delivers a document at the job's end (pdf:, cups:, cups-raw:),
  // the only ones it stands in for.
  bool printsAsItGoes() const override { return port_ && port_->printsAsItGoes(); }
  bool hasPrintHead() const override { return port_ && port_->hasPrintHead(); }
  // Asked as a print run begins (its coupons are checked against the pages
  // before it prints): the port is made here, if it can be.
  CouponPages* couponPages() override;
  HeldJobs* heldJobs() override { return port_ ? port_->heldJobs() : nullptr; }

 private:
  PortResult refused() const;
  // Makes the port unless it is there; false, with the reason kept, when it cannot be.
  bool make();

  std::function<std::unique_ptr<PrinterPort>()> make_;
  std::unique_ptr<PrinterPort> port_;
  std::string failure_;  // why the port could not be made for this job
};

}  // namespace kestrano
