// SPDX-License-Identifier: MIT
// Windows file names: UTF-8 back to UTF-16, and long paths through \\?\.

#include "platform/windows/system_name.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/windows/wide_text.h"

namespace intcheck::platform::windows {
namespace {

bool startsWith(const wchar_t* text, std::size_t length, const wchar_t* prefix) {
  const std::size_t size = std::wcslen(prefix);
  return length >= size && std::wmemcmp(text, prefix, size) == 0;
}

}  // namespace

std::size_t extendedForm(const wchar_t* full, std::size_t length, wchar_t* out) {
  std::size_t written = 0;
  // wmemmove: `full` may lie in `out` itself, further on.
  const auto put = [&](const wchar_t* text, std::size_t size) {
    std::wmemmove(out + written, text, size);
    written += size;
  };
  if (startsWith(full, length, L"\\\\?\\") || startsWith(full, length, L"\\\\.\\")) {
    put(full, length);
  } else if (startsWith(full, length, L"\\\\")) {
    put(L"\\\\?\\UNC\\", 8);
    put(full + 2, length - 2);
  } else {
    put(L"\\\\?\\", 4);
    put(full, length);
  }
  out[written] = L'\0';
  return written;
}

const wchar_t* SystemName::make(const char* name) {
  const std::size_t bytes = std::strlen(name);
  const std::size_t length =
      wideLength(name, bytes) <= longestName ? wideFromUtf8(name, bytes, given_) : 0;
  given_[length] = L'\0';
  if (length == 0 || startsWith(given_, length, L"\\\\?\\")) return given_;
  // The classic limit counts the full path, so a short relative name in a
  // deep current folder needs the extended form as well. GetFullPathNameW
  // also turns "/" into "\", which the extended form requires.
  wchar_t* const path = full_ + 8;  // room for the longest prefix before it
  const DWORD capacity = static_cast<DWORD>(longestName + 1);
  const DWORD full = ::GetFullPathNameW(given_, capacity, path, nullptr);
  if (full == 0 || full >= capacity) return given_;  // no full path, or longer than any
  if (full <= classicPathLimit) return given_;
  extendedForm(path, full, full_);
  return full_;
}

}  // namespace intcheck::platform::windows
