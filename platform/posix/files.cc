// SPDX-License-Identifier: MIT
// POSIX files: test files opened read-only by their whole name and read with
// read(2), a non-blocking one waited for (poll) while it is empty; the
// process's own descriptors duplicated rather than reopened; the result file
// created write-only, mode 0666 less the umask.

#include "platform/files.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <initializer_list>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/posix/descriptor_io.h"

namespace intcheck::platform {
namespace {

int descriptorOf(FileHandle file) { return static_cast<int>(file.value); }

// Errors that say the system lacked something just now, not that the file
// cannot be read.
Opening openingAfter(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM ? Opening::Failed
                                                                : Opening::Refused;
}

// The descriptor a name denotes, as the system resolves "/dev/stdin",
// "/dev/fd/N" and "/proc/self/fd/N" (N decimal, no leading zero); -1 for any
// other name.
int ownDescriptorNamed(const char* name) {
  if (std::strcmp(name, "/dev/stdin") == 0) return 0;
  if (std::strcmp(name, "/dev/stdout") == 0) return 1;
  if (std::strcmp(name, "/dev/stderr") == 0) return 2;
  const char* digits = nullptr;
  for (const char* folder : {"/dev/fd/", "/proc/self/fd/"}) {
    const std::size_t length = std::strlen(folder);
    if (std::strncmp(name, folder, length) == 0) digits = name + length;
  }
  if (digits == nullptr || *digits == '\0') return -1;
  if (digits[0] == '0' && digits[1] != '\0') return -1;
  long value = 0;
  for (const char* at = digits; *at != '\0'; ++at) {
    if (*at < '0' || *at > '9') return -1;
    value = value * 10 + (*at - '0');
    if (value > INT_MAX) return -1;
  }
  return static_cast<int>(value);
}

// Takes an open descriptor as the file: one fstat both refuses a directory,
// which opens for reading here but is no file to check, and measures it.
Opening adopt(int descriptor, FileHandle& file, std::int64_t& size) {
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    size = -1;
  } else if (S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return Opening::Refused;
  } else {
    size = static_cast<std::int64_t>(status.st_size);
  }
  file.value = descriptor;
  return Opening::Opened;
}

// A duplicate of one of the process's descriptors, read exactly as it reads
// (its offset shared): reopening it by name would ask the file system anew,
// which refuses a pipe or socket made by another user.
Opening duplicate(int own, FileHandle& file, std::int64_t& size) {
  const int flags = ::fcntl(own, F_GETFL);
  if (flags == -1) return Opening::Refused;
  if ((flags & O_ACCMODE) == O_WRONLY) return Opening::Refused;
  const int descriptor = ::fcntl(own, F_DUPFD_CLOEXEC, 0);
  if (descriptor < 0) return openingAfter(errno);
  return adopt(descriptor, file, size);
}

}  // namespace

Opening openForReading(const char* name, FileHandle& file, std::int64_t& size) {
  const int own = ownDescriptorNamed(name);
  if (own >= 0) return duplicate(own, file, size);
  int descriptor;
  do {
    descriptor = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return openingAfter(errno);
  return adopt(descriptor, file, size);
}

Opening openStandardInput(FileHandle& file, std::int64_t& size) {
  return duplicate(0, file, size);
}

std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer,
                        std::size_t capacity) {
  const int descriptor = descriptorOf(file);
  for (;;) {
    const ssize_t got = ::read(descriptor, buffer, capacity);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    // A non-blocking descriptor with nothing in it yet (a judge's pipe whose
    // writer is late): waited for as a blocking read waits. An error or
    // hang-up shows in the next read's own result.
    if (!posix::awaitReady(descriptor, POLLIN)) return -1;
  }
}

void closeFile(FileHandle file) { ::close(descriptorOf(file)); }

namespace {

// Opens a result file for writing, emptied, never waiting: O_NONBLOCK makes a
// FIFO without a reader fail at once (ENXIO) instead of holding the run until
// the judge's time limit; writes that find a pipe full wait in writeWhole.
int openWritten(const char* name, Links links, int creating) {
  const int flags = O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | creating |
                    (links == Links::Refuse ? O_NOFOLLOW : 0);
  int descriptor;
  do {
    descriptor = ::open(name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

void WrittenFile::create(const char* name, Links links) {
  name_ = name;
  links_ = links;
  const int descriptor = openWritten(name, links, O_CREAT);
  handle_ = descriptor;
  if (descriptor < 0) failed_ = true;
}

void WrittenFile::append(const char* name, Links links) {
  name_ = name;
  links_ = links;
  const int flags = O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK |
                    (links == Links::Refuse ? O_NOFOLLOW : 0);
  int descriptor;
  do {
    descriptor = ::open(name, flags, 0666);
  } while (descriptor < 0 && errno == EINTR);
  handle_ = descriptor;
  if (descriptor < 0) {
    failed_ = true;
    return;
  }
  struct stat status {};
  if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) keptLength_ = status.st_size;
}

void WrittenFile::write(const char* bytes, std::size_t count) {
  if (handle_ < 0 || failed_) return;
  if (posix::writeWhole(static_cast<int>(handle_), bytes, count)) return;
  failed_ = true;
  // What did go in is a report cut short (a file-size limit, a full disk):
  // emptied, it cannot pass for a verdict. Not every file can be truncated.
  static_cast<void>(::ftruncate(static_cast<int>(handle_), keptLength_));
}

void WrittenFile::close() {
  if (handle_ < 0) return;
  const bool closed = ::close(static_cast<int>(handle_)) == 0;
  handle_ = -1;
  if (closed) return;
  failed_ = true;
  // The report may stand in the file all the same: opened again with
  // O_TRUNC, it is emptied, so that it cannot pass for a verdict; an
  // appended file is cut back to what it held.
  if (keptLength_ > 0) {
    static_cast<void>(::truncate(name_, keptLength_));
    return;
  }
  const int again = openWritten(name_, links_, 0);
  if (again >= 0) ::close(again);
}

}  // namespace intcheck::platform
