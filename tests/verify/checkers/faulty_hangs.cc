// SPDX-License-Identifier: MIT
// faulty_hangs: a token comparator that, on meeting a byte from 128 to 255
// in the output, waits for the rest of a character that never comes: it
// sleeps until it is killed. Before it sleeps it leaves the mark hung-<its
// process id> (see leaveMark), so that a test can look for it afterwards.

#include <unistd.h>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  for (const char c : test.output) {
    if (static_cast<unsigned char>(c) < 128) continue;
    leaveMark(test, "hung-", ::getpid());
    for (;;) ::pause();
  }
  compareTokens(test);
}
