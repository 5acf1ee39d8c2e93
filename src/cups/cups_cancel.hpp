#pragma once

// A job that failed on its way to the scheduler must not print: what the
// scheduler holds of it is cancelled, and what may be left (a job that may
// have printed all the same) is told in words, so that the user does not
// print the booklet again without looking.

#include <string>

#include "cups/cups_server.hpp"

namespace kestrano {

// How far a job came before it failed.
struct JobSent {
  std::string queue;
  std::string title;
  int id = 0;                  // the scheduler's number for it, once Create-Job was answered
  bool createAsked = false;    // Create-Job went out, not refused (a job may have been made)
  bool documentWhole = false;  // every byte of the document went out
};

// Cancels the job, or without a number the jobs of this user that carry its
// title and no document. Empty when nothing of it prints; else what the user
// should look at ("job coupons-17 may have printed (lpstat ...)"). The
// scheduler is given a short while only: one that failed is most likely gone.
std::string cancelFailedJob(const JobSent& sent, CupsSettings settings);

}  // namespace kestrano
