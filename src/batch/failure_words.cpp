/*
 * Turns error codes into phrases that a caller puts after the name of a file or booklet, so the
 * fixed words start in lower case and carry no full stop. Reading and writing phrases follow from
 * the code, with the expected kind of file named in one of them; the printing phrase also takes in
 * the destination's detail. A code without words of its own still shows errorDescription's text in
 * brackets, so it can be told apart. No state is kept between calls.
 */
#include "batch/failure_words.hpp"

#include "rules/device_error.hpp"

namespace kestrano {

std::string readFailure(int code, const std::string& kind) {
  switch (code) {
    case errorCode::fileNotFound: return "no such file";
    case errorCode::pathNotFound: return "no such folder";
    case errorCode::pathFileAccess: return "cannot be read (no permission, or a folder)";
    case errorCode::inputPastEnd: return "not a " + kind + ": it ends too soon";
    case errorCode::badFileName: return "not a usable file name";
    case errorCode::diskNotReady: return "the disk is not there";
    case errorCode::diskMediaError: return "the disk could not read it";
    default: return "could not be read (" + errorDescription(code) + ")";
  }
}

std::string writeFailure(int code) {
  switch (code) {
    case errorCode::pathNotFound: return "no such folder";
    case errorCode::pathFileAccess: return "cannot be written (no permission, or a folder)";
    case errorCode::diskFull: return "the disk is full";
    case errorCode::writeProtected: return "the disk is read-only";
    case errorCode::badFileName: return "not a usable file name";
    default: return "could not be written (" + errorDescription(code) + ")";
  }
}

namespace {

bool isDiskCode(int code) {
  // For these codes printFailure lets a detail replace its own words. A code added here without a
  // case in that switch would read "the printer failed" whenever the detail is empty.
  return code == errorCode::pathNotFound || code == errorCode::pathFileAccess ||
         code == errorCode::diskFull || code == errorCode::writeProtected;
}

}  // namespace

std::string printFailure(int code, const std::string& detail) {
  // A destination that writes files names the file or folder and what is
  // wrong with it: those words say more than the code's.
  if (isDiskCode(code) && !detail.empty()) return detail + " (" + errorDescription(code) + ")";
  // A disk code gets this far only when its detail is empty, which is why the switch has words for
  // those codes too.
  std::string words;
  switch (code) {
    case errorCode::deviceTimeout: words = "the printer did not answer"; break;
    case errorCode::outOfPaper: words = "the printer is out of paper or off line"; break;
    case errorCode::deviceIoError: words = "the printer failed"; break;
    // A destination that writes files fails as a disk does.
    case errorCode::pathNotFound: words = "the printer's folder is not there"; break;
    case errorCode::pathFileAccess: words = "the printer's folder cannot be written to"; break;
    case errorCode::diskFull: words = "the printer's disk is full"; break;
    case errorCode::writeProtected: words = "the printer's disk is read-only"; break;
    default: words = "the printer failed"; break;
  }
  words += " (" + errorDescription(code) + ")";
  if (!detail.empty()) words += ": " + detail;
  return words;
}

// The result closes a sentence about the booklet that failed: 0 gives "no booklet before it
// printed", 1 the singular, 3 "3 booklets before it printed".
std::string printedBefore(int booklets) {
  if (booklets == 0) return "no booklet before it printed";
  return std::to_string(booklets) + (booklets == 1 ? " booklet" : " booklets") +
         " before it printed";
}

}  // namespace kestrano
