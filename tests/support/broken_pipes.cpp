// The test program ignores SIGPIPE as both programs do at start-up
// (installSignalHandlers), so that a FIFO's reader or a scheduler that goes
// away is a failed write in the tests too.

#include <csignal>

namespace {

const bool brokenPipesIgnored = [] { return std::signal(SIGPIPE, SIG_IGN) != SIG_ERR; }();

}  // namespace
