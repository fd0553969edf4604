// SPDX-License-Identifier: MIT
// The console: where the checker shows its reports, as code page 866 text
// in the colours of the 16-colour text palette, and where its tone sounds.
#pragma once

#include <cstddef>

namespace intcheck::platform {

// Decides, before any report, how the console is reached and whether it
// takes colours. A later call decides again from the console and the
// environment as they are then.
void prepareConsole();

// Sets the foreground colour for text written afterwards to a palette index
// (7 light gray, 10 light green, 11 light cyan, 12 light red, 14 yellow; only
// the low four bits count). The background is kept; a console without
// colours ignores the call.
void setConsoleColour(int paletteIndex);

// Writes code page 866 bytes at the cursor, each shown as its glyph: only
// carriage return, line feed, bell and backspace act on the console. The text
// is out when the call returns; a console that cannot be written is ignored.
void writeConsole(const char* bytes, std::size_t count);

// Sounds a tone of the given frequency for the given time, and waits for it.
// A console that has no tone neither sounds nor waits.
void soundTone(unsigned hertz, unsigned milliseconds);

}  // namespace intcheck::platform
