// POSIX descriptor writes shared by the console, the standard streams and the
// result file: whole writes that wait out a full non-blocking descriptor.
#pragma once

#include <cstddef>

namespace intcheck::platform::posix {

// Writes all `count` bytes to `descriptor`, continuing short writes, retrying
// interrupted ones and waiting (poll) while a non-blocking descriptor is
// full. False when a write fails, or takes no byte of a non-empty rest.
bool writeWhole(int descriptor, const char* bytes, std::size_t count);

}  // namespace intcheck::platform::posix
