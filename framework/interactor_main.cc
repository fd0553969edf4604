// SPDX-License-Identifier: MIT
// What every interactor built on the framework runs once the platform's
// entry has prepared the process: the command line accepted, the test files
// opened and the exchange with the program begun before the rule runs. The
// console is left as it is: an interactor's standard output may be the
// program's input.

#include <cstdlib>
#include <exception>

#include "framework/interactor.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/verdict/protocol.h"
#include "platform/entry.h"

namespace intcheck {
namespace {

// As for checkers (see main.cc): an exception that leaves the rule ends the
// run as the interactor's failure, naming what() where there is one.
[[noreturn]] void failOnEscapedException() {
  static bool reported = false;
  if (reported) std::abort();
  reported = true;
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
      finish(Fail, sayWith({"Интерактор прерван исключением: {1}"_cp866,
                            "The interactor was ended by an exception: {1}"_cp866},
                           spelledName(exception.what())));
    } catch (...) {
    }
  }
  finish(Fail, say({"Интерактор прерван исключением"_cp866,
                    "The interactor was ended by an exception"_cp866}));
}

}  // namespace

// An interactor's accepted verdict waits for nothing more of the program's
// output: a rule that wants its end reads it (the end-of-file reader).
bool outputHasOnlyBlanksLeft() { return true; }

}  // namespace intcheck

namespace intcheck::platform {

void runProgram() {
  std::set_terminate(failOnEscapedException);
  startUp();
  interactorRule();
  finish(Fail, say({"Интерактор не вынес вердикта"_cp866,
                    "The interactor gave no verdict"_cp866}));
}

}  // namespace intcheck::platform
