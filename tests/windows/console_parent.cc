// SPDX-License-Identifier: MIT
// console_parent: a Windows program that runs another in its own console and
// reports what the console holds afterwards, for the tests of the console's
// attributes (background included), which a terminal under Wine cannot show.
//
//   console_parent ATTRIBUTES PROGRAM [ARGUMENT...]
//
// Sets the console's attributes to ATTRIBUTES (hexadecimal), clears the
// screen buffer in them, runs PROGRAM with the arguments in the same console
// (standard error on it, the other handles as this program's), waits for its
// end, and writes to standard output, as UTF-8 lines:
//   status <exit status of PROGRAM>
//   attributes <before> <after>         the console's, in hexadecimal
//   line <text>                         one per screen line the run wrote,
//   colours <attribute>x<count> ...     its cells' attributes, in runs
// then puts the console's own attributes back. Exits 2 when standard error
// is no console or the program cannot be started.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows/wide_text.h"
#include "tests/windows/parent_support.h"

namespace {

using intcheck::testing::windows::print;
using intcheck::testing::windows::quoted;

std::string utf8FromWide(const std::wstring& wide) {
  std::string out(3 * wide.size(), '\0');
  out.resize(intcheck::platform::windows::utf8FromWide(wide.data(), wide.size(), out.data()));
  return out;
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%04x", value);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const HANDLE console = ::GetStdHandle(STD_ERROR_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO own;
  if (!::GetConsoleScreenBufferInfo(console, &own)) return 2;
  const WORD attributes = static_cast<WORD>(std::wcstoul(argv[1], nullptr, 16));

  // A clean screen in the chosen attributes, the cursor home.
  ::SetConsoleTextAttribute(console, attributes);
  const DWORD cells = static_cast<DWORD>(own.dwSize.X) * static_cast<DWORD>(own.dwSize.Y);
  DWORD done = 0;
  ::FillConsoleOutputCharacterW(console, L' ', cells, COORD{0, 0}, &done);
  ::FillConsoleOutputAttribute(console, attributes, cells, COORD{0, 0}, &done);
  ::SetConsoleCursorPosition(console, COORD{0, 0});
  CONSOLE_SCREEN_BUFFER_INFO before;
  ::GetConsoleScreenBufferInfo(console, &before);

  std::wstring commandLine = quoted(argv[2]);
  for (int i = 3; i < argc; ++i) commandLine += L" " + quoted(argv[i]);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = console;
  PROCESS_INFORMATION process;
  if (!::CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &process))
    return 2;
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 0;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);

  CONSOLE_SCREEN_BUFFER_INFO after;
  ::GetConsoleScreenBufferInfo(console, &after);
  std::string report = "status " + std::to_string(status) + "\nattributes " +
                       hex(before.wAttributes) + " " + hex(after.wAttributes) + "\n";
  // Every line from the top to the cursor's, and the cursor's own when the
  // run left something on it.
  const SHORT width = after.dwSize.X;
  for (SHORT row = 0; row <= after.dwCursorPosition.Y; ++row) {
    std::vector<wchar_t> text(static_cast<std::size_t>(width));
    std::vector<WORD> colours(static_cast<std::size_t>(width));
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(console, text.data(), width, COORD{0, row}, &read);
    ::ReadConsoleOutputAttribute(console, colours.data(), width, COORD{0, row}, &read);
    // Blanks at the end of a line in the line's own attributes are no text.
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == L' ' && colours[length - 1] == attributes) --length;
    if (row == after.dwCursorPosition.Y && length == 0) break;
    report += "line " + utf8FromWide(std::wstring(text.data(), length)) + "\ncolours";
    for (std::size_t at = 0; at < length;) {
      std::size_t end = at;
      while (end < length && colours[end] == colours[at]) ++end;
      report += " " + hex(colours[at]) + "x" + std::to_string(end - at);
      at = end;
    }
    report += "\n";
  }
  print(report);
  ::SetConsoleTextAttribute(console, own.wAttributes);
  return 0;
}
