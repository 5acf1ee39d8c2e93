#pragma once

// A print run laid straight onto the paper: printBookletRun into the test
// program's capture port, with no screen asking the questions.

#include <string>

#include "paper/booklet_run.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

// The paper a whole run of the test program's booklet printed on its setup.
inline std::string printRun(TestApp& t, bool returnCopy, PaperKind paper) {
  const RunChoices choices{paper, returnCopy, 1, 0};
  printBookletRun(t.printer, t.app.setup, t.app.booklet, choices, [] { return false; });
  return t.port.paper;
}

}  // namespace kestrano::test
