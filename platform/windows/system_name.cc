// Windows file names: UTF-8 back to UTF-16, and long paths through \\?\.

#include "platform/windows/system_name.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace intcheck::platform::windows {

std::wstring extendedForm(std::wstring_view fullPath) {
  if (fullPath.starts_with(L"\\\\?\\") || fullPath.starts_with(L"\\\\.\\"))
    return std::wstring(fullPath);
  if (fullPath.starts_with(L"\\\\"))
    return L"\\\\?\\UNC\\" + std::wstring(fullPath.substr(2));
  return L"\\\\?\\" + std::wstring(fullPath);
}

std::wstring systemName(const char* name) {
  std::wstring wide = wideFromUtf8(name);
  if (wide.empty() || wide.starts_with(L"\\\\?\\")) return wide;
  // The classic limit counts the full path, so a short relative name in a
  // deep current folder needs the extended form as well. GetFullPathNameW
  // also turns "/" into "\", which the extended form requires.
  std::wstring full(wide.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()),
                                            full.data(), nullptr);
    if (length == 0) return wide;
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    full.resize(length);  // too small: `length` counts the terminating NUL
  }
  if (full.size() <= classicPathLimit) return wide;
  return extendedForm(full);
}

}  // namespace intcheck::platform::windows
