// SPDX-License-Identifier: MIT
// Closing the test streams: a step of the end of a run that only the
// framework takes. It is kept out of the jury's header: a rule that closed a
// stream and then gave its verdict would leave finish nothing to check the
// rest of the output with, and the readers of a closed stream never advance.
#pragma once

#include "framework/streams/token_stream.h"

namespace intcheck {

// Closes the stream's file if it is opened; the lookahead keeps its value.
// Closing again, or closing a stream that was never opened, does nothing.
void closeStream(TokenStream& stream);

// Closes the input, output and answer streams in that order, as a run that
// ends with a verdict does; a checker failure leaves them to the system.
void closeTestStreams();

}  // namespace intcheck
