// SPDX-License-Identifier: MIT
// POSIX descriptor reads and writes shared by the console, the standard
// streams, the test files and the result file: whole writes that wait out a
// full non-blocking descriptor, and the wait for a non-blocking one that is
// empty or full just now.
#pragma once

#include <cstddef>

namespace intcheck::platform::posix {

// Waits (poll) until `descriptor` is ready for `events` (POLLIN, POLLOUT), or
// has an error or hang-up that its next read or write will tell; interrupted
// waits are retried. False only when the wait itself fails.
bool awaitReady(int descriptor, short events);

// Writes all `count` bytes to `descriptor`, continuing short writes, retrying
// interrupted ones and waiting (poll) while a non-blocking descriptor is
// full. False when a write fails, or takes no byte of a non-empty rest.
bool writeWhole(int descriptor, const char* bytes, std::size_t count);

}  // namespace intcheck::platform::posix
