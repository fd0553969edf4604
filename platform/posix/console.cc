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

namespace intcheck::platform {
namespace {

constexpr int consoleDescriptor = 2;

bool terminal = false;
bool colours = false;

// Glyphs of the control codes 0x00 to 0x1F. The four that act on the console
// (bell, backspace, line feed, carriage return) stand for themselves; 0x00 is
// shown as a blank.
constexpr char32_t controlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x0007,
    0x0008, 0x25CB, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t glyphOf(unsigned char byte) {
  if (byte < 0x20) return controlGlyphs[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return cp866High[byte - 0x80];
}

// Stores the UTF-8 form of a code point below U+10000 and returns its length.
std::size_t encodeUtf8(char32_t point, char* out) {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (point >> 6));
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  out[0] = static_cast<char>(0xE0 | (point >> 12));
  out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out[2] = static_cast<char>(0x80 | (point & 0x3F));
  return 3;
}

// Writes all bytes, continuing short writes; any failure drops the rest.
void writeAll(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(consoleDescriptor, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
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
  char sequence[] = "\x1b[39m";
  if (index != 7) {
    sequence[2] = index < 8 ? '3' : '9';
    sequence[3] = ansi[index & 7];
  }
  writeAll(sequence, sizeof sequence - 1);
}

void writeConsole(const char* bytes, std::size_t count) {
  char out[3 * 256];
  while (count > 0) {
    const std::size_t chunk = std::min<std::size_t>(count, 256);
    std::size_t length = 0;
    for (std::size_t i = 0; i < chunk; ++i)
      length += encodeUtf8(glyphOf(static_cast<unsigned char>(bytes[i])),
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
