// SPDX-License-Identifier: MIT
// Windows whole writes: WriteFile continued after short writes.

#include "platform/windows/handle_io.h"

#include <windows.h>

#include <algorithm>

namespace intcheck::platform::windows {

bool writeWhole(void* handle, const char* bytes, std::size_t count) {
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
  while (count > 0) {
    const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle, bytes, asked, &written, nullptr)) return false;
    if (written == 0) {
      // Only a pipe in no-wait mode succeeds without taking a byte: it is
      // full for now, and its reader makes room.
      ::Sleep(1);
      continue;
    }
    bytes += written;
    count -= written;
  }
  return true;
}

}  // namespace intcheck::platform::windows
