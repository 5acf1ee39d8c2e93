// The printing program on real files in a temporary folder and a printer
// that keeps what it is given.

#include "batch/batch_program.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "destinations/lpt_port.hpp"
#include "drawn/pdf_folder.hpp"
#include "drawn/pdf_pages_port.hpp"
#include "files/booklet_file.hpp"
#include "files/csv_reader.hpp"
#include "files/setup_format.hpp"
#include "options/scan_line_option.hpp"
#include "paper/booklet_run.hpp"
#include "posix/posix_disk.hpp"
#include "rules/device_error.hpp"
#include "screens/print_support.hpp"
#include "support/fakes.hpp"
#include "support/own_mount.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

// Hands everything to a port the test keeps.
class SharedPort : public PrinterPort {
 public:
  explicit SharedPort(test::CapturePort& port) : port_(port) {}
  void startJob(const JobTicket& ticket) override { port_.startJob(ticket); }
  PortResult send(const std::uint8_t* bytes, size_t count) override {
    return port_.send(bytes, count);
  }
  PortResult endJob() override { return port_.endJob(); }
  void abandonJob(JobEnd why) override { port_.abandonJob(why); }
  bool printsAsItGoes() const override { return port_.printsAsItGoes(); }
  JobPlace lastPlace() const override { return port_.lastPlace(); }

 private:
  test::CapturePort& port_;
};

struct BatchProgram : ::testing::Test {
  BatchProgram() {
    dir.write("KQSETUP", test::deliveredSetup());
    port.asItGoes = false;  // as a file
    machine.openPort = [this] {
      ++portsOpened;
      return std::make_unique<SharedPort>(port);
    };
    machine.say = [this](const std::string& line) { said.push_back(line); };
    machine.deliveredSetup = "/delivered/KQSETUP";
    machine.progressOut = [this](std::string_view text) { progress += text; };
    machine.summarise = [this](const std::string& line) { summaries.push_back(line); };
  }

  void saveBooklet(const std::string& name, const Booklet& booklet) {
    const auto file = disk.create(name);
    ItemWriter writer(*file);
    writeBookletFile(writer, booklet);
    file->close();
  }

  int run(std::vector<const char*> words) {
    words.insert(words.begin(), "kestrano-print");
    const BatchCommandLine line =
        readBatchCommandLine(static_cast<int>(words.size()), words.data());
    EXPECT_FALSE(line.error) << *line.error;
    return runBatch(line, machine);
  }

  // The bytes printBookletRun gives one booklet, on the setup in the folder.
  std::string runOf(const Booklet& booklet, const RunChoices& choices) {
    SetupRecord setup;
    const auto file = disk.openRead("KQSETUP");
    ItemReader reader(*file);
    readSetupFile(reader, setup);
    test::CapturePort alone;
    PrinterStream printer(alone);
    printBookletRun(printer, setup, booklet, choices, {});
    return alone.paper;
  }

  test::TempDir dir;
  PosixDisk disk{dir.path().string()};
  test::CapturePort port;
  BatchContext machine{disk};
  int portsOpened = 0;
  std::vector<std::string> said;
  std::string progress;
  std::vector<std::string> summaries;
};

// A CSV field as a loan system writes it: quoted when it holds a comma.
std::string csvField(std::string_view text) {
  if (text.find(',') == std::string_view::npos || text.starts_with('"')) return std::string(text);
  return "\"" + std::string(text) + "\"";
}

Booklet customer(const char* name, const char* account, int payments) {
  Booklet b = test::sampleBooklet(payments);
  b.customerName = name;
  b.account = account;
  return b;
}

// The fixtures are interactive runs on the delivered setup (the cutting line
// as the case says): each booklet file gives them again, each its own job.
TEST_F(BatchProgram, EachBookletAsTheInteractiveRunAndItsOwnJob) {
  struct Case {
    const char* fixture;
    int payments;
    const char* cutLine;
    std::vector<const char*> options;
  };
  const Case cases[] = {
      {"print_standard_cut_2.prn", 2, "Y", {}},
      {"print_standard_nocut_7.prn", 7, "N", {"--no-return-copy"}},
      {"print_blank_forms_3.prn", 3, "Y", {"--paper", "blank", "--return-copy"}},
      {"print_printed_forms_3.prn", 3, "Y", {"--paper=printed", "--no-return-copy"}},
  };
  for (const Case& c : cases) {
    test::CapturePort fresh;
    fresh.asItGoes = false;
    std::swap(port.paper, fresh.paper);
    port.tickets.clear();
    port.jobsEnded = 0;
    SetupRecord setup;
    {
      const auto file = disk.openRead("KQSETUP");
      ItemReader reader(*file);
      readSetupFile(reader, setup);
    }
    setup.printCutLine = c.cutLine;
    {
      const auto file = disk.create("cut-setup");
      ItemWriter writer(*file);
      writeSetupFile(writer, setup);
      file->close();
    }
    saveBooklet("a.bk", test::sampleBooklet(c.payments));
    saveBooklet("b.bk", customer("OTHER NAME", "B-2", c.payments));
    std::vector<const char*> words = c.options;
    words.insert(words.end(), {"--setup", "cut-setup", "a.bk", "a.bk"});
    ASSERT_EQ(run(words), 0) << c.fixture;
    EXPECT_TRUE(said.empty()) << said.front();
    const std::string once = test::fixture(c.fixture);
    ASSERT_FALSE(once.empty()) << c.fixture;
    EXPECT_TRUE(test::matchesFixture(c.fixture, port.paper.substr(0, once.size())));
    EXPECT_TRUE(test::matchesFixture(c.fixture, port.paper.substr(once.size())));
    EXPECT_EQ(port.jobsEnded, 2) << c.fixture;
  }
  // Each job is the customer's.
  port.tickets.clear();
  ASSERT_EQ(run({"a.bk", "b.bk"}), 0);
  ASSERT_EQ(port.tickets.size(), 2u);
  EXPECT_EQ(port.tickets[0].customerName, "SAMPLE CUSTOMER");
  EXPECT_EQ(port.tickets[1].customerName, "OTHER NAME");
  EXPECT_EQ(port.tickets[1].account, "B-2");
  EXPECT_EQ(port.tickets[1].paper, PaperKind::standard);
}

TEST_F(BatchProgram, NothingPrintsWhenAnythingCannotBeRead) {
  saveBooklet("good.bk", test::sampleBooklet(3));
  saveBooklet("none.bk", test::sampleBooklet(0));
  dir.write("short.bk", "\"ONLY A NAME\",\"A-1\"\r\n");
  mkdir(dir.file("folder.bk").c_str(), 0755);
  ASSERT_EQ(
      run({"good.bk", "missing.bk", "none.bk", "short.bk", "folder.bk", "nodir/x.bk", "good.bk"}),
      1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "missing.bk: no such file",
                      "none.bk: no payments to print (the number of payments is 0)",
                      "short.bk: not a booklet file: it ends too soon",
                      "folder.bk: cannot be read (no permission, or a folder)",
                      "nodir/x.bk: no such folder",
                  }));
  EXPECT_EQ(portsOpened, 0);
  EXPECT_TRUE(port.paper.empty());

  said.clear();
  ASSERT_EQ(run({"--setup", "nosetup", "good.bk"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "nosetup: no such file (the setup file; --setup FILE names another, "
                      "and the delivered one is /delivered/KQSETUP)"}));
  EXPECT_EQ(portsOpened, 0);
}

TEST_F(BatchProgram, ALoanCsvIsCheckedWholeBeforeAnythingPrints) {
  dir.write("loans.csv",
            "name,account,payment,payments,start,final\r\n"
            "SAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25\r\n"
            "OTHER NAME,B-2,99.99,2,01/15/91,130.25\r\n"
            "LAST ONE,C-3,\"$1,000.00\",1,02/28/92,5.00\r\n");
  ASSERT_EQ(run({"--csv", "loans.csv"}), 0);
  EXPECT_TRUE(said.empty());
  ASSERT_EQ(port.tickets.size(), 3u);
  EXPECT_EQ(port.tickets[2].account, "C-3");
  Booklet last = customer("LAST ONE", "C-3", 1);
  last.regularPayment = 1000;
  last.startDate = "02/28/92";
  last.finalPayment = "5.00";
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(3), {}) +
                            runOf(customer("OTHER NAME", "B-2", 2), {}) + runOf(last, {}));

  port.paper.clear();
  dir.write("bad.csv",
            "name,account,payment,payments,start,final\n"
            "SAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25\n"
            "OTHER NAME,B-2,lots,2,01/15/91,130.25\n"
            "THIRD,C-3,10.00,2,01/15/91,130.25\n"
            "FOURTH,D-4,10.00,2,13/45/91,130.25\n");
  ASSERT_EQ(run({"--csv", "bad.csv"}), 1);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_TRUE(said[0].starts_with("bad.csv:3: ")) << said[0];
  EXPECT_TRUE(said[1].starts_with("bad.csv:5: ")) << said[1];
  EXPECT_EQ(portsOpened, 1);  // the good file's run only
  EXPECT_TRUE(port.paper.empty());

  said.clear();
  ASSERT_EQ(run({"--csv", "nothere.csv"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{"nothere.csv: no such file"}));
}

// A loan CSV as loan systems and spreadsheets write it, one row a case:
// each booklet prints as the interactive run prints the same typed loan.
TEST_F(BatchProgram, ALoanCsvsAmountsAndDatesAsLoanSystemsWriteThem) {
  struct Case {
    const char* payment;
    const char* start;
    const char* final;
    float held;           // the regular payment
    const char* booklet;  // the start date the booklet keeps
  };
  const Case cases[] = {
      {"99.99", "01/05/25", "130.25", 99.99f, "01/05/25"},
      {"$1,234.56", "1/5/25", "$1,300.5", 1234.56f, "01/05/25"},
      {"\"$ 1,234.5\"", "01/05/2025", "\" $1,300.50 \"", 1234.5f, "01/05/25"},
      {"0.01", "1/5/2025", "0.01", 0.01f, "01/05/25"},
      {"131,072.00", "2025-01-05", "131072", 131072.0f, "01/05/25"},
      {"131071.99", "12/31/1969", "", 131071.99f, "12/31/69"},
      {"1,048,576.00", "2068-12-31", "", 1048576.0f, "12/31/68"},
      {"16,777,216", "2/29/2000", "7", 16777216.0f, "02/29/00"},
      {"12.5", "2/29/24", "", 12.5f, "02/29/24"},
      {"007.10", "10/1/99", "1.00", 7.1f, "10/01/99"},
  };
  std::string csv = "Name,Account,Payment,Payments,Start,Final\r\n";
  std::string expected;
  int row = 0;
  for (const Case& c : cases) {
    Booklet b = customer("CUSTOMER", ("R-" + std::to_string(++row)).c_str(), 2);
    csv += "CUSTOMER," + b.account + "," + csvField(c.payment) + ",2," + c.start + "," +
           csvField(c.final) + "\r\n";
    b.regularPayment = c.held;
    b.startDate = c.booklet;
    b.finalPayment = c.final;
    if (b.finalPayment.starts_with('"')) b.finalPayment = "$1,300.50";  // quotes and blanks go
    expected += runOf(b, {});
  }
  dir.write("loans.csv", csv);
  ASSERT_EQ(run({"--csv", "loans.csv"}), 0);
  // Payments of millions reach the 80th column: their lines are said, their bytes as ever.
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[0].rfind("loans.csv booklet 7 (R-7): the regular payment is too long", 0), 0u)
      << said[0];
  EXPECT_EQ(said[1].rfind("loans.csv booklet 8 (R-8): the regular payment is too long", 0), 0u)
      << said[1];
  EXPECT_EQ(port.paper, expected);

  // An empty final payment: the last coupon shows no amount, its other lines as ever.
  const std::string empty = runOf(customer("CUSTOMER", "R-6", 2), {});
  Booklet noFinal = customer("CUSTOMER", "R-6", 2);
  noFinal.finalPayment.clear();
  EXPECT_NE(runOf(noFinal, {}), empty);
  EXPECT_EQ(runOf(noFinal, {}).size() + 6,
            empty.size());  // "130.25" gone, nothing put in its place
}

// One bad row a case, in one file: each is told with its line, nothing prints.
TEST_F(BatchProgram, ALoanCsvsAmountsAndDatesThatCannotBeTakenAreToldByLine) {
  struct Case {
    const char* payment;
    const char* start;
    const char* final;
    std::string fault;
  };
  const std::string notAnAmount =
      " field is not an amount of money (write it 1234.50, 1,234.50 or $1,234.50)";
  const std::string notADate =
      "the start field is not a date written MM/DD/YY, M/D/YY, MM/DD/YYYY, M/D/YYYY or YYYY-MM-DD";
  const auto lost = [](const std::string& field, const std::string& written,
                       const std::string& held) {
    return "the " + field + " field is " + written +
           ", which a booklet cannot hold to the cent (it would become " + held +
           "; every amount up to 131,072.00 is held to the cent)";
  };
  const Case cases[] = {
      {"$1,048,576.01", "01/05/25", "", lost("payment", "1,048,576.01", "1,048,576.00")},
      {"\"$16,777,217.00\"", "01/05/25", "", lost("payment", "16,777,217.00", "16,777,216.00")},
      {"131,072.01", "01/05/25", "", lost("payment", "131,072.01", "131,072.02")},
      {"1"
       "00000000000000000000000000000000000000000000000000",
       "01/05/25", "",
       lost("payment", "100,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000,000.00",
            "340,282,346,638,528,859,811,704,183,484,516,925,440.00")},
      {"99.99", "01/05/25", "$1,048,576.01", lost("final", "1,048,576.01", "1,048,576.00")},
      {"0.001", "01/05/25", "", "the payment field has more than two decimals"},
      {"1.500", "01/05/25", "", "the payment field has more than two decimals"},
      {"99.99", "01/05/25", "130.255", "the final field has more than two decimals"},
      {"0", "01/05/25", "", "the payment field is 0: an amount is at least 0.01"},
      {"$0.00", "01/05/25", "", "the payment field is 0: an amount is at least 0.01"},
      {"99.99", "01/05/25", "0.00", "the final field is 0: an amount is at least 0.01"},
      {"-5.00", "01/05/25", "", "the payment field is negative"},
      {"($5.00)", "01/05/25", "", "the payment field is negative"},
      {"$-5.00", "01/05/25", "", "the payment field is negative"},
      {"99.99", "01/05/25", "-130.25", "the final field is negative"},
      {"1E3", "01/05/25", "", "the payment" + notAnAmount},
      {"99.99", "01/05/25", "=SUM(A1)", "the final" + notAnAmount},
      {"99.99", "01/05/25", "N/A", "the final" + notAnAmount},
      {"99.99", "01/05/25", "PAID IN FULL", "the final" + notAnAmount},
      {"99.99", "13/05/25", "", "the start field is not a day of the calendar"},
      {"99.99", "02/30/25", "", "the start field is not a day of the calendar"},
      {"99.99", "2025-02-30", "", "the start field is not a day of the calendar"},
      {"99.99", "2/29/2023", "", "the start field is not a day of the calendar"},
      {"99.99", "0/5/25", "", "the start field is not a day of the calendar"},
      {"99.99", "5 Jan 2025", "", notADate},
      {"99.99", "2025-1-5", "", notADate},
      {"99.99", "01-05-25", "", notADate},
      {"99.99", "01/05/025", "", notADate},
      {"99.99", "001/05/25", "", notADate},
      {"99.99", "1/5/", "", notADate},
      {"99.99", "1/5/1968", "",
       "the start field has the year 1968: a booklet's two-digit year stands for 1969 to 2068"},
      {"99.99", "2069-01-05", "",
       "the start field has the year 2069: a booklet's two-digit year stands for 1969 to 2068"},
  };
  std::string csv = "name,account,payment,payments,start,final\n";
  std::vector<std::string> expected;
  int line = 1;
  for (const Case& c : cases) {
    csv += "CUSTOMER,A-1," + csvField(c.payment) + ",2," + c.start + "," + csvField(c.final) + "\n";
    expected.push_back("bad.csv:" + std::to_string(++line) + ": " + c.fault);
  }
  csv += "CUSTOMER,A-1,99.99,2,01/05/25,130.25\n";  // a good one does not print either
  dir.write("bad.csv", csv);
  ASSERT_EQ(run({"--csv", "bad.csv"}), 1);
  EXPECT_EQ(said, expected);
  EXPECT_EQ(portsOpened, 0);
  EXPECT_TRUE(port.paper.empty());
}

// A header that names no usable columns is told by the reader's own words
// and its line, never as a file without booklets; nothing prints.
TEST_F(BatchProgram, AnUnusableCsvHeaderIsToldByItsFault) {
  struct Case {
    std::string csv;
    std::vector<std::string> said;
  };
  const std::string row = "\nSAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25\n";
  const Case cases[] = {
      {"name,account,payment,payments,start" + row,
       {"h.csv:1: the header has no column \"final\""}},
      {"\nname,account,payment,Payments,start,final,payments" + row,
       {"h.csv:2: the header names the column \"payments\" twice"}},
      {"name;account;payment;payments;start;final\nSAMPLE CUSTOMER;A-1001;99.99;3;01/15/91;1\n",
       {"h.csv:1: the header's columns are separated by semicolons, not commas: save the file as "
        "comma-separated values"}},
      {"name\taccount\tpayment\tpayments\tstart\tfinal\n",
       {"h.csv:1: the header's columns are separated by tabs, not commas: save the file as "
        "comma-separated values"}},
      {std::string("\xFF\xFEn\0a\0m\0e\0", 10),
       {"h.csv:1: the file is UTF-16 text; save it as UTF-8"}},
      {"name,\"account,payment,payments,start,final" + row,
       {"h.csv:1: a quoted field is not closed before the end of the file"}},
      {std::string(CsvReader::mostFields, ',') + "name,account,payment,payments,start,final" + row,
       {"h.csv:1: the row has more than 16,384 fields"}},
      {"", {"h.csv:1: the file has no header row naming the columns"}},
      {"\n,,,\n", {"h.csv:1: the file has no header row naming the columns"}},
      {"name,account,payment,payments,start,final\n\n",
       {"h.csv: no booklets in it (only its header, or nothing)"}},
  };
  for (const Case& c : cases) {
    said.clear();
    dir.write("h.csv", c.csv);
    EXPECT_EQ(run({"--csv", "h.csv"}), 1) << c.csv;
    EXPECT_EQ(said, c.said) << c.csv;
  }
  EXPECT_EQ(portsOpened, 0);
  EXPECT_TRUE(port.paper.empty());
}

// Standard input as a pipe (as a loan system's export is piped in), or a
// socket (as a service hands one over), put in place of the test's own for the run.
class PipedInput {
 public:
  enum class Kind { pipe, socket };
  explicit PipedInput(const std::string& bytes, Kind kind = Kind::pipe) {
    int ends[2];
    const int made = kind == Kind::pipe ? pipe(ends) : socketpair(AF_UNIX, SOCK_STREAM, 0, ends);
    if (made != 0) throw std::runtime_error("no pipe");
    saved_ = dup(STDIN_FILENO);
    dup2(ends[0], STDIN_FILENO);
    close(ends[0]);
    writer_ = std::thread([fd = ends[1], bytes] {
      for (size_t at = 0; at < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      close(fd);
    });
  }
  ~PipedInput() {
    // Whatever the run left unread ends with the pipe.
    dup2(saved_, STDIN_FILENO);
    close(saved_);
    writer_.join();
  }

 private:
  int saved_ = -1;
  std::thread writer_;
};

TEST_F(BatchProgram, ALoanCsvFromStandardInput) {
  // More than a pipe holds at once, so that the program reads as it is written.
  std::string csv = "name,account,payment,payments,start,final\n";
  std::string expected;
  for (int i = 1; i <= 2000; ++i) {
    Booklet b = customer("PIPED CUSTOMER", ("P-" + std::to_string(i)).c_str(), 1);
    csv += "PIPED CUSTOMER," + b.account + ",99.99,1,1/15/1991,130.25\n";
    if (i <= 3) expected += runOf(b, {});
  }
  {
    PipedInput input(csv);
    ASSERT_EQ(run({"--csv", "-", "--to", "1"}), 0);
  }
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(port.tickets.size(), 2000u);
  EXPECT_EQ(port.paper.substr(0, expected.size()), expected);

  port.paper.clear();
  {
    PipedInput input(csv + "LATE,L-1,99.99,1,02/30/91,130.25\n");
    ASSERT_EQ(run({"--csv", "-"}), 1);
  }
  EXPECT_EQ(said,
            std::vector<std::string>{"<stdin>:2002: the start field is not a day of the calendar"});
  EXPECT_TRUE(port.paper.empty());
}

// What standard input is handed over as is read from where it stands: a
// socket (which no name opens again), and a file that the caller has read
// into (its first line, a title, taken by the shell).
TEST_F(BatchProgram, StandardInputIsTheDescriptorHandedOver) {
  const std::string csv =
      "name,account,payment,payments,start,final\nSAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25\n";
  {
    PipedInput input(csv, PipedInput::Kind::socket);
    ASSERT_EQ(run({"--csv", "-"}), 0);
  }
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(3), {}));

  port.paper.clear();
  dir.write("titled.csv", "LOANS DUE IN MARCH\n" + csv);
  const int file = open(dir.file("titled.csv").c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  char title[19];
  ASSERT_EQ(read(file, title, sizeof title), static_cast<ssize_t>(sizeof title));
  const int saved = dup(STDIN_FILENO);
  dup2(file, STDIN_FILENO);
  close(file);
  const int status = run({"--csv", "-"});
  dup2(saved, STDIN_FILENO);
  close(saved);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(3), {}));
}

// A sheet as wide as spreadsheets make them prints; a row wider, or a field
// longer than the six may be, is told by its line.
TEST_F(BatchProgram, ALoanCsvAsWideAsASpreadsheetsSheet) {
  const std::string pad(CsvReader::mostFields - 6, ',');
  dir.write("wide.csv", "name,account,payment,payments,start,final" + pad + "\n" +
                            "SAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25" + pad + "\n" + pad +
                            ",,,,,\n");
  ASSERT_EQ(run({"--csv", "wide.csv"}), 0);
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(3), {}));

  port.paper.clear();
  dir.write("wider.csv", "name,account,payment,payments,start,final" + pad + "\n" +
                             "SAMPLE CUSTOMER,A-1001,99.99,3,01/15/91,130.25" + pad + ",\n" +
                             "SAMPLE CUSTOMER," + std::string(5000, 'A') +
                             ",99.99,3,01/15/91,130.25" + pad + "\n");
  ASSERT_EQ(run({"--csv", "wider.csv"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "wider.csv:2: the row has more than 16,384 fields",
                      "wider.csv:3: the account field is longer than 4,096 bytes"}));
  EXPECT_TRUE(port.paper.empty());
}

TEST_F(BatchProgram, CouponsPastABookletsLastAreRefusedNamingIt) {
  saveBooklet("two.bk", test::sampleBooklet(2));
  saveBooklet("seven.bk", test::sampleBooklet(7));
  saveBooklet("twelve.bk", test::sampleBooklet(12));
  ASSERT_EQ(run({"--to", "7", "two.bk", "seven.bk", "twelve.bk"}), 1);
  EXPECT_EQ(
      said,
      (std::vector<std::string>{"two.bk: --to 7 is past its last coupon (it has 2 coupons)"}));
  said.clear();
  ASSERT_EQ(run({"--from", "8", "two.bk", "seven.bk", "twelve.bk"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "two.bk: --from 8 is past its last coupon (it has 2 coupons)",
                      "seven.bk: --from 8 is past its last coupon (it has 7 coupons)"}));
  EXPECT_EQ(portsOpened, 0);
  // One past the last coupon is past it too (no blank 13th coupon); the last is not.
  said.clear();
  ASSERT_EQ(run({"--to", "13", "twelve.bk"}), 1);
  ASSERT_EQ(run({"--from", "13", "twelve.bk"}), 1);
  EXPECT_EQ(said, (std::vector<std::string>{
                      "twelve.bk: --to 13 is past its last coupon (it has 12 coupons)",
                      "twelve.bk: --from 13 is past its last coupon (it has 12 coupons)"}));
  EXPECT_EQ(portsOpened, 0);
  said.clear();
  ASSERT_EQ(run({"--from", "12", "--to", "12", "twelve.bk"}), 0);
  EXPECT_EQ(said, std::vector<std::string>{});
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(12), {PaperKind::standard, true, 12, 12}));
  port.paper.clear();

  // Within every booklet: the part of each, with the due dates of the whole.
  said.clear();
  ASSERT_EQ(run({"--from", "2", "--to", "2", "seven.bk", "twelve.bk"}), 0);
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(7), {PaperKind::standard, true, 2, 2}) +
                            runOf(test::sampleBooklet(12), {PaperKind::standard, true, 2, 2}));
  port.paper.clear();
  ASSERT_EQ(run({"--from", "6", "seven.bk"}), 0);
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(7), {PaperKind::standard, true, 6, 0}));
}

// The printer fails in the second of three booklets: that job is abandoned,
// the third is not tried, and the line says why in words.
TEST_F(BatchProgram, APrinterFailureStopsTheRunAtThatBooklet) {
  struct Case {
    PrinterStatus status;
    int diskCode;
    const char* words;
  };
  const Case cases[] = {
      {PrinterStatus::timeOut, 0, "the printer did not answer (Device Timeout)"},
      {PrinterStatus::outOfPaper, 0, "the printer is out of paper or off line (Printer Not Ready)"},
      {PrinterStatus::ioError, 0, "the printer failed (Device I/O error)"},
      {PrinterStatus::diskError, errorCode::pathNotFound,
       "the printer's folder is not there (Path not found)"},
      {PrinterStatus::diskError, errorCode::diskFull, "the printer's disk is full (Disk full)"},
  };
  saveBooklet("a.bk", test::sampleBooklet(3));
  saveBooklet("b.bk", customer("OTHER NAME", "B-2", 4));
  saveBooklet("c.bk", customer("LAST ONE", "C-3", 5));
  const std::string first = runOf(test::sampleBooklet(3), {});
  for (const Case& c : cases) {
    port.paper.clear();
    port.tickets.clear();
    port.jobsAbandoned = 0;
    said.clear();
    port.failAt = first.size() + 100;
    port.failWith = c.status;
    machine.openPort = [this, &c] {
      struct DiskPort : SharedPort {
        DiskPort(test::CapturePort& p, int code) : SharedPort(p), code_(code) {}
        PortResult send(const std::uint8_t* bytes, size_t count) override {
          PortResult r = SharedPort::send(bytes, count);
          if (r.status == PrinterStatus::diskError) r.diskCode = code_;
          return r;
        }
        int code_;
      };
      return std::make_unique<DiskPort>(port, c.diskCode);
    };
    ASSERT_EQ(run({"a.bk", "b.bk", "c.bk"}), 1) << c.words;
    EXPECT_EQ(said, (std::vector<std::string>{std::string("b.bk: ") + c.words +
                                              "; 1 booklet before it printed"}));
    EXPECT_EQ(port.tickets.size(), 2u) << c.words;
    EXPECT_GE(port.jobsAbandoned, 1) << c.words;
    EXPECT_EQ(port.paper.substr(0, first.size()), first);
  }
  machine.openPort = [this] { return std::make_unique<SharedPort>(port); };
  port.paper.clear();
  port.failAt = 10;
  port.failWith = PrinterStatus::ioError;
  said.clear();
  ASSERT_EQ(run({"a.bk", "b.bk"}), 1);
  EXPECT_EQ(said.back(),
            "a.bk: the printer failed (Device I/O error); no booklet before it printed");
}

// A run that printed everything ends with one line of what and where; a
// failed or refused one has none (its lines tell what went wrong).
TEST_F(BatchProgram, AWholeRunEndsWithWhatItPrintedAndWhere) {
  saveBooklet("a.bk", test::sampleBooklet(3));
  saveBooklet("b.bk", customer("OTHER NAME", "B-2", 4));
  ASSERT_EQ(run({"a.bk", "b.bk", "--to", "2"}), 0);
  EXPECT_EQ(summaries, (std::vector<std::string>{"printed 2 booklets (4 coupons) into LPT1"}));
  EXPECT_TRUE(said.empty()) << said.front();

  // A queue's jobs are numbered by the scheduler: the first and the last are named.
  summaries.clear();
  int jobs = 40;
  machine.openPort = [this, &jobs] {
    struct NumberedJobs : SharedPort {
      NumberedJobs(test::CapturePort& p, int& n) : SharedPort(p), n_(n) {}
      PortResult endJob() override {
        ++n_;
        return SharedPort::endJob();
      }
      JobPlace lastPlace() const override { return {{}, "office", n_}; }
      int& n_;
    };
    return std::make_unique<NumberedJobs>(port, jobs);
  };
  ASSERT_EQ(run({"--printer", "cups-raw:office", "a.bk", "b.bk", "a.bk"}), 0);
  EXPECT_EQ(summaries,
            (std::vector<std::string>{
                "printed 3 booklets (10 coupons) to the CUPS queue office, jobs 41 to 43"}));

  summaries.clear();
  machine.openPort = [this] { return std::make_unique<SharedPort>(port); };
  port.paper.clear();
  port.failAt = 10;
  ASSERT_EQ(run({"a.bk"}), 1);
  ASSERT_EQ(run({"missing.bk"}), 1);
  EXPECT_TRUE(summaries.empty()) << summaries.front();
}

// A booklet whose payment line takes a second line is printed as ever, and
// said, on raw bytes; drawn pages are not said to (their coupons are placed
// on pages of their own).
TEST_F(BatchProgram, APushedPaymentLineIsSaidForEachBookletPrintedRaw) {
  saveBooklet("long.bk", customer("SAMPLE CUSTOMER", "ACCOUNT-123456", 3));
  saveBooklet("plain.bk", test::sampleBooklet(3));
  Booklet late = test::sampleBooklet(3);
  late.finalPayment = std::string(11, '9');
  saveBooklet("late.bk", late);
  ASSERT_EQ(run({"long.bk", "plain.bk", "late.bk"}), 0);
  EXPECT_EQ(port.paper, runOf(customer("SAMPLE CUSTOMER", "ACCOUNT-123456", 3), {}) +
                            runOf(test::sampleBooklet(3), {}) + runOf(late, {}));
  const std::string later =
      " is too long for its place on the coupon's payment line, which "
      "takes a second line from coupon ";
  const std::string off = " on: every later coupon prints that much further off its perforation";
  EXPECT_EQ(said, (std::vector<std::string>{"long.bk: the account" + later + "1" + off,
                                            "late.bk: the final payment" + later + "3" + off}));
  EXPECT_EQ(summaries.size(), 1u);

  said.clear();
  const std::string folder = "pdf:" + dir.path().string();
  ASSERT_EQ(run({"--printer", folder.c_str(), "long.bk"}), 0);
  EXPECT_TRUE(said.empty()) << said.front();
}

// A stop between two coupons abandons the job under way; nothing after it is tried.
TEST_F(BatchProgram, AStopBetweenCouponsAbandonsTheJob) {
  struct Stop {};
  saveBooklet("a.bk", test::sampleBooklet(3));
  saveBooklet("b.bk", customer("OTHER NAME", "B-2", 4));
  int calls = 0;
  machine.checkStop = [&calls] {
    if (++calls == 7) throw Stop{};  // before b.bk's second coupon
  };
  EXPECT_THROW(run({"a.bk", "b.bk", "a.bk"}), Stop);
  EXPECT_EQ(port.tickets.size(), 2u);
  EXPECT_EQ(port.jobsEnded, 1);  // a.bk's; b.bk's bytes never reached the port
  EXPECT_EQ(port.jobsAbandoned, 1);
  EXPECT_EQ(port.paper, runOf(test::sampleBooklet(3), {}));  // the spool of b.bk is dropped
}

TEST_F(BatchProgram, ProgressOnATerminalOnly) {
  saveBooklet("a.bk", test::sampleBooklet(3));
  saveBooklet("b.bk", test::sampleBooklet(2));
  double clock = 0;
  machine.now = [&clock] { return clock += 1; };
  ASSERT_EQ(run({"a.bk", "b.bk"}), 0);
  EXPECT_TRUE(progress.empty());

  machine.terminal = true;
  ASSERT_EQ(run({"a.bk", "b.bk"}), 0);
  EXPECT_TRUE(progress.starts_with("\rkestrano-print: 0/2 booklets, 0/5 coupons")) << progress;
  EXPECT_NE(progress.find("\rkestrano-print: 1/2 booklets, 3/5 coupons"), std::string::npos)
      << progress;
  const std::string last = "\rkestrano-print: 2/2 booklets, 5/5 coupons";
  const size_t end = progress.rfind(last);
  ASSERT_NE(end, std::string::npos) << progress;
  EXPECT_EQ(progress.substr(end + last.size()), "\r" + std::string(last.size() - 1, ' ') + "\r");
}

}  // namespace
}  // namespace kestrano

namespace kestrano {
namespace {

// A booklet whose coupons have no room for their Code 128 is named before
// anything prints, and nothing of the batch prints.
TEST_F(BatchProgram, ABookletWhoseCodesFindNoRoomIsRefusedBeforeAnythingPrints) {
  saveBooklet("wide.bk", customer("WIDE ACCOUNT", std::string(60, 'W').c_str(), 2));
  saveBooklet("plain.bk", test::sampleBooklet(2));
  std::filesystem::create_directory(dir.path() / "pdf");
  machine.openPort = [this] {
    return std::make_unique<PdfPagesPort>(
        std::make_unique<PdfFolder>(disk, (dir.path() / "pdf").string()), SheetChoice{},
        PaymentCodeKind::code128);
  };
  EXPECT_EQ(run({"plain.bk"}), 0);
  EXPECT_TRUE(said.empty()) << said.front();
  std::filesystem::remove_all(dir.path() / "pdf");
  std::filesystem::create_directory(dir.path() / "pdf");
  EXPECT_EQ(run({"plain.bk", "wide.bk"}), 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].find("wide.bk: coupon 1"), 0u) << said[0];
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "pdf"));
}

}  // namespace
}  // namespace kestrano

namespace kestrano {
namespace {

// A booklet that cannot carry the scan line is named with its field before
// anything prints; on raw bytes one line says the scan line is not there.
TEST_F(BatchProgram, TheScanLineIsTriedBeforeAnythingPrints) {
  saveBooklet("good.bk", customer("GOOD", "7700-1234", 2));
  saveBooklet("long.bk", customer("LONG", "7700-1234-56789", 2));
  std::filesystem::create_directory(dir.path() / "pdf");
  const std::string pdf = "pdf:" + (dir.path() / "pdf").string();
  const auto rawPort = machine.openPort;
  machine.openPort = [this] {
    return std::make_unique<PdfPagesPort>(
        std::make_unique<PdfFolder>(disk, (dir.path() / "pdf").string()), SheetChoice{},
        PaymentCodeKind::none, readScanLineTemplate("a12 n3 d m9 c").scanLine);
  };
  EXPECT_EQ(run({"--printer", pdf.c_str(), "--scan-line", "a12 n3 d m9 c", "good.bk", "long.bk"}),
            1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "pdf"));
  machine.openPort = rawPort;
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(
      said[0],
      "long.bk: the scan line's field a12 cannot hold the account '7700-1234-56789' (13 digits) "
      "on coupon 1");

  said.clear();
  const std::string lpt = (dir.path() / "LPT1").string();
  EXPECT_EQ(run({"--printer", lpt.c_str(), "--scan-line", "a12 n3 d m9 c", "good.bk"}), 0);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(
      said[0],
      "raw bytes cannot carry the scan line, which is drawn only on PDF pages (pdf: or cups:); " +
          lpt + " gets the printer's raw bytes without it");
  EXPECT_EQ(port.paper, runOf(customer("GOOD", "7700-1234", 2), {}));  // the bytes as without it
}

}  // namespace
}  // namespace kestrano

namespace kestrano {
namespace {

// The run's PDF files on a disk whose faults the test chooses.
struct PdfBatch : BatchProgram {
  PdfBatch() {
    saveBooklet("a.bk", customer("FIRST", "A-1", 3));
    saveBooklet("b.bk", customer("SECOND", "B-2", 4));
    saveBooklet("c.bk", customer("THIRD", "C-3", 5));
    std::filesystem::create_directory(dir.path() / "pdf");
    machine.openPort = [this] {
      return std::make_unique<PdfPagesPort>(
          std::make_unique<PdfFolder>(faulty, (dir.path() / "pdf").string()), SheetChoice{},
          PaymentCodeKind::none);
    };
  }
  // The accounts the PDF files were made for, in order.
  std::vector<std::string> accountsOfFiles() {
    std::vector<std::string> accounts;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "pdf"))
      accounts.push_back(entry.path().filename().string().substr(0, 3));
    std::sort(accounts.begin(), accounts.end());
    return accounts;
  }
  test::TestDisk faulty{disk};
};

// Every file is written and sealed first, then each made durable and named:
// the waits for the disk come together, not one a booklet.
TEST_F(PdfBatch, TheFilesAreMadeDurableTogether) {
  const std::string folder = "pdf:" + (dir.path() / "pdf").string();
  ASSERT_EQ(run({"--printer", folder.c_str(), "a.bk", "b.bk", "c.bk"}), 0) << said.front();
  ASSERT_EQ(summaries.size(), 1u);
  EXPECT_EQ(summaries[0].rfind("printed 3 booklets (", 0), 0u) << summaries[0];
  EXPECT_TRUE(summaries[0].ends_with(" as 3 PDF files in " + (dir.path() / "pdf").string()))
      << summaries[0];
  EXPECT_EQ(faulty.newFileSteps, (std::vector<std::string>{"seal 1", "seal 2", "seal 3", "close 1",
                                                           "close 2", "close 3"}));
  EXPECT_EQ(accountsOfFiles(), (std::vector<std::string>{"A-1", "B-2", "C-3"}));
}

// A file that cannot be made durable stops the run at its booklet: the
// booklets before it are printed, it and the one after it leave nothing.
TEST_F(PdfBatch, AFileThatCannotBeMadeDurableStopsTheRunAtItsBooklet) {
  faulty.failClose = 2;
  faulty.code = errorCode::diskFull;
  ASSERT_EQ(run({"a.bk", "b.bk", "c.bk"}), 1);
  EXPECT_EQ(said,
            (std::vector<std::string>{
                "b.bk: the printer's disk is full (Disk full); 1 booklet before it printed"}));
  EXPECT_EQ(accountsOfFiles(), (std::vector<std::string>{"A-1"}));
}

// A merged file and its manifest are made whole or not at all: a failure to
// make either durable leaves neither, and a write that fails part-way too.
TEST_F(PdfBatch, AMergedFileThatFailsLeavesNeitherItNorItsManifest) {
  const std::string folder = "pdf:" + (dir.path() / "pdf").string();
  machine.openPort = [this] {
    return std::make_unique<PdfPagesPort>(
        std::make_unique<PdfFolder>(faulty, (dir.path() / "pdf").string(), "day"), SheetChoice{},
        PaymentCodeKind::none);
  };
  // What fails | what is said after the file's name
  const struct {
    std::optional<int> close, write;
    const char* file;
  } cases[] = {
      {1, std::nullopt, "day.pdf"},  // the PDF's close, first
      {std::nullopt, 1, "day.pdf"},  // the PDF's first write (a small one is written at its end)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    said.clear();
    faulty.writes = faulty.closes = 0;
    faulty.failClose = c.close;
    faulty.failWrite = c.write;
    faulty.code = errorCode::diskFull;
    ASSERT_EQ(run({"--printer", folder.c_str(), "--merge", "day", "a.bk", "b.bk", "c.bk"}), 1);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(c.file), std::string::npos) << said[0];
    EXPECT_TRUE(said[0].ends_with(
        "nothing was made: --merge makes its file and manifest whole or not at all"))
        << said[0];
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "pdf"));
  }
  // The manifest cannot take its name once the PDF has its own (another
  // program made a file of that name meanwhile): the PDF goes again.
  said.clear();
  faulty.failClose = faulty.failWrite = std::nullopt;
  const auto taken = dir.path() / "pdf" / "day.csv";
  machine.checkStop = [&taken] {
    if (!std::filesystem::exists(taken)) std::ofstream(taken) << "not ours";
  };
  ASSERT_EQ(run({"--printer", folder.c_str(), "--merge", "day", "a.bk", "b.bk", "c.bk"}), 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].find(taken.string() + ": "), 0u) << said[0];
  EXPECT_TRUE(
      said[0].ends_with("nothing was made: --merge makes its file and manifest whole or "
                        "not at all"))
      << said[0];
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "pdf" / "day.pdf"));
  EXPECT_EQ(test::readFile(taken.string()), "not ours");
  std::filesystem::remove(taken);
  machine.checkStop = nullptr;

  // And whole, with the manifest's rows.
  said.clear();
  faulty.failClose = faulty.failWrite = std::nullopt;
  ASSERT_EQ(run({"--printer", folder.c_str(), "--merge", "day", "a.bk", "b.bk", "c.bk"}), 0);
  EXPECT_EQ(test::readFile((dir.path() / "pdf" / "day.csv").string()),
            "account,name,first_page,pages,coupons,total_due,first_sheet,first_third\r\n"
            "\"A-1\",\"FIRST\",1,1,3,330.23,,\r\n\"B-2\",\"SECOND\",2,2,4,430.22,,\r\n"
            "\"C-3\",\"THIRD\",4,2,5,530.21,,\r\n");
}

// A job that fails part-way: the whole ones held before it are still delivered.
TEST_F(PdfBatch, AFailureInAJobKeepsTheWholeOnesBeforeIt) {
  faulty.failWrite = 3;  // a document is handed to the disk at its end, in one write
  ASSERT_EQ(run({"a.bk", "b.bk", "c.bk"}), 1);
  EXPECT_EQ(said,
            (std::vector<std::string>{
                "c.bk: the printer's disk is full (Disk full); 2 booklets before it printed"}));
  EXPECT_EQ(accountsOfFiles(), (std::vector<std::string>{"A-1", "B-2"}));
}

// A stop from outside while jobs are held: the whole ones are delivered and
// counted, the one under way is dropped. An end at once would deliver none
// of the files held, and its line says so.
TEST_F(PdfBatch, AStopDeliversTheWholeJobsHeld) {
  struct Stop {};
  int calls = 0;
  std::string atOnce;
  machine.lastWords = [&atOnce](const std::array<std::string, lastStepsOutcomes>& lines) {
    if (!lines[0].empty()) atOnce = lines[static_cast<size_t>(LastStepsOutcome::clean)];
  };
  machine.checkStop = [&calls] {
    if (++calls == 11) throw Stop{};  // before c.bk's second coupon
  };
  EXPECT_THROW(run({"--printer", "pdf:pdf", "a.bk", "b.bk", "c.bk"}), Stop);
  EXPECT_EQ(said, (std::vector<std::string>{"ended before the batch was done: 2 of 3 booklets "
                                            "printed whole; c.bk was dropped"}));
  EXPECT_EQ(accountsOfFiles(), (std::vector<std::string>{"A-1", "B-2"}));
  EXPECT_EQ(atOnce,
            "ended before the batch was done: 0 of 3 booklets printed whole; a.bk and the 2 "
            "booklets after it were dropped (the program ended before they were delivered)");
}

}  // namespace
}  // namespace kestrano

namespace kestrano {
namespace {

// The run into a regular LPT1 file, the real port on a real file.
struct LptBatch : BatchProgram {
  LptBatch() {
    saveBooklet("a.bk", customer("FIRST", "A-1", 3));
    saveBooklet("b.bk", customer("SECOND", "B-2", 4));
    saveBooklet("c.bk", customer("THIRD", "C-3", 5));
    machine.openPort = [this] { return std::make_unique<LptPort>(lpt); };
    machine.lastWords = [this](const std::array<std::string, lastStepsOutcomes>& lines) {
      lastWords = lines;
    };
  }
  int run(std::vector<const char*> words) {
    words.insert(words.begin(), {"--printer", lpt.c_str()});
    return BatchProgram::run(words);
  }
  std::string lpt = dir.file("LPT1");
  std::array<std::string, lastStepsOutcomes> lastWords;
};

// A job the disk has no room for fails the run at its booklet: the whole
// jobs held before it are made durable and stay, and nothing of it does.
TEST_F(LptBatch, AJobWithNoRoomKeepsTheWholeOnesBeforeIt) {
  test::OwnMount own("size=512k");
  if (!own.mounted) GTEST_SKIP() << test::mountSkip;
  lpt = own.point + "/LPT1";
  saveBooklet("long.bk", customer("LONG", "L-1", 4000));
  ASSERT_EQ(run({"a.bk", "b.bk", "long.bk", "c.bk"}), 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].starts_with("long.bk: ")) << said[0];
  EXPECT_TRUE(said[0].ends_with("; 2 booklets before it printed")) << said[0];
  const std::string whole =
      runOf(customer("FIRST", "A-1", 3), {}) + runOf(customer("SECOND", "B-2", 4), {});
  const std::string left = test::readFile(lpt);
  EXPECT_TRUE(left == whole) << left.size() << " bytes, not " << whole.size();
}

// Ended from outside between coupons or between booklets: the line said, and
// the line an end at once would have said at that moment (set as each job
// began or ended), tell the same booklets whole and dropped, and the file
// holds those whole ones.
TEST_F(LptBatch, TheLineForAnEndAtOnceFollowsTheRun) {
  struct Stop {};
  struct Case {
    int stopAt;  // the look between coupons that stops the run, from 1
    const char* said;
    int whole;
  };
  // a.bk's three coupons are looks 1 to 3, its end 4; b.bk's are 5 to 8, its end 9.
  const Case cases[] = {
      {2, "ended before the batch was done: 0 of 3 booklets printed whole; a.bk was dropped", 0},
      {4, "ended before the batch was done: 1 of 3 booklets printed whole", 1},
      {7, "ended before the batch was done: 1 of 3 booklets printed whole; b.bk was dropped", 1},
  };
  const std::string jobs[] = {runOf(customer("FIRST", "A-1", 3), {}),
                              runOf(customer("SECOND", "B-2", 4), {})};
  for (const Case& c : cases) {
    std::filesystem::remove(lpt);
    said.clear();
    std::string atStop;
    int calls = 0;
    machine.checkStop = [&] {
      if (++calls != c.stopAt) return;
      atStop = lastWords[static_cast<size_t>(LastStepsOutcome::clean)];
      throw Stop{};
    };
    EXPECT_THROW(run({"a.bk", "b.bk", "c.bk"}), Stop);
    EXPECT_EQ(said, std::vector<std::string>{c.said});
    EXPECT_EQ(atStop, c.said);
    EXPECT_EQ(lastWords[0], "") << "the line for an end at once outlived the run";
    std::string whole;
    for (int i = 0; i < c.whole; ++i) whole += jobs[i];
    EXPECT_TRUE(dir.read("LPT1") == whole) << c.stopAt;
  }
  // The other ends at once, as told before b.bk's second coupon.
  int calls = 0;
  std::array<std::string, lastStepsOutcomes> told;
  machine.checkStop = [&] {
    if (++calls == 6) told = lastWords;
  };
  ASSERT_EQ(run({"a.bk", "b.bk", "c.bk"}), 0);
  const std::string prefix = "ended before the batch was done: ";
  EXPECT_EQ(told[static_cast<size_t>(LastStepsOutcome::heldLost)],
            prefix +
                "0 of 3 booklets printed whole; a.bk and the 1 booklet after it were dropped "
                "(they could not be made durable)");
  EXPECT_EQ(told[static_cast<size_t>(LastStepsOutcome::partLeft)],
            prefix +
                "1 of 3 booklets printed whole; b.bk was dropped, but what was written stays "
                "at the end of " +
                lpt + ": it could not be cut back");
}

// A disk that takes the bytes but cannot write them back: the jobs since the
// last that were made durable are cut back and the run fails there, saying
// how many were printed; the file holds those alone.
TEST_F(LptBatch, JobsTheDiskCannotKeepAreNotPrinted) {
  test::WriteBackFailingDisk failing;
  if (!failing.mounted) GTEST_SKIP() << test::loopSkip;
  lpt = failing.point + "/LPT1";
  saveBooklet("long.bk", customer("LONG", "L-1", 4000));  // more than the disk can keep
  std::vector<const char*> booklets(70, "a.bk");          // 64 of them made durable together
  booklets.push_back("long.bk");
  ASSERT_EQ(run(booklets), 1);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_TRUE(said[0].starts_with("a.bk: " + lpt + ": ")) << said[0];
  EXPECT_TRUE(said[0].ends_with("; 64 booklets before it printed")) << said[0];
  std::string whole;
  for (int i = 0; i < 64; ++i) whole += runOf(customer("FIRST", "A-1", 3), {});
  const std::string left = test::readFile(lpt);
  EXPECT_TRUE(left == whole) << left.size() << " bytes, not " << whole.size();
}

}  // namespace
}  // namespace kestrano
