// SPDX-License-Identifier: MIT
#include "checker/compare/numbers.h"

namespace intcheck::comparator {

// Defines the number state the modes share and overwrite for each token.
constinit Decimal answerValue;
constinit NumberInterval interval;
constinit StreamedNumber streamed;

}  // namespace intcheck::comparator
