// SPDX-License-Identifier: MIT
// The program's entry belongs to the platform (main on POSIX, the wide entry
// on Windows): it prepares the process from the arguments as the system hands
// them over, then runs the program above the platform.
#pragma once

namespace intcheck::platform {

// Defined by the program above the platform and called once by the entry,
// after prepareProcess; never returns.
[[noreturn]] void runProgram();

}  // namespace intcheck::platform
