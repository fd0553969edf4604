// SPDX-License-Identifier: MIT
// What the Windows test parents (console_parent, interrupt_parent) share:
// building a child's command line and reporting on standard output.
#pragma once

#include <windows.h>

#include <string>

namespace intcheck::testing::windows {

// `argument` quoted for a command line as the C runtime splits it: inside
// quotes, backslashes count double only before a quote.
inline std::wstring quoted(const std::wstring& argument) {
  std::wstring out = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    out.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(2 * backslashes, L'\\');
  return out + L"\"";
}

// Writes `text` to standard output; a write that fails is not reported.
inline void print(const std::string& text) {
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()),
              &written, nullptr);
}

}  // namespace intcheck::testing::windows
