#pragma once

#include <string>

namespace kestrano {

// The folder of the delivered files (KQSETUP, SAMPLE) for the program at
// programPath: the installed one beside it (fromProgram, such as
// "../share/kestrano", taken from the program's folder) when it holds
// KQSETUP, else sourceData (the data/ folder of the tree the program was
// built from) when that does, else the installed one all the same.
std::string deliveredFolder(const std::string& programPath, const std::string& fromProgram,
                            const std::string& sourceData);

// The delivered KQSETUP of the running program (found from /proc/self/exe).
std::string deliveredSetupPath();
// The delivered sample booklet SAMPLE beside it.
std::string deliveredSamplePath();

}  // namespace kestrano
