#pragma once

#include "shell/app.hpp"

namespace kestrano {

// The print run: three questions, then one coupon a payment; ends in the edit screen.
Next printBooklet(App& app);

}  // namespace kestrano
