// SPDX-License-Identifier: MIT
// What every checker built on the framework runs once the platform's entry
// has prepared the process: the command line accepted and the streams opened
// before the rule runs.

#include <cstdlib>
#include <exception>

#include "framework/framework.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "platform/console.h"
#include "platform/entry.h"

namespace intcheck {
namespace {

// An exception that leaves the rule (a throwing library call, an allocation
// that failed) reaches std::terminate, whose default aborts the process with
// no report: a core file where the judge expects a verdict. Here it ends the
// run as the checker failure that it is, naming what() where there is one.
// Installed as the terminate handler rather than caught around the rule, so
// that it also covers exceptions that leave a noexcept function or a
// destructor, and leaves alone a build that ends its runs by throwing.
[[noreturn]] void failOnEscapedException() {
  static bool reported = false;
  if (reported) std::abort();  // a throw while the failure was being reported
  reported = true;
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
      finish(Fail, sayWith({"Проверяющая программа прервана исключением: {1}"_cp866,
                            "The checker was ended by an exception: {1}"_cp866},
                           spelledName(exception.what())));
    } catch (...) {
    }
  }
  finish(Fail, say({"Проверяющая программа прервана исключением"_cp866,
                    "The checker was ended by an exception"_cp866}));
}

}  // namespace
}  // namespace intcheck

namespace intcheck::platform {

void runProgram() {
  std::set_terminate(failOnEscapedException);
  prepareConsole();
  startUp();
  checkerRule();
  finish(Fail, say({"Проверяющая программа не вынесла вердикта"_cp866,
                    "The checker gave no verdict"_cp866}));
}

}  // namespace intcheck::platform
