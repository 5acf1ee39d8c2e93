// The printer's bytes handed to a document sink as they come: the document
// opened at the job's first byte, delivered at its end, and given up whole on
// any refusal or when the job is abandoned or replaced.

#include "destinations/spooled_bytes_port.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kestrano {
namespace {

// A sink that keeps what it is told, and refuses the call it is told to.
struct SinkLog {
  std::vector<std::string> calls;
  std::string document;    // the bytes of the open document
  std::string delivered;   // the last document finished
  std::string refuse;      // "open", "write" or "finish"
  std::string openedFor;   // the ticket's account
  double sheetWidth = -1;  // as open was told
};

class LoggingSink final : public DocumentSink {
 public:
  explicit LoggingSink(SinkLog& log) : log_(log) {}
  PortResult open(const JobTicket& ticket, double width, double) override {
    log_.calls.push_back("open");
    log_.openedFor = ticket.account;
    log_.sheetWidth = width;
    log_.document.clear();
    return answer("open");
  }
  PortResult write(std::span<const std::uint8_t> bytes) override {
    log_.calls.push_back("write");
    log_.document.append(bytes.begin(), bytes.end());
    return answer("write");
  }
  PortResult finish() override {
    log_.calls.push_back("finish");
    log_.delivered = log_.document;
    return answer("finish");
  }
  void abandon() override { log_.calls.push_back("abandon"); }
  JobPlace place() const override { return {{}, "queue", 7}; }

 private:
  PortResult answer(const char* call) const {
    if (log_.refuse != call) return {};
    return {0, PrinterStatus::timeOut, 0, std::string("no answer to ") + call};
  }
  SinkLog& log_;
};

PortResult send(PrinterPort& port, const std::string& bytes) {
  return port.send(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

using Calls = std::vector<std::string>;

TEST(SpooledBytesPort, AJobIsOpenedAtItsFirstByteAndDeliveredWholeAtItsEnd) {
  SinkLog log;
  SpooledBytesPort port(std::make_unique<LoggingSink>(log));
  port.startJob({PaperKind::standard, "NAME", "A-1", false});
  EXPECT_TRUE(log.calls.empty());
  const PortResult first = send(port, "AB\r\n");
  EXPECT_EQ(first.status, PrinterStatus::taken);
  EXPECT_EQ(first.taken, 4u);
  EXPECT_EQ(send(port, "\f").taken, 1u);
  EXPECT_EQ(port.endJob().status, PrinterStatus::taken);
  EXPECT_EQ(log.calls, (Calls{"open", "write", "write", "finish"}));
  EXPECT_EQ(log.openedFor, "A-1");
  EXPECT_EQ(log.sheetWidth, 0);  // raw bytes have no sheets
  EXPECT_EQ(log.delivered, "AB\r\n\f");
  EXPECT_EQ(port.lastPlace().jobId, 7);
  EXPECT_FALSE(port.printsAsItGoes());
  EXPECT_FALSE(port.hasPrintHead());

  // A job without a byte delivers nothing; a second one opens a new document.
  log.calls.clear();
  port.startJob({});
  EXPECT_EQ(port.endJob().status, PrinterStatus::taken);
  EXPECT_TRUE(log.calls.empty());
  port.startJob({});
  send(port, "C");
  port.endJob();
  EXPECT_EQ(log.calls, (Calls{"open", "write", "finish"}));
  EXPECT_EQ(log.delivered, "C");
}

TEST(SpooledBytesPort, ARefusalGivesTheJobUpAndTakesNoByte) {
  struct Case {
    const char* refuse;
    Calls calls;  // the sink's calls for send, send, endJob
  };
  for (const Case& c : {Case{"open", {"open", "abandon", "open", "abandon"}},
                        Case{"write", {"open", "write", "abandon", "open", "write", "abandon"}},
                        Case{"finish", {"open", "write", "write", "finish"}}}) {
    SCOPED_TRACE(c.refuse);
    SinkLog log;
    log.refuse = c.refuse;
    SpooledBytesPort port(std::make_unique<LoggingSink>(log));
    port.startJob({});
    const PortResult first = send(port, "AB");
    const PortResult second = send(port, "CD");
    const PortResult end = port.endJob();
    for (const PortResult& r : {first, second, end}) {
      if (r.status == PrinterStatus::taken) continue;
      EXPECT_EQ(r.status, PrinterStatus::timeOut);
      EXPECT_EQ(r.taken, 0u);
      EXPECT_EQ(r.detail, std::string("no answer to ") + c.refuse);
    }
    // A refused byte fails that send; a refused end fails only the end.
    EXPECT_EQ(first.status == PrinterStatus::taken, std::string(c.refuse) == "finish");
    EXPECT_EQ(end.status == PrinterStatus::taken, std::string(c.refuse) != "finish");
    EXPECT_EQ(log.calls, c.calls);
  }
}

TEST(SpooledBytesPort, AJobAbandonedReplacedOrLeftUnfinishedIsNeverDelivered) {
  SinkLog log;
  {
    SpooledBytesPort port(std::make_unique<LoggingSink>(log));
    port.startJob({});
    send(port, "A");
    port.abandonJob(JobEnd::stopped);
    port.abandonJob(JobEnd::stopped);  // nothing more to give up
    EXPECT_EQ(port.endJob().status, PrinterStatus::taken);
    port.startJob({});
    send(port, "B");
    port.startJob({});  // the unfinished job before it is given up
    send(port, "C");
  }  // and so is one the port is destroyed with
  EXPECT_EQ(log.calls, (Calls{"open", "write", "abandon", "open", "write", "abandon", "open",
                              "write", "abandon"}));
  EXPECT_EQ(log.delivered, "");
}

}  // namespace
}  // namespace kestrano
