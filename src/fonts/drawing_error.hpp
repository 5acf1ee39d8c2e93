#pragma once

#include <stdexcept>

namespace kestrano {

// A page that could not be drawn or written, or a font that could not be
// used, and why.
class DrawingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace kestrano
