// SPDX-License-Identifier: MIT
// POSIX environment: the variable as the process received it.

#include "platform/environment.h"

#include <cstdlib>

namespace intcheck::platform {

const char* environmentVariable(const char* name) { return std::getenv(name); }

}  // namespace intcheck::platform
