// SPDX-License-Identifier: MIT
// An exception that leaves the rule (a throwing library call, an allocation
// that failed) reaches std::terminate, whose default aborts the process with
// no report: a core file where the judge expects a verdict. Every kind of
// program ends such a run as its own failure instead.
#pragma once

#include "framework/texts/language.h"

namespace intcheck {

// Installs the terminate handler that ends the run as a failure: `withWhat`
// (whose {1} is the exception's what(), spelled as a name) for a standard
// exception, `withoutWhat` for any other or none. Installed as the
// terminate handler rather than caught around the rule, so that it also
// covers exceptions that leave a noexcept function or a destructor, and
// leaves alone a build that ends its runs by throwing. A throw while the
// failure is reported aborts. The phrases must live as long as the process.
void failOnEscapedExceptions(const Phrase& withWhat, const Phrase& withoutWhat);

}  // namespace intcheck
