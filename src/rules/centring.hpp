#pragma once

#include "rules/rounding.hpp"

namespace kestrano {

// The column a text of `length` characters starts in when centred on `centre`
// (the screen's title and the coupon's letterhead centre alike).
inline int centringColumn(int centre, int length) {
  return toInt(centre - length / 2.0);
}

}  // namespace kestrano
