// SPDX-License-Identifier: MIT
// Pipes to and from a program that the process talks with (an interactive
// run): opened by name or taken from the standard streams, written without
// ever blocking, and waited on in both directions at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace intcheck::platform {

// Makes a write to a pipe whose reading end has closed fail, rather than end
// the process with a signal. For the rest of the process.
void ignoreBrokenPipes();

// The process's standard input and standard output as handles, neither
// duplicated nor reopened. Closing them closes the standard streams.
FileHandle standardInputHandle();
FileHandle standardOutputHandle();

// Opens a named pipe (or any file) for reading, or for writing, waiting
// until the other side opens it as well; false when it cannot be opened.
bool openPipeForReading(const char* name, FileHandle& pipe);
bool openPipeForWriting(const char* name, FileHandle& pipe);

// Asks the system to give the pipe room for `bytes` (Linux allows 1 MiB to
// any user); nothing happens where it cannot.
void enlargePipe(FileHandle pipe, std::size_t bytes);

// Makes writes to the pipe take only what fits at once. False when the
// handle cannot be set so.
bool makeWritesNonBlocking(FileHandle pipe);

// What writeAvailable returns when nothing could be written because the
// reading end has closed, and when the write failed otherwise.
inline constexpr std::ptrdiff_t pipeClosed = -1;
inline constexpr std::ptrdiff_t pipeFailed = -2;

// Writes as many of the bytes as fit in the pipe now, never waiting for room
// (on a pipe made so by makeWritesNonBlocking): their count, 0 when the pipe
// is full; pipeClosed or pipeFailed. Interrupted writes are retried.
std::ptrdiff_t writeAvailable(FileHandle pipe, const char* bytes, std::size_t count);

// What waitForPipes found: bytes (or the end) to read, room to write.
struct PipeReadiness {
  bool readable = false;
  bool writable = false;
};

// Waits, without spinning, until `reading` has bytes or its end to read
// (when `watchReading` is true) or `writing` has room or has closed. A
// failure of the wait is reported as both ready, so that the caller's next
// read or write meets the error itself.
PipeReadiness waitForPipes(FileHandle reading, bool watchReading, FileHandle writing);

// Seconds on a clock that only moves forward, from some fixed point.
double steadySeconds();

}  // namespace intcheck::platform
