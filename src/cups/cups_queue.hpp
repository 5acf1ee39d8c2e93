#pragma once

// What a CUPS scheduler knows of its queues and of a job: for a check before
// printing, and for telling the user what became of a job.

#include <string>
#include <vector>

#include "cups/cups_job.hpp"
#include "cups/cups_server.hpp"

namespace kestrano {

// The queue of that name, or the default destination for an empty name;
// ioError when there is no such queue. A terminating signal ends the wait
// (TerminatingSignal).
CupsQueue findCupsQueue(const std::string& name, const CupsSettings& settings = {});

enum class CupsJobState { pending, held, processing, stopped, canceled, aborted, completed };

struct CupsJobInfo {
  CupsOutcome outcome = CupsOutcome::done;
  std::string message;
  CupsJobState state = CupsJobState::pending;
  std::string title;
  std::string queue;
  // Every attribute the scheduler keeps for the job, as text (media, print-scaling, ...).
  std::vector<CupsOption> attributes;

  // The attribute's text, empty when the job has none of that name.
  std::string attribute(const std::string& name) const;
};

CupsJobInfo findCupsJob(int jobId, const CupsSettings& settings = {});

}  // namespace kestrano
