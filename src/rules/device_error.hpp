#pragma once

#include <string>

namespace kestrano {

// A failure of the console, a disk or the printer, numbered as the program's
// error display knows it.
struct DeviceError {
  int code;
  // What failed and why in the device's own words (a print queue and CUPS's
  // reason), for a message beside the code; often empty.
  std::string detail = {};
};

namespace errorCode {
constexpr int illegalFunctionCall = 5;
constexpr int deviceTimeout = 24;
constexpr int outOfPaper = 27;
constexpr int fileNotFound = 53;
constexpr int deviceIoError = 57;
constexpr int diskFull = 61;
constexpr int inputPastEnd = 62;
constexpr int badFileName = 64;
constexpr int writeProtected = 70;
constexpr int diskNotReady = 71;
constexpr int diskMediaError = 72;
constexpr int pathFileAccess = 75;
constexpr int pathNotFound = 76;
}  // namespace errorCode

// A short description of a code, for the report written when the trap is off.
std::string errorDescription(int code);

// The name the error display shows for a code, or nullptr for a code it shows by number.
const char* displayedName(int code);

}  // namespace kestrano
