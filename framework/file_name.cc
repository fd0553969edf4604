#include "framework/file_name.h"

#include <cstring>

#include "platform/code_page.h"

namespace intcheck {
namespace {

// The code point of the valid UTF-8 character at `at`, moving `at` past it;
// -1 when the bytes there are no valid UTF-8 (a stray or missing
// continuation, an overlong form, a surrogate, a point past U+10FFFF).
long nextCodePoint(std::string_view bytes, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(at);
  std::size_t length;
  long point;
  long smallest;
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
    return -1;
  }
  if (bytes.size() - at < length) return -1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return -1;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
    return -1;
  at += length;
  return point;
}

unsigned char cp866Of(long point) {
  if (point < 0x80) return static_cast<unsigned char>(point);
  for (unsigned i = 0; i < 128; ++i)
    if (static_cast<long>(platform::cp866High[i]) == point)
      return static_cast<unsigned char>(0x80 + i);
  return '?';
}

}  // namespace

Text spelledName(std::string_view name) {
  // Validity is judged on the whole name, then it is spelled until the text
  // is full.
  for (std::size_t at = 0; at < name.size();)
    if (nextCodePoint(name, at) < 0) return Text(name);
  Text spelled;
  for (std::size_t at = 0; at < name.size() && spelled.size() < 255;)
    spelled.append(cp866Of(nextCodePoint(name, at)));
  return spelled;
}

FileName::FileName(const char* whole)
    : whole_(whole), length_(std::strlen(whole)) {}

}  // namespace intcheck
