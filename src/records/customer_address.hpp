#pragma once

// A customer's mailing address, as a loan export gives it (code page 437),
// and the lines it takes in an envelope's window.

#include <string>
#include <vector>

namespace kestrano {

struct CustomerAddress {
  std::string line1;
  std::string line2;
  std::string city;
  std::string state;
  std::string zip;

  bool empty() const {
    return line1.empty() && line2.empty() && city.empty() && state.empty() && zip.empty();
  }
  bool operator==(const CustomerAddress&) const = default;
};

// The lines of an address in an envelope's window: the name, the street
// lines, then "CITY ST  ZIP", each in upper case as the post prefers and
// without blanks around it; a line that would be empty is left out.
std::vector<std::string> mailingLines(const std::string& name, const CustomerAddress& address);

}  // namespace kestrano
