#pragma once

// The seam to the terminal: what the screen model needs of one.

#include <optional>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace kestrano {

struct CursorShape {
  bool visible = false;
  int row = 1;
  int column = 1;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show this frame (only what changed needs to be sent).
  virtual void show(const Screen& frame, CursorShape cursor) = 0;
  // Waits for one key press.
  virtual Key waitKey() = 0;
  // A key press that is waiting, without waiting for one.
  virtual std::optional<Key> pollKey() = 0;
};

}  // namespace kestrano
