// SPDX-License-Identifier: MIT
// Windows texts: UTF-16 to UTF-8 (single surrogates in WTF-8) and back.

#include "platform/windows/wide_text.h"

#include <cstdint>

#include "platform/code_page.h"

namespace intcheck::platform::windows {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t unitAt(const wchar_t* wide, std::size_t at) {
  return static_cast<char32_t>(static_cast<std::uint16_t>(wide[at]));
}

// The code point of the character at `at`, moving `at` past it: a
// well-formed UTF-8 character, or the three-byte form of a surrogate. Any
// other byte is taken alone as U+FFFD.
char32_t nextPoint(const char* text, std::size_t length, std::size_t& at) {
  const char32_t point = decodeUtf8(text, length, at);
  return point == notUtf8 ? replacement : point;
}

}  // namespace

std::size_t utf8FromWide(const wchar_t* wide, std::size_t length, char* out) {
  std::size_t written = 0;
  for (std::size_t at = 0; at < length; ++at) {
    const char32_t unit = unitAt(wide, at);
    if (isHighSurrogate(unit) && at + 1 < length && isLowSurrogate(unitAt(wide, at + 1))) {
      // A pair: four bytes for its two units, within the room of six.
      written += encodeUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(wide, at + 1) - 0xDC00),
                         out + written);
      ++at;
      continue;
    }
    written += encodeUtf8(unit, out + written);  // a single surrogate too, as its three bytes
  }
  return written;
}

std::size_t wideFromUtf8(const char* text, std::size_t length, wchar_t* out) {
  std::size_t written = 0;
  for (std::size_t at = 0; at < length;) {
    char32_t point = nextPoint(text, length, at);
    if (point < 0x10000) {
      out[written++] = static_cast<wchar_t>(point);
    } else {
      // Two units from four bytes.
      point -= 0x10000;
      out[written++] = static_cast<wchar_t>(0xD800 + (point >> 10));
      out[written++] = static_cast<wchar_t>(0xDC00 + (point & 0x3FF));
    }
  }
  return written;
}

std::size_t wideLength(const char* text, std::size_t length) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < length;) units += nextPoint(text, length, at) < 0x10000 ? 1 : 2;
  return units;
}

}  // namespace intcheck::platform::windows
