// SPDX-License-Identifier: MIT
// The checking framework, for writing an interactor: one source file that
// defines intcheck::interactorRule(). When the rule runs, the command line
// has been accepted, inputStream (and answerStream, for a rule built with
// READS_ANSWER) are open, and the exchange with the contestant's program has
// begun: the rule reads the program's output from fromContestant, with every
// reader of the framework, writes to its input through toContestant, and
// ends by calling finish (or finishScore) with its verdict. The writer is
// flushed before every read and before the verdict.
#pragma once

#include "framework/framework.h"
#include "framework/run/interaction.h"
#include "framework/streams/exchange.h"
#include "framework/streams/writer.h"

namespace intcheck {

// The interactor's own rule, defined by the interactor program. It must end
// in finish; a rule that returns is an interactor failure.
void interactorRule();

}  // namespace intcheck
