// POSIX process: standard descriptors kept open, SIGPIPE and SIGXFSZ ignored,
// SIGINT as exit status 255 at once whatever mask was inherited, and the
// command line as argv hands it over.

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

void ignoreSignal(int signal) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(signal, &ignore, nullptr);
}

}  // namespace

void prepareProcess(int argumentTotal, char** argumentList) {
  // A closed standard descriptor would be handed to the next file opened, so
  // that console writes could land in a test or result file.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
      ::open("/dev/null", O_RDWR);
  }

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
