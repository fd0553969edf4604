// SPDX-License-Identifier: MIT
// The checking framework, for writing an input validator: one source file
// that defines intcheck::validatorRule(). When the rule runs, the words have
// been read and inputStream is open on the input, in the role Validated:
// every fault a strict reader finds in it ends the run as an invalid input.
// The rule reads the whole input with the strict readers and returns; the
// input is valid when nothing of it is left unread. A rule may also end the
// run itself: finish(WA, comment) for an input that breaks a rule no reader
// checks (invalid), finish(Fail, comment) for its own failure.
#pragma once

#include "framework/framework.h"
#include "framework/streams/strict_reading.h"

namespace intcheck {

// The validator's own rule, defined by the validator program. Returning means
// valid, provided the input is at its end: a rule that returns earlier is the
// validator's failure, which names the place where it stopped.
void validatorRule();

}  // namespace intcheck
