#pragma once

// Shared by the print tests: the fixture files, a run driven from its three
// questions, and counting what a run did to the paper.

#include <gtest/gtest.h>

#include <string>

#include "rules/paper_kind.hpp"
#include "support/sample_booklet.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

// The fixture's bytes; an empty text when the file is missing.
std::string fixture(const std::string& name);

// Compares the paper with a fixture; on a difference it writes the paper to
// <name>.actual in the temporary directory and names the first differing line.
::testing::AssertionResult matchesFixture(const std::string& name, const std::string& paper);

// The answers to the three questions: the customer copy ('Y' or another
// key), the paper ('1' to '3'), and the key that starts the printing.
std::string answers(bool returnCopy, PaperKind paperKind);

// printBooklet entered directly with those answers; the paper it printed.
// The run must end in the edit screen.
std::string printWith(TestApp& t, bool returnCopy, PaperKind paperKind);

// Lines the paper moved: every line feed byte.
int lineFeeds(const std::string& paper);

}  // namespace kestrano::test
