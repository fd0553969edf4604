// SPDX-License-Identifier: MIT
// Windows console: standard error. On a console, each code page 866 byte
// goes out as its glyph through WriteConsoleW, colours by
// SetConsoleTextAttribute over the start-up background, the tone by Beep.
// Anywhere else (a pipe, a file, NUL) the same UTF-8 bytes as on POSIX.

#include "platform/console.h"

#include <windows.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/windows/console_state.h"
#include "platform/windows/handle_io.h"

namespace intcheck::platform {
namespace {

HANDLE consoleHandle = nullptr;
bool isConsole = false;
bool colours = false;
// The attributes the console had when it was prepared: the background and
// the foreground that index 7 stands for.
WORD startAttributes = 0;

// Taken around every change of the attributes and by the Ctrl-C handler, so
// that no colour can be set once the handler has put the start-up ones back.
SRWLOCK attributeLock = SRWLOCK_INIT;
bool colourInForce = false;

// True when the environment variable is set to a text that is not empty.
bool setAndNotEmpty(const wchar_t* name) {
  wchar_t first[2];
  return ::GetEnvironmentVariableW(name, first, 2) > 0;
}

// A console that cannot be written is ignored: what did not go out is lost.
void writeWide(const wchar_t* text, DWORD count) {
  while (count > 0) {
    DWORD written = 0;
    if (!::WriteConsoleW(consoleHandle, text, count, &written, nullptr) || written == 0)
      return;
    text += written;
    count -= written;
  }
}

}  // namespace

namespace windows {

void restoreConsoleForEnd() {
  // The main thread may be changing the attributes this very moment; it is
  // waited for a little, never for long, since the end must not hang.
  for (int attempt = 0; attempt < 100 && !::TryAcquireSRWLockExclusive(&attributeLock);
       ++attempt)
    ::Sleep(1);
  if (colourInForce) ::SetConsoleTextAttribute(consoleHandle, startAttributes);
  colourInForce = false;
  colours = false;
  // The lock (when it was had) is kept: the process ends next.
}

}  // namespace windows

void prepareConsole() {
  consoleHandle = ::GetStdHandle(STD_ERROR_HANDLE);
  if (consoleHandle == INVALID_HANDLE_VALUE) consoleHandle = nullptr;
  DWORD mode = 0;
  // A console only when the console itself says so: NUL is a character
  // device too, and so is a serial line.
  isConsole = consoleHandle != nullptr && ::GetConsoleMode(consoleHandle, &mode) != 0;
  CONSOLE_SCREEN_BUFFER_INFO info;
  const bool attributesKnown =
      isConsole && ::GetConsoleScreenBufferInfo(consoleHandle, &info) != 0;
  startAttributes = attributesKnown ? info.wAttributes : 0;
  colours = attributesKnown && !setAndNotEmpty(L"NO_COLOR");
}

void setConsoleColour(int paletteIndex) {
  const int index = paletteIndex & 15;
  // Index 7 is the foreground the console started with; every other index
  // replaces the foreground alone, the background and the rest kept.
  const WORD attributes =
      index == 7 ? startAttributes
                 : static_cast<WORD>((startAttributes & ~WORD{0x0F}) | index);
  ::AcquireSRWLockExclusive(&attributeLock);
  if (colours) {
    colourInForce = index != 7;
    ::SetConsoleTextAttribute(consoleHandle, attributes);
  }
  ::ReleaseSRWLockExclusive(&attributeLock);
}

void writeConsole(const char* bytes, std::size_t count) {
  while (count > 0) {
    const std::size_t chunk = std::min<std::size_t>(count, 256);
    if (isConsole) {
      // Each glyph is below U+10000: one UTF-16 unit.
      wchar_t out[256];
      for (std::size_t i = 0; i < chunk; ++i)
        out[i] = static_cast<wchar_t>(consoleGlyph(static_cast<unsigned char>(bytes[i])));
      writeWide(out, static_cast<DWORD>(chunk));
    } else {
      char out[3 * 256];
      std::size_t length = 0;
      for (std::size_t i = 0; i < chunk; ++i)
        length += encodeUtf8(consoleGlyph(static_cast<unsigned char>(bytes[i])),
                             out + length);
      // The handle as it is now: a program that never prepared the console
      // (a test program, say) still reaches its standard error.
      static_cast<void>(windows::writeWhole(::GetStdHandle(STD_ERROR_HANDLE), out, length));
    }
    bytes += chunk;
    count -= chunk;
  }
}

void soundTone(unsigned hertz, unsigned milliseconds) {
  // Beep sounds the tone and returns when its time is over.
  if (isConsole) ::Beep(hertz, milliseconds);
}

}  // namespace intcheck::platform
