/*
 * Asks a CUPS scheduler over IPP, within a time limit, whether a print queue exists and accepts
 * jobs. schedulerPlace() works out the address from the environment and the client configuration;
 * QueueLook then runs look() on a detached thread, which makes one Exchange for each question:
 * connect, send, read to the close, unwrap the HTTP, parse the IPP. The Verdict comes back through
 * QueueLook::Shared under its mutex, and problem() waits for it. An answer that cannot be
 * understood counts as no problem; silence past the deadline is reported as one.
 */
#include "ipp/queue_check.hpp"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string_view>
#include <thread>

#include "options/environment.hpp"

namespace kestrano {
namespace {

using Clock = std::chrono::steady_clock;

// The system's scheduler socket, as Debian's libcups looks for it.
constexpr const char* systemSocket = "/run/cups/cups.sock";

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string lowered(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

// The value of the first line of a CUPS configuration file that begins with
// `key` (no case), or nothing.
std::optional<std::string> configValue(const std::string& path, std::string_view key) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, value;
    // A line with the key but no value does not count, and the search goes on. A file that cannot
    // be opened gives no lines, so it ends as nothing found.
    if (words >> first >> value && lowered(first) == lowered(std::string(key))) return value;
  }
  return std::nullopt;
}

// Empty when HOME is not set; clientSetting() skips an empty path.
std::string userConfig(const char* file) {
  const auto home = environmentValue("HOME");
  return home ? *home + "/.cups/" + file : std::string();
}

std::string systemConfig(const char* file) {
  const auto root = environmentValue("CUPS_SERVERROOT");
  return (root && !root->empty() ? *root : std::string("/etc/cups")) + "/" + file;
}

// The first of the user's and the system's configuration to give the key.
std::optional<std::string> clientSetting(const char* file, std::string_view key) {
  for (const std::string& path : {userConfig(file), systemConfig(file)}) {
    if (path.empty()) continue;
    if (auto value = configValue(path, key)) return value;
  }
  return std::nullopt;
}

// The text as a port from 1 to 65535, else `otherwise`, which also covers an empty text and any
// character that is not a digit. The range is tested before each multiplication, so a long run of
// digits cannot overflow the int: "70000" passes the loop and is turned down at the end, while a
// sixth digit after it would return at once.
int portOf(std::string_view text, int otherwise) {
  int port = 0;
  for (const char ch : text) {
    if (ch < '0' || ch > '9' || port > 65535) return otherwise;
    port = port * 10 + (ch - '0');
  }
  return port > 0 && port <= 65535 ? port : otherwise;
}

// The IPP request: version 2.0, the operation, request 1, the operation
// attributes, the end.
class IppRequest {
 public:
  // The first eight bytes are the header, its numbers high byte first: cupsGetDefault, 0x4001,
  // goes out as 0x40 0x01. The ninth byte opens the operation attributes, in which IPP wants the
  // charset first and the language second, so both are added here, before a caller can add its
  // own.
  explicit IppRequest(std::uint16_t operation) {
    bytes_ = {2, 0, static_cast<char>(operation >> 8), static_cast<char>(operation & 0xff), 0, 0, 0,
              1, 1};
    add(0x47, "attributes-charset", "utf-8");
    add(0x48, "attributes-natural-language", "en");
  }
  // An empty name makes the value a further one of the attribute added just before, so the order
  // of calls matters.
  void add(std::uint8_t tag, std::string_view name, std::string_view value) {
    bytes_.push_back(static_cast<char>(tag));
    addCounted(name);
    addCounted(value);
  }
  std::string end() const { return bytes_ + '\3'; }

 private:
  // A two-byte length, high byte first, then the text: "utf-8" becomes 0, 5 and its five bytes.
  void addCounted(std::string_view text) {
    bytes_.push_back(static_cast<char>(text.size() >> 8));
    bytes_.push_back(static_cast<char>(text.size() & 0xff));
    bytes_.append(text);
  }
  std::string bytes_;
};

constexpr std::uint16_t getPrinterAttributes = 0x000b;
constexpr std::uint16_t cupsGetDefault = 0x4001;
constexpr int statusNotFound = 0x0406;

// What the scheduler said of a printer.
struct IppAnswer {
  int status = -1;  // -1: no IPP answer could be read
  std::optional<std::string> printerName;
  std::optional<bool> acceptingJobs;
  std::string stateMessage;
};

// Walks the answer's attributes and keeps the three that look() uses. The status is stored only
// when the end tag is reached, so an answer cut short keeps -1 even if some of its attributes were
// read.
IppAnswer readIpp(std::string_view body) {
  IppAnswer answer;
  // Eight bytes of header and the end tag are the least an answer can have.
  if (body.size() < 9) return answer;
  auto at = [&](size_t i) { return static_cast<std::uint8_t>(body[i]); };
  const int status = at(2) << 8 | at(3);
  size_t i = 8;
  std::string name;
  while (i < body.size()) {
    const std::uint8_t tag = at(i++);
    if (tag == 3) {
      answer.status = status;
      return answer;
    }
    if (tag < 0x10) continue;  // a group begins
    if (i + 2 > body.size()) break;
    const size_t nameLength = static_cast<size_t>(at(i) << 8 | at(i + 1));
    i += 2;
    // The 2 covers the value's length field, which is read right after the name.
    if (i + nameLength + 2 > body.size()) break;
    if (nameLength > 0) name = std::string(body.substr(i, nameLength));
    i += nameLength;
    const size_t valueLength = static_cast<size_t>(at(i) << 8 | at(i + 1));
    i += 2;
    if (i + valueLength > body.size()) break;
    const std::string_view value = body.substr(i, valueLength);
    i += valueLength;
    if (nameLength == 0) continue;  // a further value of the same attribute
    if (name == "printer-name") answer.printerName = std::string(value);
    if (name == "printer-is-accepting-jobs" && valueLength == 1)
      answer.acceptingJobs = value[0] != 0;
    if (name == "printer-state-message") answer.stateMessage = std::string(value);
  }
  return answer;
}

// The body of an HTTP answer of status 200, de-chunked; nothing for any other.
std::optional<std::string> httpBody(const std::string& reply) {
  const size_t headEnd = reply.find("\r\n\r\n");
  if (headEnd == std::string::npos || reply.compare(0, 5, "HTTP/") != 0) return std::nullopt;
  const size_t space = reply.find(' ');
  if (space == std::string::npos || reply.compare(space + 1, 3, "200") != 0) return std::nullopt;
  const std::string head = lowered(reply.substr(0, headEnd));
  std::string body = reply.substr(headEnd + 4);
  if (head.find("transfer-encoding: chunked") == std::string::npos) return body;
  std::string whole;
  size_t i = 0;
  for (;;) {
    const size_t lineEnd = body.find("\r\n", i);
    if (lineEnd == std::string::npos) return std::nullopt;
    // The size is hexadecimal, and strtoul stops at whatever follows the digits. In
    // "5\r\nhello\r\n0\r\n" the first lineEnd is 1, the data starts at 3, and the next size line
    // at 1 + 4 + 5 = 10; the 4 is the two line ends around the data.
    const size_t size = std::strtoul(body.substr(i, lineEnd - i).c_str(), nullptr, 16);
    if (size == 0) return whole;
    if (lineEnd + 2 + size > body.size()) return std::nullopt;
    whole.append(body, lineEnd + 2, size);
    i = lineEnd + 4 + size;
  }
}

// What the look found: a problem, or a scheduler that kept silent.
struct Verdict {
  // With no problem and silent false, the look found nothing to complain of, or could not tell.
  std::optional<std::string> problem;
  bool silent = false;
};

// One exchange with the scheduler, with its own deadline for every wait.
class Exchange {
 public:
  // Good for one ask() only: the request has the connection closed after the answer, and the
  // socket and failure state are not reset. look() makes a second Exchange for its second
  // question, with the same deadline, so both share one time allowance.
  Exchange(SchedulerPlace place, Clock::time_point deadline)
      : place_(std::move(place)), deadline_(deadline) {}
  ~Exchange() {
    if (fd_ >= 0) ::close(fd_);
  }
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  // The IPP answer; failure() says why there is none.
  std::optional<IppAnswer> ask(const std::string& request) {
    if (!connect()) return std::nullopt;
    const std::string host = place_.isSocket() ? "localhost" : place_.name();
    const std::string message =
        "POST / HTTP/1.1\r\nHost: " + host +
        "\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(request.size()) +
        "\r\nConnection: close\r\n\r\n" + request;
    if (!sendAll(message)) return std::nullopt;
    std::string reply;
    if (!readAll(reply)) return std::nullopt;
    const auto body = httpBody(reply);
    // Something answered, though not with HTTP 200, so this is not silence. The default status of
    // -1 makes look() report no problem.
    if (!body) return IppAnswer{};
    return readIpp(*body);
  }
  // Why ask() gave nothing: the scheduler unreachable (its words), or silent.
  Verdict failure() const { return silent_ ? Verdict{std::nullopt, true} : Verdict{failure_}; }

 private:
  int msLeft() const {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    // Kept at zero or above because poll() takes a negative timeout as no limit at all.
    return static_cast<int>(std::max<long long>(0, left.count()));
  }

  // True also when the socket has an error or was closed; the caller's next call on it then tells
  // which. Otherwise silent_ is set, and failure() lets it outrank failure_.
  bool wait(short events) {
    pollfd p{fd_, events, 0};
    const int ready = ::poll(&p, 1, msLeft());
    if (ready <= 0) silent_ = true;
    return ready > 0;
  }

  void unreachable(int error) {
    failure_ = "no print scheduler at " + place_.name();
    // A missing socket file explains more than the error number, so it is named instead.
    if (place_.isSocket() && access(place_.host.c_str(), F_OK) != 0)
      failure_ += " (no such socket)";
    else if (error != 0)
      failure_ += std::string(" (") + std::strerror(error) + ")";
  }

  bool connectTo(const sockaddr* address, socklen_t length, int family) {
    // Non-blocking, so that connecting, sending and receiving wait only in wait(), which keeps to
    // the deadline. The descriptor stays in fd_ even on failure; connect() or the destructor
    // closes it.
    fd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) {
      unreachable(errno);
      return false;
    }
    if (::connect(fd_, address, length) == 0) return true;
    if (errno != EINPROGRESS && errno != EAGAIN) {
      unreachable(errno);
      return false;
    }
    if (!wait(POLLOUT)) return false;
    int error = 0;
    socklen_t size = sizeof error;
    // A writable socket only means that the attempt is over; SO_ERROR tells whether it succeeded.
    getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &size);
    if (error == 0) return true;
    unreachable(error);
    return false;
  }

  bool connect() {
    if (place_.isSocket()) {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      // A path as long as sun_path is refused too, since the copy below includes the terminating
      // null.
      if (place_.host.size() >= sizeof address.sun_path) {
        unreachable(ENAMETOOLONG);
        return false;
      }
      std::memcpy(address.sun_path, place_.host.c_str(), place_.host.size() + 1);
      return connectTo(reinterpret_cast<const sockaddr*>(&address), sizeof address, AF_UNIX);
    }
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(place_.port);
    // getaddrinfo takes no deadline, so a slow name lookup can outlast it. The caller is not held
    // up, because problem() keeps its own time on another thread.
    if (getaddrinfo(place_.host.c_str(), port.c_str(), &hints, &found) != 0 || found == nullptr) {
      failure_ = "no print scheduler at " + place_.name() + " (no such host)";
      return false;
    }
    bool connected = false;
    // A host may have several addresses, and one that refuses leads to the next. After a failed
    // wait the rest are not tried. If all refuse, failure_ holds the last one's reason.
    for (const addrinfo* a = found; a != nullptr && !connected && !silent_; a = a->ai_next) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = -1;
      connected = connectTo(a->ai_addr, a->ai_addrlen, a->ai_family);
    }
    freeaddrinfo(found);
    return connected;
  }

  bool sendAll(std::string_view bytes) {
    while (!bytes.empty()) {
      // MSG_NOSIGNAL turns a closed connection into an error here; without it SIGPIPE could end
      // the whole program.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n > 0) {
        bytes.remove_prefix(static_cast<size_t>(n));
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!wait(POLLOUT)) return false;
      } else {
        unreachable(errno);
        return false;
      }
    }
    return true;
  }

  // Everything up to the scheduler's close (the request asked for it).
  bool readAll(std::string& reply) {
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) {
        reply.append(buffer, static_cast<size_t>(n));
        if (reply.size() > 1 << 20) return true;  // more than a printer's attributes
      } else if (n == 0) {
        return true;
      } else if (errno == EAGAIN || errno == EINTR) {
        if (!wait(POLLIN)) return false;
      } else if (reply.empty()) {
        failure_ = "the connection to the print scheduler at " + place_.name() +
                   " closed without an answer: " + std::strerror(errno);
        return false;
      } else {
        // The connection broke after some bytes had come. They are passed on, and httpBody() and
        // readIpp() decide whether they are enough.
        return true;
      }
    }
  }

  SchedulerPlace place_;
  Clock::time_point deadline_;
  int fd_ = -1;
  bool silent_ = false;
  std::string failure_;
};

// The destination libcups would take for the default one, before it asks
// the scheduler: LPDEST, PRINTER (but "lp"), or lpoptions' Default (the
// user's before the system's), without its instance.
std::string chosenDefault() {
  std::string name;
  if (const auto value = environmentValue("LPDEST"); value && !value->empty()) {
    name = *value;
  } else if (const auto printer = environmentValue("PRINTER");
             printer && !printer->empty() && *printer != "lp") {
    name = *printer;
  } else if (const auto chosen = clientSetting("lpoptions", "Default")) {
    name = *chosen;
  }
  // "office/duplex" gives "office"; without a slash, npos keeps the whole name. An empty result
  // makes look() ask the scheduler for its default.
  return name.substr(0, name.find('/'));
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

struct Look {
  std::string queue;  // empty: the default destination
  SchedulerPlace place;
  Clock::time_point deadline;
};

// Runs on the look's thread. An empty queue is first replaced by the scheduler's default, then the
// queue's attributes are asked for. Only a clear answer yields a problem: not found, or not
// accepting jobs. Any other status outside IPP's successful range, 0 to 0xff, gives an empty
// verdict.
Verdict look(const Look& l) {
  std::string queue = l.queue;
  if (queue.empty()) {
    Exchange exchange(l.place, l.deadline);
    const auto answer = exchange.ask(IppRequest(cupsGetDefault).end());
    if (!answer) return exchange.failure();
    if (answer->status == statusNotFound) return {"the print scheduler has no default queue"};
    if (answer->status < 0 || answer->status > 0xff || !answer->printerName) return {};
    queue = *answer->printerName;
  }
  IppRequest request(getPrinterAttributes);
  request.add(0x45, "printer-uri", "ipp://localhost/printers/" + queue);
  request.add(0x44, "requested-attributes", "printer-name");
  request.add(0x44, "", "printer-is-accepting-jobs");
  request.add(0x44, "", "printer-state-message");
  Exchange exchange(l.place, l.deadline);
  const auto answer = exchange.ask(request.end());
  if (!answer) return exchange.failure();
  if (answer->status == statusNotFound) return {"the print scheduler has no queue " + queue};
  if (answer->status < 0 || answer->status > 0xff) return {};
  // An optional without a value does not equal false, so an answer that lacks the attribute is not
  // taken as a refusal.
  if (answer->acceptingJobs == false) {
    std::string words = "the print queue " + queue + " is not accepting jobs";
    if (!answer->stateMessage.empty()) words += ": " + answer->stateMessage;
    return {words};
  }
  return {};
}

}  // namespace

std::string SchedulerPlace::name() const {
  return isSocket() ? host : host + ":" + std::to_string(port);
}

// The server comes from CUPS_SERVER, then client.conf, then the system socket if it exists, then
// localhost. Each source gives a text that is not empty, which the front() below relies on. A port
// in the server's name outranks IPP_PORT, which outranks 631.
SchedulerPlace schedulerPlace() {
  SchedulerPlace place;
  std::string server;
  if (const auto value = environmentValue("CUPS_SERVER"); value && !value->empty())
    server = *value;
  else if (const auto named = clientSetting("client.conf", "ServerName"))
    server = *named;
  else
    server = access(systemSocket, F_OK) == 0 ? systemSocket : "localhost";
  const auto ippPort = environmentValue("IPP_PORT");
  place.port = portOf(ippPort.value_or(""), 631);
  if (server.front() != '/') {
    // Without a slash find() gives npos, for which erase() would throw; the smaller size() erases
    // nothing.
    server.erase(std::min(server.find('/'), server.size()));  // host:port/version=1.1
    const size_t colon = server.rfind(':');
    const size_t bracket = server.find(']');
    // In brackets, only a colon after the "]" starts a port. "[::1]:8631" has its bracket at 4 and
    // last colon at 5, so the port is 8631 and the host ends as "::1"; in "[::1]" the last colon
    // is at 2 and belongs to the address.
    if (colon != std::string::npos && (server.front() != '[' || bracket < colon)) {
      place.port = portOf(server.substr(colon + 1), place.port);
      server.erase(colon);
    }
    if (server.size() > 2 && server.front() == '[' && server.back() == ']')
      server = server.substr(1, server.size() - 2);
  }
  place.host = server;
  auto encryption = environmentValue("CUPS_ENCRYPTION");
  if (!encryption || encryption->empty()) encryption = clientSetting("client.conf", "Encryption");
  place.encrypted = encryption && lowered(*encryption) == "required";
  return place;
}

// Held jointly by the QueueLook and its thread, so it lasts until both are done. The mutex covers
// finished and verdict; the deadline is set before the thread starts and does not change after.
struct QueueLook::Shared {
  std::mutex guard;
  std::condition_variable done;
  bool finished = false;
  Clock::time_point deadline;
  Verdict verdict;
};

QueueLook::QueueLook(const std::string& queue, const SchedulerPlace& place, double seconds)
    : shared_(std::make_shared<Shared>()), placeName_(place.name()), seconds_(seconds) {
  shared_->deadline =
      Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  if (place.encrypted) {  // TLS is libcups' to speak
    // The verdict stays empty, so problem() returns at once with nothing to report.
    shared_->finished = true;
    return;
  }
  // No user is named: the user's name is looked up through NSS, whose modules
  // take longer to load than the answer takes to come, and the scheduler
  // tells a queue's state to anyone.
  Look l{queue.empty() ? chosenDefault() : queue, place, shared_->deadline};
  // The thread owns its share: it may outlive the look.
  std::thread([shared = shared_, l] {
    Verdict verdict = look(l);
    const std::lock_guard lock(shared->guard);
    shared->verdict = std::move(verdict);
    shared->finished = true;
    shared->done.notify_one();
  }).detach();
}

// The predicate also covers a look that finished before this call, whose notification nobody was
// waiting for. A silent verdict and a wait that ran out end in the same message. The problem is
// copied out, so a finished look can be asked again.
std::optional<std::string> QueueLook::problem() {
  std::unique_lock lock(shared_->guard);
  // The look's own waits end at the deadline; its answer is given a moment after it.
  if (shared_->done.wait_until(lock, shared_->deadline + std::chrono::milliseconds(50),
                               [&] { return shared_->finished; }) &&
      !shared_->verdict.silent) {
    return shared_->verdict.problem;
  }
  return "no answer in " + secondsText(seconds_) + " s from the print scheduler at " + placeName_;
}

// Blocks the caller until the look ends, or until about 50 ms past `seconds`; the thread may go on
// after that.
std::optional<std::string> cupsQueueProblem(const std::string& queue, const SchedulerPlace& place,
                                            double seconds) {
  return QueueLook(queue, place, seconds).problem();
}

}  // namespace kestrano
