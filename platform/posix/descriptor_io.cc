// SPDX-License-Identifier: MIT
// POSIX whole writes: write(2) continued after short writes and EINTR, and
// poll(2) while EAGAIN says a non-blocking descriptor is full (or, for reads,
// empty).

#include "platform/posix/descriptor_io.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace intcheck::platform::posix {

bool awaitReady(int descriptor, short events) {
  pollfd ready{descriptor, events, 0};
  while (::poll(&ready, 1, -1) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool writeWhole(int descriptor, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(descriptor, bytes, count);
    if (written > 0) {
      bytes += written;
      count -= static_cast<std::size_t>(written);
      continue;
    }
    if (written == 0) return false;  // no progress: never loop on it
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
    // Full for now: wait until the reader makes room. An error or hang-up
    // shows in the next write's own failure.
    if (!awaitReady(descriptor, POLLOUT)) return false;
  }
  return true;
}

}  // namespace intcheck::platform::posix
