#include "screens/job_note.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

// A note too long for the bottom row keeps what tells the job apart, the
// file's name; the path loses its first folders.
TEST(JobNote, WhereTheJobWentInOneRow) {
  const std::string folder = "/home/someone/" + std::string(40, 'f') + "/coupons/";
  const std::string file = folder + "A-1001-20270101-120000-1.pdf";
  struct Case {
    JobResult job;
    std::string note;
  } cases[] = {
      {{JobEnd::finished, 0, {"coupons/A-1.pdf", {}, 0}}, "Saved as coupons/A-1.pdf"},
      {{JobEnd::finished, 0, {file, {}, 0}}, "Saved as .../coupons/A-1001-20270101-120000-1.pdf"},
      {{JobEnd::finished, 0, {"/x/" + std::string(90, 'f') + "/A-1001-1.pdf", {}, 0}},
       "Saved as .../A-1001-1.pdf"},
      {{JobEnd::finished, 0, {{}, "office", 42}}, "Sent to office as job 42"},
      {{JobEnd::finished, 0, {{}, std::string(90, 'q'), 42}},
       "Sent to ..." + std::string(58, 'q') + " as job 42"},
      {{JobEnd::finished, 0, {}}, ""},
      {{JobEnd::finished, 0, {"/tmp/caf\xc3\xa9/A.pdf", {}, 0}}, "Saved as /tmp/caf\x82/A.pdf"},
      {{JobEnd::stopped, 0, {file, {}, 0}}, ""},
  };
  for (const Case& c : cases) {
    const std::string note = jobNote(c.job);
    EXPECT_EQ(note, c.note);
    EXPECT_LE(note.size(), 79u) << note;
  }
}

}  // namespace
}  // namespace kestrano
