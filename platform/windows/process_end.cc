// SPDX-License-Identifier: MIT
// Windows process end: ExitProcess with the low 8 bits. Kept alone so that a
// build that runs whole checks in one process can link its own end instead.

#include <windows.h>

#include "platform/process.h"

namespace intcheck::platform {

void endProcess(int status) { ::ExitProcess(static_cast<UINT>(status & 0xFF)); }

}  // namespace intcheck::platform
