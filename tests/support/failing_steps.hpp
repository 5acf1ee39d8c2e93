#pragma once

// The last steps of a save failing on the real disk, through
// fail_last_steps.cpp (linked into the tests): the steps named ("fsync,close",
// "rename") fail for the paths the fnmatch pattern matches while this lives,
// after `after` matching calls have gone through.

#include <cstdlib>
#include <string>

extern "C" const int kestranoFailLastSteps;

namespace kestrano::test {

struct FailingSteps {
  FailingSteps(const char* steps, const std::string& paths, int after = 0) {
    (void)kestranoFailLastSteps;  // the failing steps are linked in
    setenv("KESTRANO_FAIL_STEPS", steps, 1);
    setenv("KESTRANO_FAIL_PATHS", paths.c_str(), 1);
    setenv("KESTRANO_FAIL_AFTER", std::to_string(after).c_str(), 1);
  }
  ~FailingSteps() {
    for (const char* name : {"KESTRANO_FAIL_STEPS", "KESTRANO_FAIL_PATHS", "KESTRANO_FAIL_AFTER"})
      unsetenv(name);
  }
  FailingSteps(const FailingSteps&) = delete;
  FailingSteps& operator=(const FailingSteps&) = delete;
};

}  // namespace kestrano::test
