#pragma once

// The error codes of the disk and the printer in plain words, for the lines
// a failed run leaves on standard error.

#include <string>

namespace kestrano {

// Why a file could not be read; `kind` names what it should have been
// ("booklet file"), for a file that ends too soon.
std::string readFailure(int code, const std::string& kind);

// Why a file could not be written.
std::string writeFailure(int code);

// Why a job did not print, with the code's own name in brackets, then the
// destination's own words (`detail`: which queue, folder or font, and why)
// when it gave any; a disk's failure is told by its words alone.
std::string printFailure(int code, const std::string& detail = "");

// "3 booklets before it printed", "1 booklet ...", "no booklet ...".
std::string printedBefore(int booklets);

}  // namespace kestrano
