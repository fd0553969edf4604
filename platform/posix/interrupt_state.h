// SPDX-License-Identifier: MIT
// POSIX console state that the interrupt handler reads: whether a colour
// other than the terminal's own foreground is in force on standard error.
#pragma once

#include <csignal>

namespace intcheck::platform::posix {

// Set before a colour sequence is written, cleared once the default
// foreground is back; read only by the SIGINT handler.
extern volatile std::sig_atomic_t colourInForce;

// The sequence that puts the terminal's own foreground back (index 7).
inline constexpr char defaultForeground[] = "\x1b[39m";

}  // namespace intcheck::platform::posix
