// SPDX-License-Identifier: MIT
// Windows standard streams: the standard output and error handles, written
// whole with WriteFile.

#include "platform/standard_streams.h"

#include <windows.h>

#include "platform/windows/handle_io.h"

namespace intcheck::platform {

bool writeStandard(StandardStream stream, const char* bytes, std::size_t count) {
  const DWORD which = stream == StandardStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  return windows::writeWhole(::GetStdHandle(which), bytes, count);
}

}  // namespace intcheck::platform
