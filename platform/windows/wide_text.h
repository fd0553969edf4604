// SPDX-License-Identifier: MIT
// Windows texts: the system's UTF-16 names and arguments, and the UTF-8 texts
// the framework works with, converted so that every name goes back whole.
// The conversions write into the caller's buffer and allocate nothing.
#pragma once

#include <cstddef>

namespace intcheck::platform::windows {

// Writes the UTF-8 form of the `length` UTF-16 units at `wide` to `out`,
// which has room for 3 * length bytes, and returns how many it wrote (no NUL
// is added). A surrogate that has no partner is kept as its own three-byte
// form (WTF-8), so that wideFromUtf8 gives the same UTF-16 back; such a text
// is no valid UTF-8, and its bytes are quoted as they are.
std::size_t utf8FromWide(const wchar_t* wide, std::size_t length, char* out);

// Writes the UTF-16 form of the `length` UTF-8 bytes at `text` to `out`,
// which has room for `length` units, and returns how many it wrote (no NUL
// is added). The three-byte forms of single surrogates come back as those
// surrogates; a byte that starts no well-formed character becomes U+FFFD, as
// the system does with any other such text.
std::size_t wideFromUtf8(const char* text, std::size_t length, wchar_t* out);

// The number of UTF-16 units wideFromUtf8 writes for the same text.
std::size_t wideLength(const char* text, std::size_t length);

}  // namespace intcheck::platform::windows
