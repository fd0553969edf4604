// SPDX-License-Identifier: MIT
// Whether the end-to-end suites drive the Windows programs under Wine
// (tests/wine-e2e sets INTCHECK_UNDER_WINE=1), and why a row cannot mean the
// same there: such a row skips itself, giving one of the reasons below.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace intcheck::testing {

// True when INTCHECK_UNDER_WINE is 1.
inline bool underWine() {
  const char* value = std::getenv("INTCHECK_UNDER_WINE");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

// True when a Windows file name can hold `text`: valid UTF-8 (the system
// takes each other byte as U+FFFD), no control code and none of < > : " | ? *.
inline bool windowsCanName(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x20 || (lead < 0x80 && std::strchr("<>:\"|?*", lead) != nullptr)) return false;
    const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return false;
    for (std::size_t i = 1; i < length; ++i)
      if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

// Why a row skips under Wine.
namespace wineSkip {
inline const char* const terminal =
    "the bytes a POSIX terminal gets: Wine's console draws the text itself "
    "(WineConsole checks what a Windows console shows)";
inline const char* const programName =
    "argument 0 is the program's own file on Windows, whatever the caller gives "
    "(WineConsole.UsageNamesTheProgramFile)";
inline const char* const nobody =
    "file modes and other users: Wine as nobody needs a prefix of nobody's own, and "
    "Windows decides access by its own lists";
inline const char* const closedDescriptor =
    "Wine takes a closed standard descriptor for its own files, and cannot start the "
    "program; Windows has no numbered descriptors to close";
inline const char* const ownDescriptor =
    "Windows has no name for a process's own handles: under Wine /dev/stdin and the "
    "like are Linux's";
inline const char* const signals =
    "Windows has no FIFO that waits for a writer and no POSIX signal mask (its inherited "
    "ignore-Ctrl-C flag is WineConsole's case), and Wine's start-up waits asleep for its "
    "server too, where a SIGINT ends Wine before the program runs "
    "(WineConsole.InterruptEndsWith255 waits long enough)";
inline const char* const nonBlocking =
    "a non-blocking descriptor is a POSIX state: under Wine its EAGAIN is a failed write";
inline const char* const names =
    "a Windows name holds neither control codes, nor \" and the like, nor bytes that are "
    "no UTF-8";
}  // namespace wineSkip

}  // namespace intcheck::testing
