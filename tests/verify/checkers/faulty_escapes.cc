// SPDX-License-Identifier: MIT
// faulty_escapes: a sound token comparator that, on every run, leaves a
// process behind out of its reach: a grandchild in a session of its own
// (so outside the checker's process group), its standard streams on
// /dev/null, asleep until it is killed. Before the verdict the grandchild
// has left the mark escaped-<its process id> (see leaveMark), so that a test
// can look for it once the run is over.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  int ready[2];
  if (::pipe(ready) != 0) fail("cannot make a pipe");
  const pid_t child = ::fork();
  if (child < 0) fail("cannot fork");
  if (child == 0) {
    ::close(ready[0]);
    ::setsid();
    if (::fork() != 0) ::_exit(0);
    const int null = ::open("/dev/null", O_RDWR);
    for (int descriptor = 0; descriptor <= 2; ++descriptor) ::dup2(null, descriptor);
    leaveMark(test, "escaped-", ::getpid());
    ::close(ready[1]);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  while (::read(ready[0], &byte, 1) > 0) {
  }
  ::waitpid(child, nullptr, 0);
  compareTokens(test);
}
