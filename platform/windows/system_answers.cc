// Windows file results: error codes of opens and reads as the file layer's
// answers.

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
  // A pipe whose writer has closed its end reports ERROR_BROKEN_PIPE where a
  // file reports its end by a read of no bytes; both are the end of the data.
  if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return 0;
  return -1;
}

}  // namespace intcheck::platform::windows
