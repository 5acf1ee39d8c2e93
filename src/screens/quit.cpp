// Quitting: the screen left as the program found it, light grey on black.

#include "screens/screens.hpp"

namespace kestrano {

Next quitProgram(App& app) {
  app.console.clearScreen();
  app.console.setColours(7, 0);
  app.console.clearScreen();
  app.console.present();
  return programEnd;
}

}  // namespace kestrano
