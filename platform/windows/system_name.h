// File names as CreateFileW takes them: the command line's UTF-8 name turned
// back into the whole wide name, through its \\?\ form when it is too long
// for the classic limit.
#pragma once

#include <string>
#include <string_view>

namespace intcheck::platform::windows {

// The longest full path that the classic calls take, in UTF-16 units.
inline constexpr std::size_t classicPathLimit = 259;

// The \\?\ form of a full path: "C:\a" as "\\?\C:\a", "\\server\share\a" as
// "\\?\UNC\server\share\a". A path already in that form, or in the device
// form that starts with \\.\, comes back unchanged.
std::wstring extendedForm(std::wstring_view fullPath);

// The wide name to open `name` by: the name itself while its full path fits
// the classic limit (device names such as NUL included), else the extended
// form of its full path. A name whose full path cannot be made is handed over
// as it is, for the open to refuse.
std::wstring systemName(const char* name);

}  // namespace intcheck::platform::windows
