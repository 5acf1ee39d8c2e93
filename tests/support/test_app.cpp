/*
 * Runs the program's screens on test devices, turning a script that runs out of keys into a
 * result.
 */
#include "support/test_app.hpp"

#include "screens/screen_loop.hpp"
#include "screens/setup_file.hpp"

namespace kestrano::test {

TestApp::TestApp() : printer(port) {}

// Members initialise in declaration order, so `dir` exists before `makePort` uses it and
// `madePort` is set before `printer` takes it.
TestApp::TestApp(const PortMaker& makePort) : madePort(makePort(dir)), printer(*madePort) {}

std::string deliveredSetup() {
  return readFile(std::string(KESTRANO_SOURCE_DIR) + "/data/KQSETUP");
}

void TestApp::useDeliveredSetup() {
  dir.write(setupFileName, deliveredSetup());
  loadSetup(app);
}

int TestApp::run(ScreenFn first) {
  try {
    return runProgram(app, first);
  } catch (const ScriptExhausted&) {
    return -1;
  }
}

int TestApp::errorTonePairs() const {
  int pairs = 0;
  for (size_t i = 0; i + 1 < speaker.tones.size(); ++i) {
    if (speaker.tones[i] == Tone{1000, 2} && speaker.tones[i + 1] == Tone{800, 2}) ++pairs;
  }
  return pairs;
}

}  // namespace kestrano::test
