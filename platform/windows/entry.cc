// SPDX-License-Identifier: MIT
// Windows entry: wmain (linked with -municode) prepares the process from the
// wide arguments, then runs the program.

#include "platform/entry.h"
#include "platform/windows/process_start.h"

int wmain(int argc, wchar_t** argv) {
  intcheck::platform::windows::prepareProcessWide(argc, argv);
  intcheck::platform::runProgram();
}
