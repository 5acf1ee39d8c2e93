#pragma once

#include "shell/app.hpp"

namespace kestrano {

// The edit screen: the six fields in a frame, re-typed by keys 1 to 6.
Next editBooklet(App& app);

}  // namespace kestrano
