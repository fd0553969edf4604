// SPDX-License-Identifier: MIT
#include "framework/texts/file_name.h"

#include <cstring>

#include "platform/code_page.h"

namespace intcheck {
namespace {

// The code point of the valid UTF-8 character at `at`, moving `at` past it;
// -1 when the bytes there are no valid UTF-8 (a stray or missing
// continuation, an overlong form, a surrogate, a point past U+10FFFF).
long nextCodePoint(std::string_view bytes, std::size_t& at) {
  const char32_t point = platform::decodeUtf8(bytes.data(), bytes.size(), at);
  if (point == platform::notUtf8 || (point >= 0xD800 && point <= 0xDFFF)) return -1;
  return static_cast<long>(point);
}

unsigned char cp866Of(long point) {
  const int byte = platform::cp866ByteOf(static_cast<char32_t>(point));
  return byte < 0 ? '?' : static_cast<unsigned char>(byte);
}

}  // namespace

Text spelledName(std::string_view name) {
  // Validity is judged on the whole name, then it is spelled until the text
  // is full.
  for (std::size_t at = 0; at < name.size();)
    if (nextCodePoint(name, at) < 0) return Text(name);
  Text spelled;
  for (std::size_t at = 0; at < name.size() && spelled.size() < textLimit;)
    spelled.append(cp866Of(nextCodePoint(name, at)));
  return spelled;
}

FileName::FileName(const char* whole)
    : whole_(whole), length_(std::strlen(whole)) {}

}  // namespace intcheck
