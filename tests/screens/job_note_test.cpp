#include "screens/job_note.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

// A note too long for the bottom row keeps what tells the job apart: the
// file's name and the coupons without a code; the path loses its first folders.
TEST(JobNote, WhereTheJobWentInOneRow) {
  const std::string folder = "/home/someone/" + std::string(40, 'f') + "/coupons/";
  const std::string file = folder + "A-1001-20270101-120000-1.pdf";
  struct Case {
    JobResult job;
    std::string note;
  } cases[] = {
      {{JobEnd::finished, 0, {"coupons/A-1.pdf", {}, 0}, 0}, "Saved as coupons/A-1.pdf"},
      {{JobEnd::finished, 0, {file, {}, 0}, 0},
       "Saved as .../coupons/A-1001-20270101-120000-1.pdf"},
      {{JobEnd::finished, 0, {file, {}, 0}, 3},
       "Saved as .../A-1001-20270101-120000-1.pdf; 3 coupons without a payment code"},
      {{JobEnd::finished, 0, {{}, "office", 42}, 1},
       "Sent to office as job 42; 1 coupon without a payment code"},
      {{JobEnd::finished, 0, {{}, std::string(70, 'q'), 42}, 2},
       "Sent to ..." + std::string(24, 'q') + " as job 42; 2 coupons without a payment code"},
      {{JobEnd::finished, 0, {}, 2}, "2 coupons without a payment code"},
      {{JobEnd::finished, 0, {"/tmp/caf\xc3\xa9/A.pdf", {}, 0}, 0}, "Saved as /tmp/caf\x82/A.pdf"},
      {{JobEnd::stopped, 0, {file, {}, 0}, 0}, ""},
  };
  for (const Case& c : cases) {
    const std::string note = jobNote(c.job);
    EXPECT_EQ(note, c.note);
    EXPECT_LE(note.size(), 79u) << note;
  }
}

}  // namespace
}  // namespace kestrano
