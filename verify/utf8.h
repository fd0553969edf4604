// SPDX-License-Identifier: MIT
// UTF-8 as intcheck-verify reads a checker's reports: which bytes are
// characters, and the code points of those that are.
#pragma once

#include <cstddef>
#include <string_view>

namespace intcheck::verify {

// What nextCharacter gives for a byte that starts no character.
inline constexpr char32_t invalidCharacter = 0xFFFFFFFF;

// The code point of the character at `at`, moving `at` past it: a shortest
// form of at most U+10FFFF that is no surrogate. Anything else is
// invalidCharacter, and `at` moves past one byte only.
char32_t nextCharacter(std::string_view text, std::size_t& at);

// True when all of `text` is UTF-8. With `cutAtEnd`, a character that the
// end of `text` cuts short counts as whole when its bytes so far begin some
// character (E0 A0 does, E0 80 and ED A0 never do): for the first part of a
// longer report.
bool isUtf8(std::string_view text, bool cutAtEnd = false);

// True when every character that starts in the first `judged` bytes of
// `text` is UTF-8, each decoded from all of `text`: a character that starts
// before `judged` and ends after it is judged on its whole bytes. One that
// the end of `text` cuts short is a fault, unless `cutAtEnd` says the text
// goes on beyond what is given, and then it is judged as isUtf8 judges a cut.
bool startsAsUtf8(std::string_view text, std::size_t judged, bool cutAtEnd);

}  // namespace intcheck::verify
