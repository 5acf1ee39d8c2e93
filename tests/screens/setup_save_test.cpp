/*
 * Checks reading and saving of the setup file: what counts as a setup that was read, and that a
 * failed save leaves the old file whole. The record in t.app.setup is changed first and then saved
 * by saveSetup, called directly or through t.run, which goes on into the following screens.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/setup_file.hpp"
#include "rules/device_error.hpp"
#include "screens/screens.hpp"
#include "screens/setup_file.hpp"
#include "support/error_code.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

using test::errorCodeOf;
using test::TestApp;

TEST(LoadSetup, TheSetupCountsAsReadOnlyWhenItWasReadWhole) {
  TestApp t;
  EXPECT_EQ(errorCodeOf([&] { loadSetup(t.app); }), 53);
  EXPECT_FALSE(t.app.setupRead);
  const std::string delivered = test::deliveredSetup();
  // Half the file runs out before the last field, which gives 62, end of file.
  t.dir.write(setupFileName, delivered.substr(0, delivered.size() / 2));
  EXPECT_EQ(errorCodeOf([&] { loadSetup(t.app); }), 62);
  EXPECT_FALSE(t.app.setupRead);
  t.useDeliveredSetup();
  EXPECT_TRUE(t.app.setupRead);
}

TEST(SaveSetup, WritesTheWholeFileThenEntersTheMainMenu) {
  TestApp t;
  t.useDeliveredSetup();
  t.app.setup.companyPhone = "555-0100";
  // A direct call returns the next screen without entering it, so the saving line is still on row
  // 12.
  const Next next = saveSetup(t.app);
  EXPECT_EQ(next.screen, &mainMenu);
  EXPECT_TRUE(t.app.trapOn);
  EXPECT_EQ(t.text(12, 32, 20), "Saving Setup File...");
  SetupRecord saved;
  loadSetupFile(t.disk, setupFileName, saved);
  EXPECT_EQ(saved, t.app.setup);
  EXPECT_NE(test::readFile(t.dir.file(setupFileName)), test::deliveredSetup());
}

TEST(SaveSetup, AFailedSaveShowsTheErrorAndKeepsTheOldFile) {
  TestApp t;
  t.useDeliveredSetup();
  t.app.setup.companyName = "NEW NAME";
  // Two lines have already gone out when the fault comes, so a save straight into the old file
  // would have damaged it.
  t.disk.failWrite = 3;  // the third of the seven lines
  t.disk.code = errorCode::diskFull;
  t.terminal.at([&] {
    EXPECT_EQ(t.row(25).substr(0, 46), "Error No. 61  has occured. [ENTER] for menu.? ");
    EXPECT_EQ(t.dir.read(setupFileName), test::deliveredSetup());
  });
  t.terminal.pressEnter();                  // answers the error display
  EXPECT_EQ(t.run(saveSetup), -1);          // ends waiting at the main menu
  EXPECT_EQ(t.text(1, 36, 8), "NEW NAME");  // the record keeps its new values
  EXPECT_EQ(t.dir.read(setupFileName), test::deliveredSetup());
  EXPECT_FALSE(t.app.trapOn);
  int entries = 0;  // no temporary file is left behind
  for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
    entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace kestrano
