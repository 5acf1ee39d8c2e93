#include "batch/batch_booklets.hpp"

#include "batch/failure_words.hpp"
#include "console/device_error.hpp"
#include "files/booklet_file.hpp"
#include "files/loan_csv.hpp"
#include "files/setup_format.hpp"

namespace kestrano {
namespace {

std::string wholeFile(Disk& disk, const std::string& name) {
  const auto file = disk.openRead(name);
  std::string bytes;
  char buffer[65536];
  while (const size_t n = file->read(buffer, sizeof buffer)) bytes.append(buffer, n);
  return bytes;
}

}  // namespace

std::optional<std::string> readSetup(Disk& disk, const std::string& path, SetupRecord& setup) {
  try {
    const auto file = disk.openRead(path);
    ItemReader reader(*file);
    readSetupFile(reader, setup);
  } catch (const DeviceError& error) {
    return path + ": " + readFailure(error.code, "setup file");
  }
  return std::nullopt;
}

std::vector<std::string> readBookletFiles(Disk& disk, const std::vector<std::string>& names,
                                          std::vector<NamedBooklet>& booklets) {
  std::vector<std::string> failures;
  for (const std::string& name : names) {
    NamedBooklet named{name, {}};
    try {
      const auto file = disk.openRead(name);
      ItemReader reader(*file);
      readBookletFile(reader, named.booklet);
    } catch (const DeviceError& error) {
      failures.push_back(name + ": " + readFailure(error.code, "booklet file"));
      continue;
    }
    // The print run is refused for such a booklet: no coupon would be its last.
    if (named.booklet.paymentCount < 1) {
      failures.push_back(name + ": no payments to print (the number of payments is " +
                         std::to_string(named.booklet.paymentCount) + ")");
      continue;
    }
    named.booklet.fileName = name;
    booklets.push_back(std::move(named));
  }
  return failures;
}

std::vector<std::string> readCsvBooklets(Disk& disk, const std::string& file,
                                         std::vector<NamedBooklet>& booklets) {
  std::string bytes;
  try {
    bytes = wholeFile(disk, file);
  } catch (const DeviceError& error) {
    return {file + ": " + readFailure(error.code, "loan CSV file")};
  }
  LoanCsv csv = readLoanCsv(bytes);
  std::vector<std::string> failures;
  for (const LoanCsvError& error : csv.errors) failures.push_back(errorText(file, error));
  if (!failures.empty()) return failures;
  if (csv.booklets.empty()) return {file + ": no booklets in it (only its header, or nothing)"};
  int row = 0;
  for (Booklet& booklet : csv.booklets) {
    NamedBooklet named{file + " booklet " + std::to_string(++row) + " (" + booklet.account + ")",
                       std::move(booklet)};
    booklets.push_back(std::move(named));
  }
  return {};
}

std::vector<std::string> checkCouponRange(const std::vector<NamedBooklet>& booklets,
                                          std::optional<int> from, std::optional<int> to) {
  std::vector<std::string> failures;
  for (const NamedBooklet& named : booklets) {
    const int count = named.booklet.paymentCount;
    const std::string has =
        " (it has " + std::to_string(count) + (count == 1 ? " coupon)" : " coupons)");
    if (from && *from > count) {
      failures.push_back(named.name + ": --from " + std::to_string(*from) +
                         " is past its last coupon" + has);
    } else if (to && *to > count) {
      failures.push_back(named.name + ": --to " + std::to_string(*to) + " is past its last coupon" +
                         has);
    }
  }
  return failures;
}

}  // namespace kestrano
