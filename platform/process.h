// SPDX-License-Identifier: MIT
// The process: its preparation, its command line and its end.
#pragma once

namespace intcheck::platform {

// Runs before anything else: keeps the standard descriptors from being taken
// by test or result files, makes console writes unable to end the process,
// and makes a user interrupt end it with status 255. Records the command line.
void prepareProcess(int argumentTotal, char** argumentList);

// The number of arguments after the program's own name; 0 when there is none.
int argumentCount();

// Argument `index`: 0 is the program's name as the caller gave it (empty when
// it gave none), 1 to argumentCount() the arguments, whole and unsplit.
// Any other index gives an empty text. The text lives as long as the process.
const char* argument(int index);

// Ends the process at once with the low 8 bits of `status`. Nothing else is
// done on the way out: files still open are left to the system.
[[noreturn]] void endProcess(int status);

}  // namespace intcheck::platform
