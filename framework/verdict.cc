/*
 * Turns a verdict code and a comment into a decision and hands it to deliver, which ends the run.
 * Full and partial verdicts pass through the same decision step, so the check of leftover output
 * and the refusal of codes 3 and 4 apply to both. A partial number is checked as a whole int
 * first, because narrowing it to the 8-bit code could turn it into another verdict.
 */
#include "framework/verdict.h"

#include "framework/protocol.h"
#include "framework/start_up.h"

namespace intcheck {
namespace {

// The failure of a code that names no verdict.
constexpr TextLiteral badCode = "Неверный код результата проверки"_cp866;

Decision decide(VerdictCode code, std::string_view comment) {
  switch (static_cast<int>(code)) {
    case Ok:
      if (outputStream.onlyBlanksLeft()) return {Ok, Text("ok"), Text(comment), lightGreen};
      return {PE, "PE Неверный формат вывода"_cp866,
              "Лишняя информация в выходном файле"_cp866, lightCyan};
    case WA:
      return {WA, "WA Неверный ответ"_cp866, Text(comment), lightRed};
    case PE:
      return {PE, "PE Неверный формат вывода"_cp866, Text(comment), lightRed};
    case 3:
    case 4:
      return failureWith(badCode);
    case Fail:
      return failureWith(comment);
    default: {
      Text text("PC");
      // Code 10 reads "PC4" and code -1 reads "PC-7"; code 6 stays a plain "PC".
      if (code != PCBase) appendDecimal(text, code - PCBase);
      return {code, text + " Частично верный ответ"_cp866, Text(comment), yellow};
    }
  }
}

}  // namespace

Decision failureWith(std::string_view comment) {
  return {Fail, "ОШИБКА"_cp866, Text(comment), lightRed};
}

void finish(VerdictCode code, std::string_view comment) {
  deliver(decide(code, comment));
}

void finishPartial(int number, std::string_view comment) {
  const bool named = number >= lowestPartialNumber && number <= highestPartialNumber &&
                     (number >= 0 || number + PCBase < 0);
  if (!named) deliver(failureWith(badCode));
  finish(static_cast<VerdictCode>(number + PCBase), comment);
}

}  // namespace intcheck
