// SPDX-License-Identifier: MIT
// Windows environment: the variable's UTF-16 value converted to UTF-8 into a
// buffer of the program's own, which allocates nothing.

#include "platform/environment.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace intcheck::platform {
namespace {

// The longest value the system keeps, in UTF-16 units, with its NUL.
constexpr DWORD longestValue = 32767;
wchar_t wideName[64];
wchar_t wideValue[longestValue];
char value[3 * longestValue + 1];

}  // namespace

const char* environmentVariable(const char* name) {
  // The names asked for are short ASCII words of this program's own.
  std::size_t length = 0;
  while (name[length] != '\0' && length + 1 < sizeof wideName / sizeof wideName[0]) {
    wideName[length] = static_cast<wchar_t>(static_cast<unsigned char>(name[length]));
    ++length;
  }
  wideName[length] = L'\0';
  ::SetLastError(ERROR_SUCCESS);
  const DWORD got = ::GetEnvironmentVariableW(wideName, wideValue, longestValue);
  if (got == 0 && ::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return nullptr;
  if (got >= longestValue) return nullptr;  // cannot be: the system's own bound
  const std::size_t written = windows::utf8FromWide(wideValue, got, value);
  value[written] = '\0';
  return value;
}

}  // namespace intcheck::platform
