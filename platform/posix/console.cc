// SPDX-License-Identifier: MIT
// POSIX console: standard error, every code page 866 byte shown as its glyph
// in UTF-8, SGR foreground colours only on a colour terminal, the bell as tone.

#include "platform/console.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

#include "platform/code_page.h"
#include "platform/posix/descriptor_io.h"
#include "platform/posix/interrupt_state.h"

namespace intcheck::platform {

namespace posix {
volatile std::sig_atomic_t colourInForce = 0;
}  // namespace posix

namespace {

constexpr int consoleDescriptor = 2;

bool terminal = false;
bool colours = false;

// A console that cannot be written is ignored: what did not go out is lost.
void writeAll(const char* bytes, std::size_t count) {
  static_cast<void>(posix::writeWhole(consoleDescriptor, bytes, count));
}

}  // namespace

void prepareConsole() {
  terminal = ::isatty(consoleDescriptor) == 1;
  const char* noColour = std::getenv("NO_COLOR");
  const char* term = std::getenv("TERM");
  colours = terminal && (noColour == nullptr || noColour[0] == '\0') &&
            (term == nullptr || std::strcmp(term, "dumb") != 0);
}

void setConsoleColour(int paletteIndex) {
  if (!colours) return;
  // Palette order black, blue, green, cyan, red, magenta, brown, light gray
  // as ANSI colour numbers; the bright half adds 60 (ESC [ 9 x m).
  static constexpr char ansi[8] = {'0', '4', '2', '6', '1', '5', '3', '7'};
  const int index = paletteIndex & 15;
  char sequence[sizeof posix::defaultForeground];
  std::memcpy(sequence, posix::defaultForeground, sizeof sequence);
  if (index != 7) {
    sequence[2] = index < 8 ? '3' : '9';
    sequence[3] = ansi[index & 7];
    // Marked before the sequence goes out, so that an interrupt at any point
    // from here on puts the default foreground back.
    posix::colourInForce = 1;
  }
  writeAll(sequence, sizeof sequence - 1);
  if (index == 7) posix::colourInForce = 0;
}

void writeConsole(const char* bytes, std::size_t count) {
  char out[3 * 256];
  while (count > 0) {
    const std::size_t chunk = std::min<std::size_t>(count, 256);
    std::size_t length = 0;
    for (std::size_t i = 0; i < chunk; ++i)
      length += encodeUtf8(consoleGlyph(static_cast<unsigned char>(bytes[i])),
                           out + length);
    writeAll(out, length);
    bytes += chunk;
    count -= chunk;
  }
}

void soundTone(unsigned /*hertz*/, unsigned milliseconds) {
  // A terminal has one tone, its bell; its pitch is the terminal's own.
  if (!terminal) return;
  writeAll("\a", 1);
  timespec wait{static_cast<time_t>(milliseconds / 1000),
                static_cast<long>(milliseconds % 1000) * 1000000L};
  while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace intcheck::platform
