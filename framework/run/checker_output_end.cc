// SPDX-License-Identifier: MIT
// A checker's accepted verdict needs the contestant's output to hold nothing
// but blanks after what the rule read. Only the checkers' libraries hold
// this unit: an interactor's program and a validator's define the seam
// their own way.

#include "framework/run/start_up.h"
#include "framework/verdict/protocol.h"

namespace intcheck {

bool outputHasOnlyBlanksLeft() { return outputStream.onlyBlanksLeft(); }

}  // namespace intcheck
