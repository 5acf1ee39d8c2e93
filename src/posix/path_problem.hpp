#pragma once

// What is wrong with a path that could not be opened or written, in words
// that name it, for the line or the screen that tells of the failure.

#include <string>

namespace kestrano {

// `path` is the file or folder that failed with `error` (an errno); a folder
// is told as one ("the folder out is a file, not a folder").
std::string pathProblem(const std::string& path, int error, bool folder = false);

}  // namespace kestrano
