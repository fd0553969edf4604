// Windows texts: the system's UTF-16 names and arguments, and the UTF-8 texts
// the framework works with, converted so that every name goes back whole.
#pragma once

#include <string>
#include <string_view>

namespace intcheck::platform::windows {

// The UTF-8 form of a UTF-16 text. A surrogate that has no partner is kept as
// its own three-byte form (WTF-8), so that wideFromUtf8 gives the same UTF-16
// back; such a text is no valid UTF-8, and its bytes are quoted as they are.
std::string utf8FromWide(std::wstring_view wide);

// The UTF-16 form of a UTF-8 text, the three-byte forms of single surrogates
// included. A byte that starts no well-formed character becomes U+FFFD, as
// the system does with any other such text.
std::wstring wideFromUtf8(std::string_view text);

}  // namespace intcheck::platform::windows
