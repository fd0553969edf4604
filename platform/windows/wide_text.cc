// Windows texts: UTF-16 to UTF-8 (single surrogates in WTF-8) and back.

#include "platform/windows/wide_text.h"

#include <cstdint>

namespace intcheck::platform::windows {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

char32_t unitAt(const wchar_t* wide, std::size_t at) {
  return static_cast<char32_t>(static_cast<std::uint16_t>(wide[at]));
}

// Stores the UTF-8 form of `point` at `out` and returns its length.
std::size_t putUtf8(char32_t point, char* out) {
  const auto put = [&](std::size_t i, char32_t value) { out[i] = static_cast<char>(value); };
  if (point < 0x80) {
    put(0, point);
    return 1;
  }
  if (point < 0x800) {
    put(0, 0xC0 | (point >> 6));
    put(1, 0x80 | (point & 0x3F));
    return 2;
  }
  if (point < 0x10000) {
    put(0, 0xE0 | (point >> 12));
    put(1, 0x80 | ((point >> 6) & 0x3F));
    put(2, 0x80 | (point & 0x3F));
    return 3;
  }
  put(0, 0xF0 | (point >> 18));
  put(1, 0x80 | ((point >> 12) & 0x3F));
  put(2, 0x80 | ((point >> 6) & 0x3F));
  put(3, 0x80 | (point & 0x3F));
  return 4;
}

// The code point of the character at `at`, moving `at` past it: a
// well-formed UTF-8 character, or the three-byte form of a surrogate. Any
// other byte is taken alone as U+FFFD.
char32_t nextPoint(const char* text, std::size_t length, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t size;
  char32_t point;
  char32_t smallest;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    size = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    size = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    size = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    ++at;
    return replacement;
  }
  bool wellFormed = length - at >= size;
  for (std::size_t i = 1; wellFormed && i < size; ++i) {
    wellFormed = (byte(at + i) & 0xC0) == 0x80;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (!wellFormed || point < smallest || point > 0x10FFFF) {
    ++at;
    return replacement;
  }
  at += size;
  return point;
}

}  // namespace

std::size_t utf8FromWide(const wchar_t* wide, std::size_t length, char* out) {
  std::size_t written = 0;
  for (std::size_t at = 0; at < length; ++at) {
    const char32_t unit = unitAt(wide, at);
    if (isHighSurrogate(unit) && at + 1 < length && isLowSurrogate(unitAt(wide, at + 1))) {
      // A pair: four bytes for its two units, within the room of six.
      written += putUtf8(0x10000 + ((unit - 0xD800) << 10) + (unitAt(wide, at + 1) - 0xDC00),
                         out + written);
      ++at;
      continue;
    }
    written += putUtf8(unit, out + written);  // a single surrogate too, as its three bytes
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
