// SPDX-License-Identifier: MIT
// How the Windows file layer takes the system's answers: which failed opens
// are facts about the file and which are a lack of resources, which read
// results are the end of the data, and when a denied result file is tried
// again. Pure decisions, apart from the calls.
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
// `error` from GetLastError) after `got` bytes: `got` for a success, and
// for the first part of a longer message that a pipe read in message mode
// delivers with ERROR_MORE_DATA; 0 for the end of the data (no bytes, or the
// errors of a pipe whose writer has gone and of a read at the end of a
// file); -1 for any other failure, ERROR_MORE_DATA with no bytes included.
std::ptrdiff_t readOutcome(bool succeeded, std::uint32_t got, std::uint32_t error);

// The attributes to create the result file with once more after
// CreateFileW with CREATE_ALWAYS and FILE_ATTRIBUTE_NORMAL failed with
// `error`, the name's file having `attributes` (from GetFileAttributesW,
// INVALID_FILE_ATTRIBUTES when there is none): the file's hidden and system
// attributes, which the system wants repeated before it replaces such a
// file. 0, no second try, for any error but a denied access, and for a
// read-only file, a directory or no file at all, which stay refused.
std::uint32_t replacingAttributes(std::uint32_t error, std::uint32_t attributes);

}  // namespace intcheck::platform::windows
