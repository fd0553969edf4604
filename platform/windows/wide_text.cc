// Windows texts: UTF-16 to UTF-8 (single surrogates in WTF-8) and back.

#include "platform/windows/wide_text.h"

#include <cstdint>

namespace intcheck::platform::windows {
namespace {

constexpr char32_t replacement = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void appendUtf8(std::string& out, char32_t point) {
  const auto put = [&](unsigned value) { out.push_back(static_cast<char>(value)); };
  if (point < 0x80) {
    put(point);
  } else if (point < 0x800) {
    put(0xC0 | (point >> 6));
    put(0x80 | (point & 0x3F));
  } else if (point < 0x10000) {
    put(0xE0 | (point >> 12));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  } else {
    put(0xF0 | (point >> 18));
    put(0x80 | ((point >> 12) & 0x3F));
    put(0x80 | ((point >> 6) & 0x3F));
    put(0x80 | (point & 0x3F));
  }
}

void appendUtf16(std::wstring& out, char32_t point) {
  if (point < 0x10000) {
    out.push_back(static_cast<wchar_t>(point));
  } else {
    point -= 0x10000;
    out.push_back(static_cast<wchar_t>(0xD800 + (point >> 10)));
    out.push_back(static_cast<wchar_t>(0xDC00 + (point & 0x3FF)));
  }
}

// The code point of the character at `at`, moving `at` past it: a
// well-formed UTF-8 character, or the three-byte form of a surrogate. Any
// other byte is taken alone as U+FFFD.
char32_t nextPoint(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  char32_t point;
  char32_t smallest;
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, point = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, point = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, point = lead & 0x07, smallest = 0x10000;
  } else {
    ++at;
    return replacement;
  }
  if (text.size() - at < length) {
    ++at;
    return replacement;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return replacement;
    }
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (point < smallest || point > 0x10FFFF) {
    ++at;
    return replacement;
  }
  at += length;
  return point;
}

}  // namespace

std::string utf8FromWide(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size() * 3);
  for (std::size_t at = 0; at < wide.size(); ++at) {
    const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(wide[at]));
    if (isHighSurrogate(unit) && at + 1 < wide.size()) {
      const auto low = static_cast<char32_t>(static_cast<std::uint16_t>(wide[at + 1]));
      if (isLowSurrogate(low)) {
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++at;
        continue;
      }
    }
    appendUtf8(out, unit);  // a single surrogate too, as its three bytes
  }
  return out;
}

std::wstring wideFromUtf8(std::string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) appendUtf16(out, nextPoint(text, at));
  return out;
}

}  // namespace intcheck::platform::windows
