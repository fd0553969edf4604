// POSIX files: test files opened read-only by their whole name and read with
// read(2); the result file created write-only, mode 0666 less the umask.

#include "platform/files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace intcheck::platform {
namespace {

int descriptorOf(FileHandle file) { return static_cast<int>(file.value); }

}  // namespace

bool openForReading(const char* name, FileHandle& file, std::int64_t& size) {
  int descriptor;
  do {
    descriptor = ::open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  // One fstat both refuses a directory, which opens for reading here but is
  // no file to check, and measures the file.
  struct stat status;
  if (::fstat(descriptor, &status) != 0) {
    size = -1;
  } else if (S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    return false;
  } else {
    size = static_cast<std::int64_t>(status.st_size);
  }
  file.value = descriptor;
  return true;
}

std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer,
                        std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(descriptorOf(file), buffer, capacity);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void closeFile(FileHandle file) { ::close(descriptorOf(file)); }

void WrittenFile::create(const char* name) {
  int descriptor;
  do {
    descriptor = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY,
                        0666);
  } while (descriptor < 0 && errno == EINTR);
  handle_ = descriptor;
  if (descriptor < 0) failed_ = true;
}

void WrittenFile::write(const char* bytes, std::size_t count) {
  if (handle_ < 0 || failed_) return;
  while (count > 0) {
    const ssize_t written = ::write(static_cast<int>(handle_), bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

void WrittenFile::close() {
  if (handle_ < 0) return;
  if (::close(static_cast<int>(handle_)) != 0) failed_ = true;
  handle_ = -1;
}

}  // namespace intcheck::platform
