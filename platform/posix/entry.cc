// SPDX-License-Identifier: MIT
// POSIX entry: main() prepares the process from argv, then runs the program.

#include "platform/entry.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  intcheck::platform::prepareProcess(argc, argv);
  intcheck::platform::runProgram();
}
