// SPDX-License-Identifier: MIT
// POSIX process end: _exit with the low 8 bits, no atexit work, no flushing
// (every console write is already out). Kept alone so that a build that runs
// whole checks in one process can link its own end instead.

#include <unistd.h>

#include "platform/process.h"

namespace intcheck::platform {

void endProcess(int status) { ::_exit(status & 0xFF); }

}  // namespace intcheck::platform
