// SPDX-License-Identifier: MIT
// POSIX pipes: SIGPIPE ignored, O_NONBLOCK writes, poll(2) on both ends,
// F_SETPIPE_SZ where Linux has it.

#include "platform/pipes.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace intcheck::platform {
namespace {

int descriptorOf(FileHandle file) { return static_cast<int>(file.value); }

bool openPipe(const char* name, int flags, FileHandle& pipe) {
  int descriptor = -1;
  do {
    // Without O_NONBLOCK, opening a FIFO waits here until its other end is opened too; a signal
    // during that wait gives EINTR and the open is repeated.
    descriptor = ::open(name, flags | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  pipe.value = descriptor;
  return true;
}

}  // namespace

// Must run before the first write to a pipe whose reader may be gone: only then does that write
// return EPIPE, which writeAvailable turns into pipeClosed, instead of ending the process.
void ignoreBrokenPipes() {
  struct sigaction action = {};
  action.sa_handler = SIG_IGN;
  sigemptyset(&action.sa_mask);
  ::sigaction(SIGPIPE, &action, nullptr);
}

FileHandle standardInputHandle() { return FileHandle{0}; }
FileHandle standardOutputHandle() { return FileHandle{1}; }

bool openPipeForReading(const char* name, FileHandle& pipe) {
  return openPipe(name, O_RDONLY, pipe);
}

bool openPipeForWriting(const char* name, FileHandle& pipe) {
  return openPipe(name, O_WRONLY, pipe);
}

void enlargePipe(FileHandle pipe, std::size_t bytes) {
#ifdef F_SETPIPE_SZ
  ::fcntl(descriptorOf(pipe), F_SETPIPE_SZ, static_cast<int>(bytes));
#else
  static_cast<void>(pipe);
  static_cast<void>(bytes);
#endif
}

bool makeWritesNonBlocking(FileHandle pipe) {
  const int descriptor = descriptorOf(pipe);
  // The flags are read first because F_SETFL replaces the whole set; the mode also holds for
  // duplicates of this descriptor.
  const int flags = ::fcntl(descriptor, F_GETFL);
  return flags >= 0 && ::fcntl(descriptor, F_SETFL, flags | O_NONBLOCK) == 0;
}

// May take fewer than `count` bytes, so the caller keeps the rest; 0 for a non-empty write means
// the pipe is full, and waitForPipes can wait for room.
std::ptrdiff_t writeAvailable(FileHandle pipe, const char* bytes, std::size_t count) {
  for (;;) {
    const ssize_t written = ::write(descriptorOf(pipe), bytes, count);
    if (written >= 0) return written;
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    return errno == EPIPE ? pipeClosed : pipeFailed;
  }
}

PipeReadiness waitForPipes(FileHandle reading, bool watchReading, FileHandle writing) {
  struct pollfd watched[2] = {};
  watched[0].fd = descriptorOf(writing);
  watched[0].events = POLLOUT;
  // poll skips a negative descriptor and leaves its revents 0, so an unwatched end is not reported
  // readable.
  watched[1].fd = watchReading ? descriptorOf(reading) : -1;
  watched[1].events = POLLIN;
  for (;;) {
    const int ready = ::poll(watched, 2, -1);
    if (ready > 0) break;
    if (ready < 0 && errno != EINTR) return {true, true};
  }
  PipeReadiness found;
  // POLLERR and POLLHUP arrive unasked and count as ready, so a closed end ends the wait.
  found.writable = watched[0].revents != 0;
  found.readable = watched[1].revents != 0;
  return found;
}

// Only differences between two calls mean anything; 2 s and 500000000 ns give 2.5.
double steadySeconds() {
  struct timespec now = {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace intcheck::platform
