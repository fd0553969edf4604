// SPDX-License-Identifier: MIT
#include "framework/numbers/decimal_compare.h"

namespace intcheck {

int compare(const Decimal& a, const Decimal& b) {
  const int aSign = a.isZero() ? 0 : (a.isNegative() ? -1 : 1);
  const int bSign = b.isZero() ? 0 : (b.isNegative() ? -1 : 1);
  if (aSign != bSign) return aSign < bSign ? -1 : 1;
  if (aSign == 0) return 0;
  int order = compare(a.exponent(), b.exponent());
  if (order == 0) {
    // Digits without trailing zeros: the shorter of two that agree is the
    // smaller, as the text order has it.
    const int digitOrder = a.digits().compare(b.digits());
    order = (digitOrder > 0) - (digitOrder < 0);
  }
  return aSign > 0 ? order : -order;
}

}  // namespace intcheck
