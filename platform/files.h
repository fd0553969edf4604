// Files: test files opened read-only and read in blocks as unchanged bytes,
// and the result file, created anew and written with one shared status.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intcheck::platform {

// An open file as the platform knows it. Only the platform reads `value`.
struct FileHandle {
  std::intptr_t value = 0;
};

// Opens an existing file by its whole name for reading only, and measures it
// from the open descriptor: `size` is its length in bytes (as the system
// reports it for pipes and devices), or -1 when it cannot be measured, the
// file staying open. False when it cannot be opened for whatever reason, and
// when the name is a directory.
bool openForReading(const char* name, FileHandle& file, std::int64_t& size);

// Reads up to `capacity` bytes into `buffer`. Returns how many were read,
// 0 only at the physical end of the file, or -1 when the read failed.
// Interrupted reads are retried.
std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer,
                        std::size_t capacity);

// Closes a file opened by openForReading. A failure is not reported.
void closeFile(FileHandle file);

// A file created (or truncated) for writing, with one status shared by the
// create, every write and the close. After a failed create the writes and the
// close do nothing and the status stays failed.
class WrittenFile {
 public:
  // Creates the file by its whole name, replacing any file of that name.
  void create(const char* name);
  // Writes all of the bytes; a short write is continued.
  void write(const char* bytes, std::size_t count);
  // Closes the file; its status is final from here on.
  void close();
  // True when any step so far has failed.
  bool failed() const { return failed_; }

 private:
  std::intptr_t handle_ = -1;
  bool failed_ = false;
};

}  // namespace intcheck::platform
