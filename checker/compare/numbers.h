// SPDX-License-Identifier: MIT
// Numbers compared by value, the integers mode's and the tolerance's: the
// answer's held token read as a value, an interval around it, and the
// output's token streamed against that interval, never held. Both readings
// run once per token in a mode's loop, so they are inline.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/compare/answer_token.h"
#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "checker/compare/reports.h"
#include "framework/framework.h"
#include "framework/numbers/decimal.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/tolerance_interval.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {

// The answer's value as readAnswerValue read it last.
extern Decimal answerValue;
// What an output's number must lie within; set by a mode before each
// streamOutputNumber.
extern NumberInterval interval;
// The output's number as streamOutputNumber feeds it.
extern StreamedNumber streamed;

// Streams the output's token through `streamed` against the interval set,
// quoting it; the result says what it was.
inline StreamedResult streamOutputNumber(Reader& output) {
  outputQuote.clear();
  streamed.start(interval);
  while (!output.atEnd() && !isWhitespace(output.peek())) {
    const char first = static_cast<char>(output.peek());
    const std::string_view rest = output.stream().buffered();
    const std::size_t run = firstWhitespace(rest.data(), rest.size());
    outputQuote.add(static_cast<unsigned char>(first));
    outputQuote.addRun(rest.data(), run);
    streamed.take(&first, 1);
    streamed.take(rest.data(), run);
    output.takeRun(run, 0);
  }
  return streamed.result();
}

// The answer's held token read as a value; a number longer than the
// capacity is the jury's fault.
inline void readAnswerValue(const Places& at) {
  if (!answerToken.complete)
    answerStream.streamError(
        Fail, sayWith(answerTooLong, decimal(at.token), decimal(answerToken.line)));
  static_cast<void>(answerValue.read({held, answerToken.length}));
}

}  // namespace intcheck::comparator
