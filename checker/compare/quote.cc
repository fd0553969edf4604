// SPDX-License-Identifier: MIT
#include "checker/compare/quote.h"

namespace intcheck::comparator {

constinit Quote outputQuote;

}  // namespace intcheck::comparator
