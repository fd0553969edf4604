// SPDX-License-Identifier: MIT
// Sets of character codes, and the blanks that separate tokens.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace intcheck {

// A set over all 256 character codes, held as 256 bits: a membership test is
// one bit test. Every code, 0 and 26 included, can be a member.
class CharSet {
 public:
  constexpr CharSet() = default;
  constexpr CharSet(std::initializer_list<unsigned char> codes) {
    for (unsigned char code : codes) insert(code);
  }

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

// Tab, line feed, carriage return and space. Nothing else is blank: form
// feed, vertical tab, code 0 and every code from 128 up are ordinary, and the
// end marker 26 is no member.
inline constexpr CharSet BlankChars{9, 10, 13, 32};

// The six bytes of whitespace for a rule that reads every byte as data (see
// StreamData::EveryByte): space, tab, line feed, vertical tab, form feed and
// carriage return. Every other byte, 0 and 26 included, is part of a token.
inline constexpr CharSet WhitespaceChars{9, 10, 11, 12, 13, 32};

}  // namespace intcheck
