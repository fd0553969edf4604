// SPDX-License-Identifier: MIT
// The yesno mode: every answer token yes or no in any case, each output
// token yes or no; a difference of case alone matters only when caseMatters.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/compare/answer_token.h"
#include "checker/compare/modes.h"
#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "checker/compare/reports.h"
#include "checker/compare/token_match.h"
#include "framework/framework.h"

namespace intcheck::comparator {
namespace {

// Works through both streams one pair of tokens at a time. The answer's token is held and
// classified first, then the output's token is read to its end and classified the same way, so the
// verdict rests on comparing two small integers. The loop has no exit of its own: it runs until
// one of its checks reports a result.
constexpr Phrase notYesNo = {
    "Токен {1} (строка {2} вывода): ожидалось yes или no, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected yes or no, got \"{3}\""_cp866};
constexpr Phrase caseDiffers = {
    "Токен {1} (строка {2} вывода): \"{3}\" отличается от \"{4}\" регистром букв"_cp866,
    "Token {1} (output line {2}): \"{3}\" differs from \"{4}\" in case"_cp866};
constexpr Phrase answerNotYesNo = {
    "Токен {1} ответа (строка {2}) не yes и не no: \"{3}\""_cp866,
    "Answer token {1} (line {2}) is neither yes nor no: \"{3}\""_cp866};

// "yes" or "no" in any case: 1 for yes, 0 for no, -1 for neither.
int yesOrNo(std::string_view token) {
  // Folds the token's bytes but not the word's, so a word passed in must already be in folded
  // form, as the two literals below are.
  auto is = [&token](std::string_view word) {
    if (token.size() != word.size()) return false;
    const char* given = token.data();
    for (const char c : word)
      if (folded(static_cast<unsigned char>(*given++)) != static_cast<unsigned char>(c))
        return false;
    return true;
  };
  return is("yes") ? 1 : is("no") ? 0 : -1;
}

}  // namespace

[[noreturn]] void compareYesNo() {
  Places at;
  char got[4];
  for (;;) {
    at.answer.skipWhitespace();
    if (at.answer.atEnd()) finishAfterLastToken(at);
    ++at.token;
    holdAnswerToken(at.answer);
    const std::string_view answer(held, answerToken.length);
    const int expected = answerToken.complete ? yesOrNo(answer) : -1;
    if (expected < 0)
      answerStream.streamError(Fail, sayWith(answerNotYesNo, decimal(at.token),
                                             decimal(answerToken.line),
                                             answerToken.quote.shown()));
    // The output is touched after the answer's token has passed, so a bad answer token is reported
    // even when the output has already ended.
    at.output.skipWhitespace();
    if (at.output.atEnd()) outputEnded(at);
    const std::uint64_t outputTokenLine = at.output.line();
    outputQuote.clear();
    std::size_t length = 0;
    while (!at.output.atEnd() && !isWhitespace(at.output.peek())) {
      const unsigned char c = at.output.take();
      outputQuote.add(c);
      if (length < sizeof got) got[length] = static_cast<char>(c);
      // Counts past the buffer's end so that a longer token cannot pass for its prefix:
      // "yesterday" leaves "yest" in got but a length of 9, which is refused below.
      ++length;
    }
    const std::string_view given(got, length < sizeof got ? length : sizeof got);
    const int answered = length <= 3 ? yesOrNo(given) : -1;
    if (answered < 0)
      finish(PE, sayWith(notYesNo, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown()));
    if (answered != expected)
      finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                         decimal(outputTokenLine), answerToken.quote.shown(),
                         outputQuote.shown()));
    // Both tokens are the same word by now, so differing bytes can differ in case alone: "YES"
    // against "yes" ends here.
    if (caseMatters && given != answer)
      finish(PE, sayWith(caseDiffers, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown(), answerToken.quote.shown()));
  }
}

}  // namespace intcheck::comparator
