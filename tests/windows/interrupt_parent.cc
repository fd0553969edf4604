// SPDX-License-Identifier: MIT
// interrupt_parent: a Windows program that runs another in its own console
// the way a judge may, with Ctrl-C ignored by inheritance, and delivers
// Ctrl-C to it once it waits, for the tests of the checker's interrupt.
//
//   interrupt_parent HOW PROGRAM [ARGUMENT...]
//
// HOW is how PROGRAM is started:
//   plain     as a console program normally is;
//   ignoring  after this program has set its own "ignore Ctrl-C" flag
//             (SetConsoleCtrlHandler(NULL, TRUE)), which the child inherits;
//   group     with CREATE_NEW_PROCESS_GROUP, which sets the child's flag.
// Each ARGUMENT that is the word PIPE becomes the name of a named pipe that
// this program makes and never writes to, so that PROGRAM, once it has
// opened it (after its start-up), waits there. Then CTRL_C_EVENT goes to
// PROGRAM's process group (GenerateConsoleCtrlEvent): group 0 for plain (on
// Windows every process of the console, under Wine this program's group),
// PROGRAM's own for group, and both for ignoring, since Wine makes a child
// of a parent that ignores Ctrl-C the leader of a group of its own, where
// Windows leaves it in the parent's. This program takes the event itself
// without ending. Writes to standard output
//   status <exit status of PROGRAM>
// or "status running" when PROGRAM still runs 20 s after the event (it is
// then ended), and "status unopened" before it when PROGRAM ended without
// opening the pipe. Exits 2 when it cannot do its part.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "tests/windows/parent_support.h"

namespace {

using intcheck::testing::windows::print;
using intcheck::testing::windows::quoted;

// Takes every console event that reaches this program, which goes on.
BOOL WINAPI keepRunning(DWORD) { return TRUE; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring how = argv[1];
  if (how != L"plain" && how != L"ignoring" && how != L"group") return 2;
  // A handler of this program's own is not inherited; the flag is.
  ::SetConsoleCtrlHandler(keepRunning, TRUE);
  if (how == L"ignoring") ::SetConsoleCtrlHandler(nullptr, TRUE);

  const std::wstring pipeName =
      L"\\\\.\\pipe\\intcheck-interrupt-" + std::to_wstring(::GetCurrentProcessId());
  const HANDLE pipe = ::CreateNamedPipeW(pipeName.c_str(),
                                         PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return 2;
  OVERLAPPED connecting = {};
  connecting.hEvent = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (connecting.hEvent == nullptr) return 2;
  if (!::ConnectNamedPipe(pipe, &connecting) && ::GetLastError() != ERROR_IO_PENDING) return 2;

  std::wstring commandLine = quoted(argv[2]);
  for (int i = 3; i < argc; ++i)
    commandLine += L" " + quoted(std::wcscmp(argv[i], L"PIPE") == 0 ? pipeName : argv[i]);
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  const DWORD flags = how == L"group" ? CREATE_NEW_PROCESS_GROUP : 0;
  if (!::CreateProcessW(argv[2], commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                        nullptr, &startup, &process))
    return 2;

  // The pipe opened, or the program ended on its way there.
  const HANDLE waits[] = {connecting.hEvent, process.hProcess};
  if (::WaitForMultipleObjects(2, waits, FALSE, INFINITE) != WAIT_OBJECT_0) {
    print("status unopened\n");
  } else {
    const bool delivered =
        how == L"group" ? ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, process.dwProcessId)
                        : ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    if (how == L"ignoring") ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, process.dwProcessId);
    if (!delivered) {
      ::TerminateProcess(process.hProcess, 1);
      return 2;
    }
  }
  std::string report;
  if (::WaitForSingleObject(process.hProcess, 20000) == WAIT_TIMEOUT) {
    ::TerminateProcess(process.hProcess, 1);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    report = "status running\n";
  } else {
    DWORD status = 0;
    ::GetExitCodeProcess(process.hProcess, &status);
    report = "status " + std::to_string(status) + "\n";
  }
  print(report);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(pipe);
  return 0;
}
