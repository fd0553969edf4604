// SPDX-License-Identifier: MIT
// Sets of character codes, their string form ("a-z", "0-9A-F", "a-z_ "),
// and the blanks that separate tokens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "framework/texts/text.h"

namespace intcheck {

// A set over all 256 character codes, held as 256 bits: a membership test is
// one bit test. Every code, 0 and 26 included, can be a member.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<unsigned char> codes) {
    for (unsigned char code : codes) insert(code);
  }
  // The set that the string form `written` names (see charSetOf), worked out
  // while compiling: a form with a descending range or a lone backslash at
  // its end does not compile. Implicit, so that "a-z" stands where a set is
  // expected.
  template <std::size_t N>
  // cppcheck-suppress noExplicitConstructor
  consteval CharSet(const char (&written)[N]);

  constexpr bool contains(unsigned char code) const {
    return (bits_[code >> 6] >> (code & 63)) & 1;
  }
  constexpr CharSet& insert(unsigned char code) {
    bits_[code >> 6] |= std::uint64_t{1} << (code & 63);
    return *this;
  }
  // Two sets are equal when they have the same members.
  constexpr bool operator==(const CharSet&) const = default;

 private:
  std::uint64_t bits_[4] = {};
};

// The set a string form names, byte by byte: "x-y" is every code from x to
// y (x not above y); a "-" first or last stands for itself; a backslash takes
// the byte after it as itself ("\\-", "\\\\"); every other byte, a space
// included, stands for itself. Nothing for a descending range ("z-a") or a
// backslash with nothing after it. The empty form is the empty set.
constexpr std::optional<CharSet> charSetOf(std::string_view written) {
  CharSet set;
  std::size_t at = 0;
  const auto byteAt = [&](std::size_t& i, bool& ok) {
    if (written[i] == '\\') {
      if (i + 1 == written.size()) ok = false;
      ++i;
    }
    return ok ? static_cast<unsigned char>(written[i++]) : static_cast<unsigned char>(0);
  };
  bool ok = true;
  while (ok && at < written.size()) {
    const unsigned char first = byteAt(at, ok);
    if (ok && at + 1 < written.size() && written[at] == '-') {
      std::size_t after = at + 1;
      const unsigned char last = byteAt(after, ok);
      if (ok && last < first) ok = false;
      for (unsigned code = first; ok && code <= last; ++code)
        set.insert(static_cast<unsigned char>(code));
      at = after;
    } else if (ok) {
      set.insert(first);
    }
  }
  if (!ok) return std::nullopt;
  return set;
}

template <std::size_t N>
consteval CharSet::CharSet(const char (&written)[N]) {
  const std::optional<CharSet> set = charSetOf(std::string_view(written, N - 1));
  if (!set) throw "a char set's string form has a descending range or a lone backslash";
  *this = *set;
}

// The set as a report shows it, in the string form charSetOf reads, by
// ascending code: a run of three or more codes as "x-y", "-" and the
// backslash after a backslash, and the codes below 32, 127 and those from
// 128 up as \xHH (which charSetOf does not read back); the empty set is
// empty. Cut to the text's limit like every text.
Text shownCharSet(const CharSet& set);

// Tab, line feed, carriage return and space. Nothing else is blank: form
// feed, vertical tab, code 0 and every code from 128 up are ordinary, and the
// end marker 26 is no member.
inline constexpr CharSet BlankChars{9, 10, 13, 32};

// The six bytes of whitespace for a rule that reads every byte as data (see
// StreamData::EveryByte): space, tab, line feed, vertical tab, form feed and
// carriage return. Every other byte, 0 and 26 included, is part of a token.
inline constexpr CharSet WhitespaceChars{9, 10, 11, 12, 13, 32};

}  // namespace intcheck
