// SPDX-License-Identifier: MIT
#include "checker/compare/reports.h"

#include "checker/compare/answer_token.h"
#include "checker/compare/quote.h"

namespace intcheck::comparator {
namespace {

// Ends the token-by-token runs with a verdict and its text: outputEnded when the output stops
// short, finishAfterLastToken when the answer has run out. Both work from the caller's Places, and
// outputEnded also needs answerToken to still hold the expected token.
constexpr Phrase outputEndsEarly = {
    "Вывод закончился перед токеном {1} (строка {2} ответа): ожидалось \"{3}\""_cp866,
    "The output ends before token {1} (answer line {2}): expected \"{3}\""_cp866};
constexpr Phrase extraToken = {
    "Лишние данные после токена {1}: \"{2}\" в строке {3} вывода"_cp866,
    "Extra data after token {1}: \"{2}\" on output line {3}"_cp866};
constexpr Phrase tokensMatch = {"Совпадают все токены: {1}"_cp866, "Tokens matched: {1}"_cp866};

}  // namespace

Text decimal(std::uint64_t value) {
  char digits[24];
  std::size_t count = 0;
  // The body runs once even for 0, giving one digit; 305 is stored as 5, 0, 3 and appended from
  // the back.
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Text text;
  while (count > 0) text.append(static_cast<unsigned char>(digits[--count]));
  return text;
}

void outputEnded(Places& at) {
  const Text expected = answerToken.quote.shown();
  // The caller has already skipped whitespace, so offset 0 means not one byte was there, while
  // token 1 with a higher offset means whitespace alone.
  if (at.output.offset() == 0) finish(WA, sayWith(outputEmpty, expected));
  if (at.token == 1) finish(WA, sayWith(outputBlank, expected));
  finish(WA, sayWith(outputEndsEarly, decimal(at.token), decimal(answerToken.line), expected));
}

void finishAfterLastToken(Places& at) {
  at.output.skipWhitespace();
  if (!at.output.atEnd()) {
    outputQuote.clear();
    const std::uint64_t line = at.output.line();
    while (!at.output.atEnd() && !isWhitespace(at.output.peek()))
      outputQuote.add(at.output.take());
    finish(PE, sayWith(extraToken, decimal(at.token), outputQuote.shown(), decimal(line)));
  }
  finish(Ok, sayWith(tokensMatch, decimal(at.token)));
}

}  // namespace intcheck::comparator
