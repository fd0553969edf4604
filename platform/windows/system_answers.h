// How the Windows file layer takes the system's answers: which failed opens
// are facts about the file and which are a lack of resources, and which
// read results are the end of the data. Pure decisions, apart from the calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/files.h"

namespace intcheck::platform::windows {

// The opening a failed CreateFileW or DuplicateHandle stands for, by its
// error code: Failed only when the system lacked handles or memory just now;
// a missing file or folder, a denied access, a directory, a bad name or any
// other error is Refused.
Opening openingAfter(std::uint32_t error);

// What readFile returns for one ReadFile call that `succeeded` (or not, with
// `error` from GetLastError) after `got` bytes: `got` for a success, 0 for
// the end of the data (no bytes, or the errors of a pipe whose writer has
// gone and of a read at the end of a file), -1 for any other failure.
std::ptrdiff_t readOutcome(bool succeeded, std::uint32_t got, std::uint32_t error);

}  // namespace intcheck::platform::windows
