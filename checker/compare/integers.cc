// SPDX-License-Identifier: MIT
// The integers mode: every answer token an integer, each output token an
// integer of the same value, compared exactly whatever their length.

#include <cstdint>

#include "checker/compare/answer_token.h"
#include "checker/compare/modes.h"
#include "checker/compare/numbers.h"
#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "checker/compare/reports.h"
#include "framework/framework.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/tolerance_interval.h"

namespace intcheck::comparator {
namespace {

// Walks both files token by token: the answer's token is held, checked to be an integer and read
// as a value, then the output's token is streamed against the interval set from that value. The
// held token, the value, the interval and the quotes are shared state refilled on each round, so
// these steps must keep their order. The loop ends only through a verdict or a stream failure.
constexpr Phrase answerNotInteger = {
    "Токен {1} ответа (строка {2}) не целое число: \"{3}\""_cp866,
    "Answer token {1} (line {2}) is no integer: \"{3}\""_cp866};

}  // namespace

[[noreturn]] void compareIntegers() {
  Places at;
  for (;;) {
    at.answer.skipWhitespace();
    if (at.answer.atEnd()) finishAfterLastToken(at);
    // Counted only once a token is known to follow, so finishAfterLastToken above gets the number
    // already matched, 0 for a blank answer.
    ++at.token;
    holdAnswerToken(at.answer);
    if (!answerToken.complete) {
      // Too long to hold: the rest still decides whether it is an integer.
      while (!at.answer.atEnd() && !isWhitespace(at.answer.peek())) {
        const unsigned char c = at.answer.take();
        answerToken.scanner.take(static_cast<char>(c));
        answerToken.quote.add(c);
      }
    }
    // An overlong token that is no integer is reported here; an overlong integer passes and is
    // then failed by readAnswerValue as too long.
    if (!answerToken.scanner.isInteger())
      answerStream.streamError(Fail, sayWith(answerNotInteger, decimal(at.token),
                                             decimal(answerToken.line),
                                             answerToken.quote.shown()));
    readAnswerValue(at);
    at.output.skipWhitespace();
    if (at.output.atEnd()) outputEnded(at);
    const std::uint64_t outputTokenLine = at.output.line();
    interval.setExact(answerValue);
    const StreamedResult result = streamOutputNumber(at.output);
    // Form is judged before value: for the answer 7, the output abc is PE while 8 is WA.
    if (!result.integer)
      finish(PE, sayWith(notAnInteger, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown()));
    if (!result.within)
      finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                         decimal(outputTokenLine), answerToken.quote.shown(),
                         outputQuote.shown()));
  }
}

}  // namespace intcheck::comparator
