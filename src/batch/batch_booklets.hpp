#pragma once

// What a batch prints, read and checked before anything prints: the setup
// file, the booklets from their files or a loan CSV, the part of each.

#include <optional>
#include <string>
#include <vector>

#include "console/disk.hpp"
#include "records/booklet.hpp"
#include "records/setup_record.hpp"

namespace kestrano {

// A booklet and the name the lines about it give it.
struct NamedBooklet {
  std::string name;
  Booklet booklet;
};

// The setup file, read as the interactive program reads it at start-up; the
// line that says why it could not be, or nothing.
std::optional<std::string> readSetup(Disk& disk, const std::string& path, SetupRecord& setup);

// Each file read as the load screen reads a booklet, appended to `booklets`;
// a line for every file that cannot be read or has no payments to print.
std::vector<std::string> readBookletFiles(Disk& disk, const std::vector<std::string>& names,
                                          std::vector<NamedBooklet>& booklets);

// One booklet a row of a loan CSV, appended only when every row is good;
// otherwise a line for every bad row ("FILE:LINE: what is wrong").
std::vector<std::string> readCsvBooklets(Disk& disk, const std::string& file,
                                         std::vector<NamedBooklet>& booklets);

// A line for every booklet that has no coupon `from` or `to`.
std::vector<std::string> checkCouponRange(const std::vector<NamedBooklet>& booklets,
                                          std::optional<int> from, std::optional<int> to);

}  // namespace kestrano
