/*
 * Starts a bash harness as a child process and talks to it over two pipes, one feeding its
 * standard input and one carrying back its output and errors together. The constructor blocks
 * until the harness prints "ready", gathering the settings printed before it. After that each
 * command is one line out and one line back through the same buffer, so commands must run one at a
 * time. Received print data does not come through the pipes: it is read from files in the
 * listener's folder. The destructor closes the command pipe first, then waits for the child.
 */
#include "support/private_cups.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "support/fakes.hpp"

extern char** environ;

namespace kestrano::test {

namespace {

// Inside single quotes the shell takes everything literally except a quote, so each one closes the
// string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

PrivateCups::PrivateCups(const std::vector<std::string>& queues, int maxJobs) {
  const std::string script = std::string(KESTRANO_SOURCE_DIR) + "/tests/support/private_cups.sh";
  int in[2], out[2];
  // Close-on-exec keeps the child from holding its own copy of the command pipe's write end, which
  // would hide the end of its input. The dup2 copies on 0, 1 and 2 stay open.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    failure_ = "no pipes for the harness";
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  std::vector<std::string> args{"env", "PRIVATE_CUPS_MAX_JOBS=" + std::to_string(maxJobs), "bash",
                                script, "serve"};
  args.insert(args.end(), queues.begin(), queues.end());
  std::vector<char*> argv;
  // The pointers are taken once args is complete, since growing the vector would move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int spawned = posix_spawnp(&pid_, "env", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With the child's ends closed here, a read reports the end of output once the harness is gone.
  close(in[0]);
  close(out[1]);
  commands_ = in[1];
  answers_ = out[0];
  if (spawned != 0) {
    pid_ = -1;
    failure_ = "cannot run bash for the harness";
    return;
  }

  std::string line;
  // The 30 seconds apply to each line, not to the whole start.
  while (readLine(line, std::chrono::seconds(30))) {
    if (line == "ready") {
      ready_ = !socket_.empty() && !listenerDir_.empty() && listenerPort_ > 0;
      if (!ready_) failure_ += "the harness gave no socket, listener folder or port\n";
      return;
    }
    const auto eq = line.find('=');
    // A line without '=' gets an empty key, so it falls through to failure_ as a message.
    const std::string key = line.substr(0, eq == std::string::npos ? 0 : eq);
    const std::string value = eq == std::string::npos ? "" : line.substr(eq + 1);
    if (key == "PRIVATE_CUPS_SOCKET")
      socket_ = value;
    else if (key == "RAW_LISTENER_DIR")
      listenerDir_ = value;
    else if (key == "RAW_LISTENER_PORT")
      listenerPort_ = std::atoi(value.c_str());
    else if (key != "PRIVATE_CUPS_DIR" && key != "PRIVATE_CUPS_PID")
      failure_ += line + "\n";
  }
  failure_ = "the private CUPS scheduler did not start:\n" + failure_;
}

PrivateCups::~PrivateCups() {
  if (commands_ >= 0) close(commands_);  // the harness stops everything at the end of its input
  if (pid_ > 0) {
    int status = 0;
    // WNOHANG gives 0 while the child still runs, so this polls for up to 15 seconds before
    // SIGTERM and a blocking wait.
    const bool ended = waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; },
                                 std::chrono::seconds(15));
    if (!ended) {
      kill(pid_, SIGTERM);
      waitpid(pid_, &status, 0);
    }
  }
  if (answers_ >= 0) close(answers_);
}

bool PrivateCups::readLine(std::string& line, std::chrono::milliseconds limit) {
  // One fixed deadline, so output arriving in pieces does not extend the wait.
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // One read may bring several lines; the rest stay in pending_ for later calls.
    const auto nl = pending_.find('\n');
    if (nl != std::string::npos) {
      line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      failure_ += "(no answer from the harness in time)\n";
      return false;
    }
    pollfd ready{answers_, POLLIN, 0};
    // A timeout or an interrupted poll goes round again, and the deadline check decides.
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t n = read(answers_, buffer, sizeof buffer);
    if (n <= 0) {
      if (!pending_.empty()) failure_ += pending_ + "\n";
      pending_.clear();
      return false;
    }
    pending_.append(buffer, static_cast<size_t>(n));
  }
}

// Only the socket is quoted; the shell splits `arguments`, so callers quote inside it where
// needed.
std::string PrivateCups::tool(const std::string& name, const std::string& arguments) const {
  // The administrator's tools are in /usr/sbin, where a normal user's PATH
  // often does not look: they are found there after PATH, as the harness finds them.
  const std::string command = "PATH=\"$PATH:/usr/sbin:/sbin\" " + name + " -h " + quoted(socket_) +
                              " " + arguments + " 2>&1";
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  return output;
}

// Needs a ready harness: iterating an empty folder name throws. Directory order is unspecified,
// hence the sort by path.
std::vector<std::string> PrivateCups::received() const {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(listenerDir_))
    if (entry.path().extension() == ".bin") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  std::vector<std::string> contents;
  for (const auto& file : files) contents.push_back(readFile(file.string()));
  return contents;
}

std::vector<std::string> PrivateCups::waitForReceived(size_t count,
                                                      std::chrono::seconds limit) const {
  std::vector<std::string> got;
  // On a timeout `got` keeps the last look, which may hold fewer than `count`.
  waitUntil([&] { return (got = received()).size() >= count; }, limit);
  return got;
}

std::string PrivateCups::command(const std::string& text) {
  std::string line;
  if (!ready_ || dprintf(commands_, "%s\n", text.c_str()) < 0) return "";
  return readLine(line, std::chrono::seconds(15)) ? line : "";
}

bool PrivateCups::stopScheduler() {
  return command("stop-scheduler") == "stopped";
}

bool PrivateCups::pauseScheduler() {
  return command("pause-scheduler") == "paused";
}

bool PrivateCups::killScheduler() {
  return command("kill-scheduler") == "killed";
}

std::string PrivateCups::proxy(const std::string& mode, size_t count) {
  const std::string port = command("proxy " + mode + " " + std::to_string(count));
  // Anything but digits is taken as a failed start.
  if (port.empty() || port.find_first_not_of("0123456789") != std::string::npos) return "";
  return "127.0.0.1:" + port;
}

}  // namespace kestrano::test
