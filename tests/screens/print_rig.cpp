/*
 * Loads the delivered setup into a test program and runs its screens until the program or the key
 * script ends.
 */
#include "screens/print_rig.hpp"

#include "screens/setup_file.hpp"
#include "shell/program.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

PrintRig::PrintRig(const PortMaker& makePort) : port(makePort(dir)) {
  // loadSetup reads this file, so it is written first.
  dir.write(setupFileName, deliveredSetup());
  loadSetup(app);
}

int PrintRig::run(ScreenFn first) {
  try {
    return runProgram(app, first);
  } catch (const ScriptExhausted&) {
    return -1;
  }
}

}  // namespace kestrano::test
