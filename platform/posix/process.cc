// POSIX process: standard descriptors kept open, SIGPIPE ignored, SIGINT as
// exit status 255 at once, and the command line as argv hands it over.

#include "platform/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace intcheck::platform {
namespace {

int count = 0;
char** list = nullptr;

extern "C" void endOnInterrupt(int) { ::_exit(255); }

}  // namespace

void prepareProcess(int argumentTotal, char** argumentList) {
  // A closed standard descriptor would be handed to the next file opened, so
  // that console writes could land in a test or result file.
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
      ::open("/dev/null", O_RDWR);
  }

  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ::sigaction(SIGPIPE, &ignore, nullptr);

  struct sigaction interrupt = {};
  interrupt.sa_handler = endOnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  ::sigaction(SIGINT, &interrupt, nullptr);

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
