// SPDX-License-Identifier: MIT
// One whole run of intcheck-verify: the checker found, the test files
// copied, every probe made, run and judged in turn, the list or the JSON
// document written, the private folder removed.
#pragma once

#include "verify/command_line.h"

namespace intcheck::verify {

// Runs every probe on the checker the settings name and writes what was
// found to standard output (a progress line on standard error while it
// works, when that is a terminal). Returns the exit status: 0 when nothing
// FAILs, 1 when something does (or, with --strict, WARNs), 2 when the tool
// could not do its work (no such checker, a test file it cannot read, a
// checker it cannot start, a probe it cannot write) or was stopped by a
// signal, with the reason on standard error. Expects
// platform::prepareForChildren to have been called.
int runSession(const Settings& settings);

}  // namespace intcheck::verify
