// SPDX-License-Identifier: MIT
// What every checker built on the framework runs once the platform's entry
// has prepared the process: the command line accepted and the streams opened
// before the rule runs.

#include "framework/framework.h"
#include "framework/run/escaped_exception.h"
#include "framework/texts/language.h"
#include "platform/console.h"
#include "platform/entry.h"

namespace intcheck {
namespace {

// How an exception that leaves the rule is reported (escaped_exception.h).
constexpr Phrase endedWithWhat = {"Проверяющая программа прервана исключением: {1}"_cp866,
                                  "The checker was ended by an exception: {1}"_cp866};
constexpr Phrase endedWithoutWhat = {"Проверяющая программа прервана исключением"_cp866,
                                     "The checker was ended by an exception"_cp866};

}  // namespace
}  // namespace intcheck

namespace intcheck::platform {

void runProgram() {
  failOnEscapedExceptions(endedWithWhat, endedWithoutWhat);
  prepareConsole();
  startUp();
  checkerRule();
  finish(Fail, say({"Проверяющая программа не вынесла вердикта"_cp866,
                    "The checker gave no verdict"_cp866}));
}

}  // namespace intcheck::platform
