// SPDX-License-Identifier: MIT
// What the Ctrl-C handler needs of the Windows console: the attributes the
// console had when the checker found it, put back when a colour of the
// checker's own is in force.
#pragma once

namespace intcheck::platform::windows {

// Puts the console's start-up attributes back when a colour of the checker's
// is in force, and from then on keeps any colour from being set: the next
// setConsoleColour waits for the process's end. Called by the Ctrl-C handler
// just before it ends the process; a call while no console was prepared does
// nothing.
void restoreConsoleForEnd();

}  // namespace intcheck::platform::windows
