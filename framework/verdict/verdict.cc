// SPDX-License-Identifier: MIT
#include "framework/verdict/verdict.h"

#include <charconv>

#include "framework/texts/language.h"
#include "framework/verdict/protocol.h"

namespace intcheck {
namespace {

// The failure of a code that names no verdict.
constexpr Phrase badCode = {"Неверный код результата проверки"_cp866,
                            "Invalid verdict code"_cp866};

constexpr Phrase presentationError = {"PE Неверный формат вывода"_cp866,
                                      "PE Presentation error"_cp866};

constexpr Phrase partiallyCorrect = {"PC{1} Частично верный ответ"_cp866,
                                     "PC{1} Partially correct"_cp866};

Decision decide(VerdictCode code, std::string_view comment) {
  // Switching on the int lets 3 and 4, which have no enumerator, be cases of their own.
  switch (static_cast<int>(code)) {
    case Ok:
      // Only an accept depends on the leftover output; the other codes stand whatever is left
      // unread.
      if (outputHasOnlyBlanksLeft()) return {Ok, Text("ok"), Text(comment), lightGreen};
      return {PE, say(presentationError),
              say({"Лишняя информация в выходном файле"_cp866, "Extra data in the output"_cp866}),
              lightCyan};
    case WA:
      return {WA, say({"WA Неверный ответ"_cp866, "WA Wrong answer"_cp866}), Text(comment),
              lightRed};
    case PE:
      return {PE, say(presentationError), Text(comment), lightRed};
    case 3:
    case 4:
      return failureWith(say(badCode));
    case Fail:
      return failureWith(comment);
    default: {
      Text number;
      // For code 6 the number stays empty, so the text starts with a bare "PC"; code 10 gives
      // "PC4".
      if (code != PCBase) appendDecimal(number, code - PCBase);
      return {code, sayWith(partiallyCorrect, number), Text(comment), yellow};
    }
  }
}

}  // namespace

Decision failureWith(std::string_view comment) {
  return {Fail, say({"ОШИБКА"_cp866, "FAIL"_cp866}), Text(comment), lightRed};
}

void finish(VerdictCode code, std::string_view comment) {
  deliver(decide(code, comment));
}

void finishPartial(int number, std::string_view comment) {
  // The range test comes first, so the addition cannot overflow. Numbers -6 to -1 would land on
  // codes 0 to 5 (-5 on WA) and are refused, while -7 gives code -1 and passes.
  const bool named = number >= lowestPartialNumber && number <= highestPartialNumber &&
                     (number >= 0 || number + PCBase < 0);
  if (!named) deliver(failureWith(say(badCode)));
  finish(static_cast<VerdictCode>(number + PCBase), comment);
}

void finishScore(double value, std::string_view comment) {
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(value >= 0 && value <= 1))
    deliver(failureWith(say({"Неверная оценка"_cp866, "Invalid score"_cp866})));
  // Decided as an accept even for a grade below 1, so that extra output turns any grade into PE.
  const Decision accepted = decide(Ok, comment);
  if (accepted.code == PE) deliver(accepted);  // more than blanks after the output
  // A grade below 1 is a rejection wherever grades are not taken, shown as
  // partially correct.
  Decision decision =
      value == 1 ? accepted : Decision{WA, sayWith(partiallyCorrect, ""), Text(comment), yellow};
  // The grade as a judge's file shows it: up to six digits after the point.
  char digits[16];
  // With the grade in [0, 1] the result has 8 characters at most, such as "0.500000", so the
  // buffer cannot run out.
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
  // to_chars writes no terminating zero, so the length comes from the end pointer it returns.
  std::string_view shown(digits, static_cast<std::size_t>(written.ptr - digits));
  while (shown.back() == '0') shown.remove_suffix(1);
  // 0.5 has become "0.5" by now, but 1 is still "1." and loses its point here. That point also
  // stopped the loop above, so a grade of 0 keeps its leading "0".
  if (shown.back() == '.') shown.remove_suffix(1);
  decision.comment = comment.empty()
                         ? sayWith({"Оценка {1}"_cp866, "Score {1}"_cp866}, shown)
                         : sayWith({"Оценка {1}. {2}"_cp866, "Score {1}. {2}"_cp866}, shown,
                                   comment);
  // Set only on this path: the failure and PE delivered above keep the negative score that means
  // no grade.
  decision.score = value;
  deliver(decision);
}

}  // namespace intcheck
