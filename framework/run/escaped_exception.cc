// SPDX-License-Identifier: MIT
#include "framework/run/escaped_exception.h"

#include <cstdlib>
#include <exception>

#include "framework/texts/file_name.h"
#include "framework/verdict/verdict.h"

namespace intcheck {
namespace {

// Both phrases stay null until failOnEscapedExceptions sets them, which it does before installing
// the handler, since the handler dereferences them unchecked.
const Phrase* failureWithWhat = nullptr;
const Phrase* failureWithoutWhat = nullptr;

[[noreturn]] void failOnEscapedException() {
  static bool reported = false;
  if (reported) std::abort();  // a throw while the failure was being reported
  reported = true;
  // Null when terminate was reached with no exception in flight. Rethrowing gives access to
  // what(); a type outside std::exception falls through to the last finish.
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::exception& exception) {
      finish(Fail, sayWith(*failureWithWhat, spelledName(exception.what())));
    } catch (...) {
    }
  }
  finish(Fail, say(*failureWithoutWhat));
}

}  // namespace

void failOnEscapedExceptions(const Phrase& withWhat, const Phrase& withoutWhat) {
  failureWithWhat = &withWhat;
  failureWithoutWhat = &withoutWhat;
  std::set_terminate(failOnEscapedException);
}

}  // namespace intcheck
