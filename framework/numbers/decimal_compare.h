// SPDX-License-Identifier: MIT
// The order of exact decimal values (see decimal.h): by value, whatever the
// digits they were written with.
#pragma once

#include "framework/numbers/decimal.h"

namespace intcheck {

// -1, 0 or 1 as `a` is below, equal to or above `b`, by value: -0 equals 0,
// 1.0 equals 1, 1e2 equals 100, however many digits either has.
int compare(const Decimal& a, const Decimal& b);

// True when `a` and `b` are the same value (compare gives 0).
inline bool equalValues(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }

}  // namespace intcheck
