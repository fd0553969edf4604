// SPDX-License-Identifier: MIT
// Windows process: no error dialog waits for a person, Ctrl-C and Ctrl-Break
// end the run with status 255 at once, and the command line as UTF-8 texts.

#include "platform/process.h"

#include <windows.h>

#include <cwchar>

#include "platform/windows/console_state.h"
#include "platform/windows/process_start.h"
#include "platform/windows/wide_text.h"

namespace intcheck::platform {
namespace {

int count = 0;
// The arguments, argument 0 first; they live as long as the process.
const char* const* list = nullptr;

// Runs on a thread of its own that the system starts for the event.
BOOL WINAPI endOnInterrupt(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  windows::restoreConsoleForEnd();
  ::ExitProcess(255);
}

void prepareSystem() {
  // A drive that is not ready, a crash or a file that cannot be found would
  // otherwise show a dialog, and a judge's run would wait for a person.
  ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  // A parent that ignores Ctrl-C, or that started the run in a process group
  // of its own, leaves the process ignoring it too, and no handler would see
  // it: Ctrl-C counts whatever the judge left.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(endOnInterrupt, TRUE);
}

void keepArguments(int argumentTotal, const char* const* arguments) {
  count = argumentTotal > 1 ? argumentTotal - 1 : 0;
  list = arguments;
}

// The path of the program's own file as the system reports it.
constexpr DWORD longestPath = 32768;
wchar_t ownPath[longestPath];

// Reads the path into ownPath and returns its length; 0 when it cannot be
// had, so that argument 0 is empty.
std::size_t readOwnPath() {
  const DWORD length = ::GetModuleFileNameW(nullptr, ownPath, longestPath);
  return length > 0 && length < longestPath ? length : 0;
}

}  // namespace

namespace windows {

void prepareProcessWide(int argumentTotal, wchar_t** argumentList) {
  prepareSystem();
  const int total = argumentTotal > 1 ? argumentTotal : 1;
  const auto arguments = static_cast<std::size_t>(total);
  // One block for the pointers and every text in UTF-8, three bytes at most
  // for each UTF-16 unit and a NUL after each; never freed.
  const std::size_t ownLength = readOwnPath();
  std::size_t bytes = (arguments + 1) * sizeof(char*) + 3 * ownLength + 1;
  for (std::size_t i = 1; i < arguments; ++i)
    bytes += 3 * std::wcslen(argumentList[i]) + 1;
  void* block = ::HeapAlloc(::GetProcessHeap(), 0, bytes);
  if (block == nullptr) {
    // Memory for the command line is what any program needs first.
    static const char* const none[] = {"", nullptr};
    keepArguments(1, none);
    return;
  }
  const auto texts = static_cast<const char**>(block);
  char* at = reinterpret_cast<char*>(texts + arguments + 1);
  const auto keep = [&](std::size_t index, const wchar_t* wide, std::size_t length) {
    texts[index] = at;
    at += utf8FromWide(wide, length, at);
    *at++ = '\0';
  };
  keep(0, ownPath, ownLength);
  for (std::size_t i = 1; i < arguments; ++i)
    keep(i, argumentList[i], std::wcslen(argumentList[i]));
  texts[arguments] = nullptr;
  keepArguments(total, texts);
}

}  // namespace windows

// The narrow form, for a caller that has the arguments as UTF-8 texts
// already: they are taken as given, argument 0 included.
void prepareProcess(int argumentTotal, char** argumentList) {
  prepareSystem();
  keepArguments(argumentTotal, argumentList);
}

int argumentCount() { return count; }

const char* argument(int index) {
  if (list == nullptr || index < 0 || index > count || list[index] == nullptr) return "";
  return list[index];
}

}  // namespace intcheck::platform
