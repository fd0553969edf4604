// SPDX-License-Identifier: MIT
// The process's environment, for the options a judge sets there.
#pragma once

namespace intcheck::platform {

// The value of the environment variable `name` as UTF-8 bytes, or null when
// it is not set (an empty value is ""). The text lives as long as the
// process and is not changed by the program.
const char* environmentVariable(const char* name);

}  // namespace intcheck::platform
