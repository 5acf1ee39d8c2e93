#include "destinations/drawing_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <mutex>

#include "posix/posix_disk.hpp"

// Set by the build: the module's file name, and its installed folder as seen
// from the installed programs' folder.
#ifndef KESTRANO_MODULE_FILE
#define KESTRANO_MODULE_FILE "kestrano-drawing.so"
#endif
#ifndef KESTRANO_MODULE_FROM_PROGRAM
#define KESTRANO_MODULE_FROM_PROGRAM "../lib/kestrano"
#endif

// Present when the module is linked into the program, as in the tests.
extern "C" const kestrano::DrawingModule* kestranoDrawingModule() __attribute__((weak));

namespace kestrano {
namespace {

const DrawingModule* load() {
  if (kestranoDrawingModule != nullptr) return kestranoDrawingModule();
  char exe[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  const std::string folder = n > 0 ? folderOf(std::string(exe, static_cast<size_t>(n))) : ".";
  const std::string candidates[] = {
      folder + "/" KESTRANO_MODULE_FILE,
      (std::filesystem::path(folder) / KESTRANO_MODULE_FROM_PROGRAM / KESTRANO_MODULE_FILE)
          .lexically_normal()
          .string()};
  std::string failure;
  for (const std::string& path : candidates) {
    if (access(path.c_str(), F_OK) != 0) continue;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failure = dlerror();
      continue;
    }
    using Entry = const DrawingModule* (*)();
    if (auto entry = reinterpret_cast<Entry>(dlsym(module, "kestranoDrawingModule")))
      return entry();
    failure = path + " is not the drawing module";
  }
  if (failure.empty()) failure = candidates[1] + " is not there";
  throw DrawingError("PDF pages and CUPS queues need the program's drawing module: " + failure);
}

}  // namespace

const DrawingModule& drawingModule() {
  static std::mutex guard;
  static const DrawingModule* module = nullptr;
  const std::lock_guard lock(guard);
  if (module == nullptr) module = load();  // a failure is tried again next time
  return *module;
}

}  // namespace kestrano
