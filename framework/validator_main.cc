// SPDX-License-Identifier: MIT
// What every validator built on the framework runs once the platform's entry
// has prepared the process: the words taken and the input opened before the
// rule runs; a rule that returns has found the input valid, and the verdict
// then needs the whole input read (see run/validation.h).

#include "framework/run/escaped_exception.h"
#include "framework/texts/language.h"
#include "framework/validator.h"
#include "framework/verdict/protocol.h"
#include "platform/console.h"
#include "platform/entry.h"

namespace intcheck {
namespace {

// How an exception that leaves the rule is reported (escaped_exception.h):
// the validator's failure, never a verdict on the input.
constexpr Phrase endedWithWhat = {"Проверка входных данных прервана исключением: {1}"_cp866,
                                  "The validator was ended by an exception: {1}"_cp866};
constexpr Phrase endedWithoutWhat = {"Проверка входных данных прервана исключением"_cp866,
                                     "The validator was ended by an exception"_cp866};

}  // namespace

// A validator has no contestant's output: nothing is ever left of it.
bool outputHasOnlyBlanksLeft() { return true; }

}  // namespace intcheck

namespace intcheck::platform {

void runProgram() {
  failOnEscapedExceptions(endedWithWhat, endedWithoutWhat);
  prepareConsole();
  startUp();
  validatorRule();
  finish(Ok, "");
}

}  // namespace intcheck::platform
