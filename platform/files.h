// SPDX-License-Identifier: MIT
// Files: test files opened read-only and read in blocks as unchanged bytes,
// and the result file, created anew and written with one shared status.
#pragma once

#include <cstddef>
#include <cstdint>

namespace intcheck::platform {

// The longest file name, in UTF-8 bytes, that any platform takes: Windows
// names have up to 32767 UTF-16 units, each three bytes at most here (a POSIX
// system takes PATH_MAX, 4096, at most). A caller that joins names keeps room
// for this many; a longer name is refused by the system's open.
inline constexpr std::size_t longestFileName = std::size_t{3} * 32767;

// An open file as the platform knows it. Only the platform reads `value`.
struct FileHandle {
  std::intptr_t value = 0;
};

// How an attempt to open a test file ended.
enum class Opening : std::uint8_t {
  Opened,   // open for reading
  Refused,  // no file to read by that name: absent, not allowed, a directory
  Failed,   // the system could not open it just now (no descriptor or memory
            // left): a failure of the checker's run, not a fact about the file
};

// Opens an existing file by its whole name for reading only, and measures it
// from the open descriptor: `size` is its length in bytes (as the system
// reports it for pipes and devices), or -1 when it cannot be measured, the
// file staying open. A name that denotes one of the process's own
// descriptors (/dev/stdin, /dev/fd/N, /proc/self/fd/N) opens a duplicate of
// that descriptor instead of the name, so that it reads exactly what the
// descriptor reads.
Opening openForReading(const char* name, FileHandle& file, std::int64_t& size);

// Opens a duplicate of the process's standard input for reading, measured as
// openForReading measures. Refused when standard input is closed or cannot be
// read (a directory, say).
Opening openStandardInput(FileHandle& file, std::int64_t& size);

// Reads up to `capacity` bytes into `buffer`. Returns how many were read,
// 0 only at the physical end of the file, or -1 when the read failed.
// Interrupted reads are retried.
std::ptrdiff_t readFile(FileHandle file, unsigned char* buffer,
                        std::size_t capacity);

// Closes a file opened by openForReading. A failure is not reported.
void closeFile(FileHandle file);

// What create does when the name's last part is a symbolic link.
enum class Links : std::uint8_t {
  Follow,  // the file the link points to is created or replaced
  Refuse,  // the create fails: for files of a fixed name in a judge's folder
};

// A file created (or truncated) for writing, with one status shared by the
// create, every write and the close. After a failed create the writes and the
// close do nothing and the status stays failed.
class WrittenFile {
 public:
  // Creates the file by its whole name, replacing any file of that name. It
  // never waits to be opened: a FIFO that nobody reads is a failed create.
  void create(const char* name, Links links);
  // Opens the file by its whole name for writing after what it holds,
  // creating it empty when there is none; it never waits, as create. A write
  // or close that fails then cuts the file back to the length it had here,
  // so that what it held stays and nothing of this writer's does.
  void append(const char* name, Links links);
  // Writes all of the bytes; a short write is continued. A write that fails
  // part way leaves the file empty (as append found it), so that no partial
  // content can be read.
  void write(const char* bytes, std::size_t count);
  // Closes the file; its status is final from here on. A close that fails
  // (a network file system's late write error) leaves the file emptied (as
  // append found it) where it can still be, like a failed write.
  void close();
  // True when any step so far has failed.
  bool failed() const { return failed_; }

 private:
  std::intptr_t handle_ = -1;
  bool failed_ = false;
  const char* name_ = nullptr;  // as create was given it, for emptying after close
  Links links_ = Links::Follow;
  std::int64_t keptLength_ = 0;  // what a failure leaves: 0, or append's length
};

}  // namespace intcheck::platform
