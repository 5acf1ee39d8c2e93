/*
 * Finds the setup file from where the running program lies, and reads environment variables,
 * keeping an unset one apart from an empty one.
 */
#include "platform/installation.hpp"

#include <unistd.h>

#include <climits>
#include <cstdlib>

#ifndef KESTRANO_DATA_DIR
#define KESTRANO_DATA_DIR "/usr/local/share/kestrano"
#endif

namespace kestrano {

std::string deliveredSetupPath() {
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n > 0) {
    std::string dir(exe, static_cast<size_t>(n));
    dir.erase(dir.rfind('/'));
    // The program's name, then its folder, are cut off: /k/build/prog gives /k/data/KQSETUP.
    const std::string inSource = dir.substr(0, dir.rfind('/')) + "/data/KQSETUP";
    if (access(inSource.c_str(), R_OK) == 0) return inSource;
  }
  return std::string(KESTRANO_DATA_DIR) + "/KQSETUP";
}

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace kestrano
