// SPDX-License-Identifier: MIT
// What every interactor built on the framework runs once the platform's
// entry has prepared the process: the command line accepted, the test files
// opened and the exchange with the program begun before the rule runs. The
// console is left as it is: an interactor's standard output may be the
// program's input.

#include "framework/interactor.h"
#include "framework/run/escaped_exception.h"
#include "framework/texts/language.h"
#include "framework/verdict/protocol.h"
#include "platform/entry.h"

namespace intcheck {
namespace {

// How an exception that leaves the rule is reported (escaped_exception.h).
constexpr Phrase endedWithWhat = {"Интерактор прерван исключением: {1}"_cp866,
                                  "The interactor was ended by an exception: {1}"_cp866};
constexpr Phrase endedWithoutWhat = {"Интерактор прерван исключением"_cp866,
                                     "The interactor was ended by an exception"_cp866};

}  // namespace

// An interactor's accepted verdict waits for nothing more of the program's
// output: a rule that wants its end reads it (the end-of-file reader).
bool outputHasOnlyBlanksLeft() { return true; }

}  // namespace intcheck

namespace intcheck::platform {

void runProgram() {
  failOnEscapedExceptions(endedWithWhat, endedWithoutWhat);
  startUp();
  interactorRule();
  finish(Fail, say({"Интерактор не вынес вердикта"_cp866,
                    "The interactor gave no verdict"_cp866}));
}

}  // namespace intcheck::platform
