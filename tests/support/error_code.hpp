#pragma once

#include <functional>

#include "rules/device_error.hpp"

namespace kestrano::test {

// The DeviceError code `call` throws; 0 when it throws none.
inline int errorCodeOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const DeviceError& e) {
    return e.code;
  }
  return 0;
}

}  // namespace kestrano::test
