// SPDX-License-Identifier: MIT
// POSIX process: closed standard descriptors filled with a file that holds
// nothing and takes nothing, SIGPIPE and SIGXFSZ ignored, SIGINT as exit
// status 255 at once whatever mask was inherited, and the command line as
// argv hands it over.

#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/interrupt_state.h"

namespace intcheck::platform {

namespace {

int count = 0;
char** list = nullptr;

// Only async-signal-safe calls: one write to put the terminal's colour back
// when a report was cut short in a colour, then _exit.
extern "C" void endOnInterrupt(int) {
  if (posix::colourInForce != 0) {
    const ssize_t ignored = ::write(2, posix::defaultForeground,
                                    sizeof posix::defaultForeground - 1);
    static_cast<void>(ignored);
  }
  ::_exit(255);
}

// Gives the standard descriptor `descriptor`, when it is closed, a file that
// reads as empty and cannot be written: /dev/null opened read-only or, in a
// sandbox that has no /dev/null, the reading end of a pipe whose writing end
// is closed (reads give the end of file, writes fail). So a closed standard
// input reads as empty, a closed console or standard output stays as
// unwritable as it was, and no test or result file can take the number.
// Called for 0, 1 and 2 in order, so that the lowest free descriptor is this
// one; should a lower one have stayed closed (no descriptor left), the file
// is moved to this number all the same.
void fillIfClosed(int descriptor) {
  if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) return;
  int filled = ::open("/dev/null", O_RDONLY);
  if (filled < 0) {
    int ends[2];
    if (::pipe(ends) != 0) return;
    ::close(ends[1]);
    filled = ends[0];
  }
  // cppcheck-suppress resourceLeak ; kept open: it is the standard descriptor now
  if (filled == descriptor) return;
  ::dup2(filled, descriptor);
  ::close(filled);
}

void ignoreSignal(int signal) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(signal, &ignore, nullptr);
}

}  // namespace

void prepareProcess(int argumentTotal, char** argumentList) {
  // A closed standard descriptor would be handed to the next file opened: a
  // test file would then be read again as standard input (the Kattis output,
  // /dev/stdin) or through /dev/fd/N, and writes meant for the console or
  // standard output could land in a file.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) fillIfClosed(descriptor);

  // A console nobody reads and a judge's file-size limit make writes fail,
  // which the writers decide about; neither may kill the run.
  ignoreSignal(SIGPIPE);
  ignoreSignal(SIGXFSZ);

  struct sigaction interrupt = {};
  interrupt.sa_handler = endOnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  ::sigaction(SIGINT, &interrupt, nullptr);
  // A parent (a judge's daemon, say) may hand its blocked signals down.
  sigset_t interruptOnly;
  sigemptyset(&interruptOnly);
  sigaddset(&interruptOnly, SIGINT);
  ::sigprocmask(SIG_UNBLOCK, &interruptOnly, nullptr);

  count = argumentTotal > 1 ? argumentTotal - 1 : 0;
  list = argumentList;
}

int argumentCount() { return count; }

const char* argument(int index) {
  if (list == nullptr || index < 0 || index > count || list[index] == nullptr)
    return "";
  return list[index];
}

}  // namespace intcheck::platform
