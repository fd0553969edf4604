// SPDX-License-Identifier: MIT
// Windows file results: error codes of opens and reads as the file layer's
// answers, and the second try at a result file that the first one denied.

#include "platform/windows/system_answers.h"

#include <windows.h>

namespace intcheck::platform::windows {

Opening openingAfter(std::uint32_t error) {
  switch (error) {
    case ERROR_TOO_MANY_OPEN_FILES:
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return Opening::Failed;
    default:
      return Opening::Refused;
  }
}

std::ptrdiff_t readOutcome(bool succeeded, std::uint32_t got, std::uint32_t error) {
  if (succeeded) return static_cast<std::ptrdiff_t>(got);
  // A message longer than the read: its first bytes came, the rest waits
  // for the next read.
  if (error == ERROR_MORE_DATA) return got > 0 ? static_cast<std::ptrdiff_t>(got) : -1;
  // A pipe whose writer has closed its end reports ERROR_BROKEN_PIPE where a
  // file reports its end by a read of no bytes; both are the end of the data.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -1;
}

std::uint32_t replacingAttributes(std::uint32_t error, std::uint32_t attributes) {
  constexpr std::uint32_t kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
  constexpr std::uint32_t refused = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY;
  if (error != ERROR_ACCESS_DENIED || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & refused) != 0)
    return 0;
  return attributes & kept;
}

}  // namespace intcheck::platform::windows
