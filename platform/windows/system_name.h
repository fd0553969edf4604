// SPDX-License-Identifier: MIT
// File names as CreateFileW takes them: the command line's UTF-8 name turned
// back into the whole wide name, through its \\?\ form when it is too long
// for the classic limit.
#pragma once

#include <cstddef>

namespace intcheck::platform::windows {

// The longest full path that the classic calls take, in UTF-16 units.
inline constexpr std::size_t classicPathLimit = 259;

// The longest name the system takes at all, in UTF-16 units.
inline constexpr std::size_t longestName = 32767;

// Writes the \\?\ form of the full path at `full` (`length` units) to `out`,
// which has room for length + 8 units and a NUL (and may hold `full` itself
// from 8 units on), and returns its length:
// "C:\a" as "\\?\C:\a", "\\server\share\a" as "\\?\UNC\server\share\a". A
// path already in that form, or in the device form that starts with \\.\,
// comes back unchanged.
std::size_t extendedForm(const wchar_t* full, std::size_t length, wchar_t* out);

// The wide name to open a file by, made from its UTF-8 name in a buffer of
// its own (two of the longest names: one object serves the whole process).
class SystemName {
 public:
  // Makes the name for `name`: the name itself while its full path fits the
  // classic limit (device names such as NUL included), else the extended
  // form of its full path. A name whose full path cannot be made is handed
  // over as it is, for the open to refuse; one longer than any the system
  // takes becomes the empty name, which no file has.
  const wchar_t* make(const char* name);

 private:
  wchar_t given_[longestName + 1] = {};
  wchar_t full_[longestName + 16] = {};
};

}  // namespace intcheck::platform::windows
