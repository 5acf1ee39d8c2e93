/*
 * Maps a numeric error code to the fixed English text shown for it, through a single switch that
 * keeps no state.
 */
#include "console/device_error.hpp"

namespace kestrano {

std::string errorDescription(int code) {
  switch (code) {
    case errorCode::illegalFunctionCall: return "Illegal function call";
    case errorCode::deviceTimeout: return "Device Timeout";
    case errorCode::outOfPaper: return "Printer Not Ready";
    case errorCode::fileNotFound: return "Disk File Not Found";
    case errorCode::deviceIoError: return "Device I/O error";
    case errorCode::diskFull: return "Disk full";
    case errorCode::inputPastEnd: return "Input past end";
    case errorCode::badFileName: return "Bad file name";
    case errorCode::writeProtected: return "Disk Write Protected";
    case errorCode::diskNotReady: return "Drive Door Open/Disk Missing";
    case errorCode::diskMediaError: return "Disk media error";
    case errorCode::pathFileAccess: return "Path/File access error";
    case errorCode::pathNotFound: return "Path not found";
    // A code without a case still yields a text, so callers never get an empty string; a newly
    // added code reads like this until it has its own case.
    default: return "Unprintable error";
  }
}

}  // namespace kestrano
