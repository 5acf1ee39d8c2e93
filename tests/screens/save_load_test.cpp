/*
 * Saves and loads booklets through the program's own screens, on a temporary folder that can be
 * told to fail, and compares the screen rows, the bytes on disk and the booklet in memory with
 * what is expected. A test first queues its script on the terminal (answers, keys, and checks to
 * run at a given wait) and then calls run, which works through the queue in order. A key or check
 * queued out of order therefore meets the wrong screen. Faults are set on the disk before the run
 * and reset before a retry. Tests that loop over cases build a new TestApp for each, so that no
 * file, key or booklet carries over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "rules/device_error.hpp"
#include "screens/booklet_flow.hpp"
#include "screens/screen_loop.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

using test::answer;
using test::padRow;
using test::sampleBooklet;
using test::sampleFile;
using test::TestApp;

namespace fs = std::filesystem;

struct SaveLoadTest : ::testing::Test {
  SaveLoadTest() { t.useDeliveredSetup(); }

  // Saves the booklet in memory under `name`; the run stops at the next screen.
  void save(const std::string& name) {
    // The name has to be queued before the run, which reads it when the screen asks for it.
    answer(t, name);
    t.run(saveBooklet);
  }
  // The error display's bottom row, looked at when it waits for Enter; `typed`
  // is typed before the Enter and discarded.
  void expectErrorRow(const std::string& message, const std::string& typed = "") {
    // The display adds "? " to the message, so callers pass it without. The message is captured by
    // copy because the check runs during a later run, when this function and its argument are
    // gone.
    t.terminal.at([this, message] { EXPECT_EQ(t.row(25), padRow(message + "? ")); });
    t.terminal.type(typed);
    t.terminal.pressEnter();
    t.terminal.at([this] { EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet"); });
  }
  // Notes row 12, its column 32 and the trap each time a file is opened or created.
  void noteAtOpen() {
    // The line is noted at the moment of opening because later screens replace it before the run
    // returns. Each open overwrites the values, so a test sees those of the last one.
    t.disk.onOpen = [this] {
      rowAtOpen = t.row(12);
      cellAtOpen = t.cell(12, 32);
      trapAtOpen = t.app.trapOn;
    };
  }
  std::vector<std::string> namesInDir() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(t.dir.path()))
      names.push_back(e.path().filename().string());
    // A directory is listed in no particular order; sorting lets two listings be compared as a
    // whole.
    std::sort(names.begin(), names.end());
    return names;
  }

  TestApp t;
  std::string rowAtOpen;
  Cell cellAtOpen;
  // Starts false, so a test expecting true also fails when no file was opened.
  bool trapAtOpen = false;
};

TEST_F(SaveLoadTest, SavingShowsItsLineSwitchesTheTrapOnAndEndsInTheActionMenu) {
  noteAtOpen();
  t.app.booklet = sampleBooklet();
  answer(t, "mybook");
  t.terminal.at([&] { EXPECT_EQ(t.text(14, 34, 13), "[Press P-E-M]"); });
  t.run(saveBooklet);
  // The 31 blanks put the text at column 32, the cell noteAtOpen looks at.
  EXPECT_EQ(rowAtOpen, padRow(std::string(31, ' ') + "Saving mybook..."));
  EXPECT_TRUE(trapAtOpen);
  EXPECT_TRUE(t.app.trapOn);
  EXPECT_EQ(t.dir.read("mybook"), sampleFile);
}

TEST_F(SaveLoadTest, ASavedBookletLoadsBackFromTheMainMenu) {
  t.app.booklet = sampleBooklet();
  answer(t, "mybook");
  t.terminal.type("m");
  // Wipes the booklet in memory between the save and the load, so that the sample's fields can be
  // back at the end only if they came from the file.
  t.terminal.at([&] {
    t.app.booklet = Booklet{};
    t.app.booklet.customerName = "SOMEONE ELSE";
  });
  t.terminal.type("2");
  answer(t, "mybook");
  t.terminal.at([&] { EXPECT_EQ(t.text(10, 31, 13), "P) Print Book"); });
  t.run(saveBooklet);
  Booklet expected = sampleBooklet();
  // The load sets the file name too; the one left by the save went with the wipe.
  expected.fileName = "mybook";
  EXPECT_EQ(t.app.booklet, expected);
  EXPECT_TRUE(t.app.trapOn);
}

TEST_F(SaveLoadTest, ReservedFieldsSurviveALoadAndTheSaveOfANewlyTypedBooklet) {
  t.dir.write("first",
              "\"OLD\",\"OLD\",1,1,\"OLD\"\r\n"
              "1.5,-2,3E+20,0,.25\r\n"
              "\"OLD\",\"R1\",\"\",\"R, 3\",\"\",\"R5\"\r\n");
  t.terminal.type("2");
  answer(t, "first");
  // "m" goes from the action menu to the main menu and "1" starts a new booklet there. The entry
  // replaces the typed fields, while those nobody types must stay as the first file gave them.
  t.terminal.type("m1");
  test::answerEntry(t);
  t.terminal.type("s");
  answer(t, "second");
  t.run(mainMenu);
  // The first and third lines take the new entry, down to "130.25" in place of the third "OLD";
  // the five numbers and R1 to R5 come from the first file. 3E+20 returns as the nearest single
  // precision value written out in full, while 1.5, -2 and .25 are exact in binary and do not
  // change.
  EXPECT_EQ(t.dir.read("second"),
            "\"SAMPLE CUSTOMER\",\"A-1001\",99.98999786376953,12,\"01/15/91\"\r\n"
            "1.5,-2,3.000000060122632E+20,0,.25\r\n"
            "\"130.25\",\"R1\",\"\",\"R, 3\",\"\",\"R5\"\r\n");
}

TEST_F(SaveLoadTest, SavingReplacesAnExistingFileWithoutAQuestion) {
  // Any of the 500 bytes left behind the new text would show in the comparison.
  t.dir.write("mybook", std::string(500, 'x'));
  t.app.booklet = sampleBooklet();
  save("mybook");
  EXPECT_EQ(t.dir.read("mybook"), sampleFile);
}

TEST_F(SaveLoadTest, AFailedSaveLeavesTheOldFileByteForByteAndTheNextSaveWorks) {
  const std::string old =
      "\"OLD\",\"A\",1,1,\"\"\r\n0,0,0,0,0\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
  t.dir.write("mybook", old);
  // A mode that a new file would not get under the common umask 022, which gives 0644, so the
  // check at the end can tell a kept mode from a default one.
  chmod(t.dir.file("mybook").c_str(), 0640);
  const auto namesBefore = namesInDir();
  t.app.booklet = sampleBooklet();
  t.disk.failWrite = 2;  // the second line
  t.disk.code = errorCode::diskFull;
  answer(t, "mybook");
  expectErrorRow("Error No. 61  has occured. [ENTER] for menu.");
  t.run(saveBooklet);
  // The first line had already been written when the second failed, so it must have gone somewhere
  // other than the old file.
  EXPECT_EQ(t.dir.read("mybook"), old);
  EXPECT_EQ(namesInDir(), namesBefore);  // no temporary file is left behind
  EXPECT_FALSE(t.app.trapOn);
  Booklet expected = sampleBooklet();
  // The name given is kept in the booklet although the save failed.
  expected.fileName = "mybook";
  EXPECT_EQ(t.app.booklet, expected);

  // The same program goes on with the fault removed, which shows that the failed save left nothing
  // behind that blocks the next.
  t.disk.failWrite.reset();
  save("mybook");
  EXPECT_EQ(t.dir.read("mybook"), sampleFile);
  struct stat st {};
  stat(t.dir.file("mybook").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions are kept
}

TEST_F(SaveLoadTest, AReadOnlyFileIsRefusedWith75) {
  t.dir.write("locked", "old");
  // Renaming a new file over this one would succeed in spite of its mode, since that needs write
  // permission on the folder and not on the file. The refusal has to come from looking at the file
  // itself.
  chmod(t.dir.file("locked").c_str(), 0444);
  t.app.booklet = sampleBooklet();
  answer(t, "locked");
  expectErrorRow("Error No. 75  has occured. [ENTER] for menu.");
  t.run(saveBooklet);
  EXPECT_EQ(t.dir.read("locked"), "old");
}

TEST_F(SaveLoadTest, ALinkIsWrittenThroughAndNeverReplaced) {
  t.dir.write("target", std::string(300, 'x'));
  // The link's text is relative and is resolved from the folder the link is in. A rename onto the
  // link's name would replace the link and leave the target with its old bytes; the two checks
  // below cover both.
  fs::create_symlink("target", t.dir.file("link"));
  t.app.booklet = sampleBooklet();
  save("link");
  EXPECT_TRUE(fs::is_symlink(t.dir.file("link")));
  EXPECT_EQ(t.dir.read("target"), sampleFile);
}

TEST_F(SaveLoadTest, SavingThroughALinkToAFullDeviceFailsWith61) {
  t.app.booklet = sampleBooklet();
  // On Linux, writes to /dev/full fail for want of space, so this gets error 61 from a real device
  // and not from an injected fault.
  fs::create_symlink("/dev/full", t.dir.file("full"));
  answer(t, "full");
  expectErrorRow("Error No. 61  has occured. [ENTER] for menu.");
  t.run(saveBooklet);
  EXPECT_TRUE(fs::is_symlink(t.dir.file("full")));
}

TEST_F(SaveLoadTest, LoadingAMissingFileShowsDiskFileNotFoundAndLeavesEmptyFields) {
  t.app.booklet = sampleBooklet();
  t.app.booklet.reservedTexts[0] = "R1";
  t.terminal.type("2");
  answer(t, "nosuchbook");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    EXPECT_EQ(t.errorTonePairs(), 1);
  });
  expectErrorRow("Disk File Not Found. [ENTER] for menu", "abc");
  t.run(mainMenu);
  Booklet expected;
  // Fields of the sample are gone, but the reserved text outlives the failed load, and the name
  // asked for is kept.
  expected.reservedTexts[0] = "R1";
  expected.fileName = "nosuchbook";
  EXPECT_EQ(t.app.booklet, expected);
  EXPECT_FALSE(t.app.trapOn);
}

TEST_F(SaveLoadTest, AFailedLoadKeepsTheFieldsReadAndTheNextLoadWorks) {
  // The third line, with its six texts, is left out: the load reads two lines and then runs out of
  // file, which gives error 62.
  t.dir.write("short", "\"NEW\",\"ACC\",5,3,\"D\"\r\n0,0,0,0,0\r\n");
  t.dir.write("good", sampleFile);
  answer(t, "short");
  expectErrorRow("Error No. 62  has occured. [ENTER] for menu.");
  t.run(loadBooklet);
  EXPECT_EQ(t.app.booklet.customerName, "NEW");
  EXPECT_EQ(t.app.booklet.paymentCount, 3);
  answer(t, "good");
  t.run(loadBooklet);
  Booklet expected = sampleBooklet();
  expected.fileName = "good";
  EXPECT_EQ(t.app.booklet, expected);
}

TEST_F(SaveLoadTest, TheRealDiskGivesItsErrorCodes) {
  fs::create_directory(t.dir.file("folder"));
  // Built by count because a "\0" literal converted to a string would stop at the zero and come
  // out empty.
  const std::string nul(1, '\0');
  struct Case {
    ScreenFn screen;
    std::string name;
    const char* message;
  };
  // A missing file in a folder that exists has a message of its own; a missing folder on the way
  // to the file gives 76, for loading and saving alike.
  const Case cases[] = {
      {loadBooklet, "missing", "Disk File Not Found. [ENTER] for menu"},
      {loadBooklet, "nodir/book", "Error No. 76  has occured. [ENTER] for menu."},
      {saveBooklet, "nodir/book", "Error No. 76  has occured. [ENTER] for menu."},
      {loadBooklet, "folder", "Error No. 75  has occured. [ENTER] for menu."},
      {saveBooklet, "folder", "Error No. 75  has occured. [ENTER] for menu."},
      {saveBooklet, "bad" + nul + "name",
       "Error No. 64  has occured. [ENTER] for menu."},  // F1 types a 0
  };
  for (const auto& c : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.booklet = sampleBooklet();
    fs::create_directory(t2.dir.file("folder"));
    answer(t2, c.name);
    t2.terminal.at([&] { EXPECT_EQ(t2.row(25), padRow(std::string(c.message) + "? ")) << c.name; });
    t2.terminal.pressEnter();
    t2.terminal.at([&] { EXPECT_EQ(t2.text(5, 21, 21), "1) Create New Booklet") << c.name; });
    EXPECT_EQ(t2.run(c.screen), -1);
    // A name cut at its zero byte would have created a file called "bad".
    EXPECT_FALSE(fs::exists(t2.dir.file("bad")));
  }
}

TEST_F(SaveLoadTest, InjectedDiskFaultsAreShownAndTheFileIsClosed) {
  const ScreenFn saving = saveBooklet, loading = loadBooklet;
  struct Case {
    int code;
    const char* message;
  };
  const Case cases[] = {
      {errorCode::writeProtected, "Disk Write Protected. [ENTER] for menu"},
      {errorCode::diskNotReady, "Drive Door Open/Disk Missing. [ENTER] for menu"},
      {errorCode::diskMediaError, "Error No. 72  has occured. [ENTER] for menu."},
      {errorCode::deviceIoError, "Error No. 57  has occured. [ENTER] for menu."},
      {errorCode::badFileName, "Error No. 64  has occured. [ENTER] for menu."},
  };
  for (const auto& c : cases) {
    // Each code gets three runs: a save and a load failing at the open, and a save failing at its
    // first write. Five codes make 15 runs.
    for (bool atOpen : {true, false}) {
      for (ScreenFn screen : {saving, loading}) {
        if (!atOpen && screen == loading) continue;  // reads are not injected
        TestApp t2;
        t2.useDeliveredSetup();
        t2.dir.write("book", "old");
        t2.app.booklet = sampleBooklet();
        t2.disk.code = c.code;
        (atOpen ? t2.disk.failOpen : t2.disk.failWrite) = 1;
        answer(t2, "book");
        t2.terminal.at(
            [&] { EXPECT_EQ(t2.row(25), padRow(std::string(c.message) + "? ")) << c.code; });
        t2.terminal.pressEnter();
        EXPECT_EQ(t2.run(screen), -1);
        // Neither a failed open nor a failed first write may touch the old text.
        EXPECT_EQ(t2.dir.read("book"), "old") << c.code;
        // The file was closed: saving and loading work again at once.
        t2.disk.failOpen.reset();
        t2.disk.failWrite.reset();
        // The booklet in memory is expected to be the sample still, even after a load that failed
        // at its open, so this save must write sampleFile.
        answer(t2, "book");
        t2.run(saveBooklet);
        answer(t2, "book");
        t2.run(loadBooklet);
        EXPECT_EQ(t2.dir.read("book"), sampleFile) << c.code;
        EXPECT_EQ(t2.app.booklet.customerName, "SAMPLE CUSTOMER");
      }
    }
  }
}

TEST_F(SaveLoadTest, StartUpLoadsTheNamedBookletInTheStartingColours) {
  t.dir.write("mybook", sampleFile);
  // A normal pair of yellow on blue, which the loading line does not use.
  std::string setup = test::deliveredSetup();
  // Three characters, a pair of one-digit numbers with its comma, give way to four, since 14 has
  // two digits.
  setup.replace(0, 3, "14,1");
  t.dir.write("KQSETUP", setup);
  noteAtOpen();
  t.app.booklet.fileName = "mybook";
  t.terminal.at([&] { EXPECT_EQ(t.text(10, 31, 13), "P) Print Book"); });
  t.run(startUp);
  EXPECT_EQ(rowAtOpen, padRow(std::string(31, ' ') + "Loading mybook..."));
  // The first letter of the loading line is in 7 on 0 although the setup file says 14 on 1; the
  // check of normalForeground below shows that the file was read all the same.
  EXPECT_EQ(cellAtOpen, (Cell{'L', 7, 0}));
  EXPECT_TRUE(trapAtOpen);
  EXPECT_EQ(t.app.setup.normalForeground, 14);
  Booklet expected = sampleBooklet();
  expected.fileName = "mybook";
  EXPECT_EQ(t.app.booklet, expected);
}

// The error display names the file looked for, where; the delivered sample
// is named with where it is and how to copy it.
TEST_F(SaveLoadTest, StartUpWithAMissingBookletShowsTheErrorAndThenTheMenu) {
  struct Case {
    std::string name;
    std::string sample;             // the delivered one, or none
    std::vector<std::string> rows;  // 24 - n + 1 to 24
  } cases[] = {
      {"mybook", "/usr/share/kestrano/SAMPLE", {"No booklet file mybook in /home/jo/loans"}},
      {"old/mybook", "", {"No booklet file old/mybook"}},  // no folder old: error 76
      {"SAMPLE", "", {"No booklet file SAMPLE in /home/jo/loans"}},
      {"sample",
       "/usr/share/kestrano/SAMPLE",
       {"No SAMPLE in /home/jo/loans; the delivered sample is /usr/share/kestrano/SAMPLE",
        "(cp /usr/share/kestrano/SAMPLE . puts a copy here)"}},
      {"SAMPLE",
       "/opt/my kestrano/share/kestrano/SAMPLE",
       {"No SAMPLE in /home/jo/loans; the delivered sample is /opt/my",
        "kestrano/share/kestrano/SAMPLE (cp '/opt/my kestrano/share/kestrano/SAMPLE' .",
        "puts a copy here)"}},
  };
  // "sample" is taken for SAMPLE whatever its case, but with none delivered the plain line is
  // shown. A path with a blank in it is quoted in the cp command, and long text is broken at
  // blanks to fit 80 columns: the last case's first row ends at "/opt/my" because the next word
  // would not fit.
  for (const Case& c : cases) {
    TestApp t2;
    t2.useDeliveredSetup();
    t2.app.booklet.fileName = c.name;
    // The rows quote this folder as text; the files themselves are looked for in t2.dir, so it
    // need not exist.
    t2.app.startFolder = "/home/jo/loans";
    t2.app.deliveredSample = c.sample;
    t2.terminal.at([&] {
      const std::string message = c.name.find('/') == std::string::npos
                                      ? "Disk File Not Found. [ENTER] for menu? "
                                      : "Error No. 76  has occured. [ENTER] for menu.? ";
      EXPECT_EQ(t2.row(25), padRow(message)) << c.name;
      // The rows end at row 24, just above the message: three of them start at 25 - 3 = 22, and
      // row 21 must then be blank, which catches a row too many.
      const int first = 25 - static_cast<int>(c.rows.size());
      EXPECT_EQ(t2.row(first - 1), padRow("")) << c.name;
      for (size_t i = 0; i < c.rows.size(); ++i)
        EXPECT_EQ(t2.row(first + static_cast<int>(i)), padRow(c.rows[i])) << c.name;
    });
    t2.terminal.pressEnter();
    t2.terminal.at([&] { EXPECT_EQ(t2.text(5, 21, 21), "1) Create New Booklet"); });
    EXPECT_EQ(t2.run(startUp), -1);
    EXPECT_FALSE(t2.app.trapOn);
  }
}

}  // namespace
}  // namespace kestrano
