// SPDX-License-Identifier: MIT
// Guess the number: the input holds the secret N (1 to 10^9) and the query
// limit Q. The program writes "? x" on a line and is told "<" when x is less
// than N, ">" when it is greater, "=" when it is N; it ends with "! x". A
// final answer other than N or more than Q queries is a wrong answer; a line
// of another shape is a presentation error.

#include <cstdint>

#include <intcheck/interactor.h>

namespace intcheck {
namespace {

Text decimal(std::int32_t value) {
  Text shown;
  appendDecimal(shown, value);
  return shown;
}

}  // namespace

void interactorRule() {
  const std::int32_t secret = inputStream.readLongint();
  const std::int32_t limit = inputStream.readLongint();
  std::int32_t queries = 0;
  for (;;) {
    fromContestant.skipBlanks();
    if (fromContestant.atEnd())
      finish(WA, say({"Программа завершила вывод, не назвав числа"_cp866,
                      "The program ended its output without giving the number"_cp866}));
    const Text kind = fromContestant.readToken(BlankChars, BlankChars);
    const bool final = kind.view() == "!";
    if (!final && kind.view() != "?")
      finish(PE, sayWith({"Ожидалось \"?\" или \"!\", получено \"{1}\""_cp866,
                          "Expected \"?\" or \"!\", got \"{1}\""_cp866},
                         kind));
    const std::int32_t guess = fromContestant.readLongint();
    if (final) {
      if (guess != secret)
        finish(WA, sayWith({"Названо число {1}, загадано другое"_cp866,
                            "The answer {1} is not the number"_cp866},
                           decimal(guess)));
      finish(Ok, sayWith({"Число найдено за {1} вопросов"_cp866,
                          "The number found in {1} queries"_cp866},
                         decimal(queries)));
    }
    if (++queries > limit)
      finish(WA, sayWith({"Больше {1} вопросов"_cp866, "More than {1} queries"_cp866},
                         decimal(limit)));
    toContestant.writeLine(guess < secret ? "<" : guess > secret ? ">" : "=");
  }
}

}  // namespace intcheck
