/*
 * Looks up the text of a numbered device error in one fixed table. Both public functions go
 * through find and differ in what they give for a code without a usable entry: a general text or
 * nullptr.
 */
#include "rules/device_error.hpp"

#include <iterator>

namespace kestrano {
namespace {

// One row of the table; the flag affects displayedName only, while errorDescription uses the text
// of every row.
struct ErrorText {
  int code;
  const char* text;
  bool displayedByName;  // the error display names it; other codes show their number
};

// Every code the program can meet, with its text.
constexpr ErrorText errorTexts[] = {
    {errorCode::illegalFunctionCall, "Illegal function call", false},
    {errorCode::deviceTimeout, "Device Timeout", true},
    {errorCode::outOfPaper, "Printer Not Ready", true},
    {errorCode::fileNotFound, "Disk File Not Found", true},
    {errorCode::deviceIoError, "Device I/O error", false},
    {errorCode::diskFull, "Disk full", false},
    {errorCode::inputPastEnd, "Input past end", false},
    {errorCode::badFileName, "Bad file name", false},
    {errorCode::writeProtected, "Disk Write Protected", true},
    {errorCode::diskNotReady, "Drive Door Open/Disk Missing", true},
    {errorCode::diskMediaError, "Disk media error", false},
    {errorCode::pathFileAccess, "Path/File access error", false},
    {errorCode::pathNotFound, "Path not found", false},
};

const ErrorText* find(int code) {
  for (const ErrorText& e : errorTexts) {
    if (e.code == code) return &e;
  }
  return nullptr;
}

}  // namespace

std::string errorDescription(int code) {
  const ErrorText* e = find(code);
  return e ? e->text : "Unprintable error";
}

const char* displayedName(int code) {
  const ErrorText* e = find(code);
  // nullptr stands both for an unlisted code and for a listed one shown by number. A text returned
  // here is a string literal, so it stays valid and must not be freed.
  return e && e->displayedByName ? e->text : nullptr;
}

}  // namespace kestrano
