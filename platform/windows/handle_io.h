// SPDX-License-Identifier: MIT
// Windows handle writes shared by the console's byte stream, the standard
// streams and the result file.
#pragma once

#include <cstddef>

namespace intcheck::platform::windows {

// Writes all `count` bytes to the handle (a HANDLE), continuing short writes
// and waiting while a pipe in no-wait mode takes nothing. False when a write
// fails, or when the handle is no handle at all.
bool writeWhole(void* handle, const char* bytes, std::size_t count);

}  // namespace intcheck::platform::windows
