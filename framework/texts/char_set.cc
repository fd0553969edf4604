// SPDX-License-Identifier: MIT
#include "framework/texts/char_set.h"

namespace intcheck {
namespace {

// Appends `code` as the string form writes it.
void appendCode(Text& text, unsigned code) {
  if (code < 32 || code >= 127) {
    constexpr char hex[] = "0123456789ABCDEF";
    // The two hex digits are the high and low four bits: code 10 becomes \x0A.
    const char escaped[4] = {'\\', 'x', hex[code >> 4], hex[code & 15]};
    text.append(std::string_view(escaped, 4));
    return;
  }
  // Without the backslash, charSetOf could take a member "-" for a range sign.
  if (code == '-' || code == '\\') text.append(static_cast<unsigned char>('\\'));
  text.append(static_cast<unsigned char>(code));
}

}  // namespace

Text shownCharSet(const CharSet& set) {
  Text text;
  // An unsigned counter can reach 256 and end the loop; an unsigned char would wrap to 0.
  for (unsigned code = 0; code < 256;) {
    if (!set.contains(static_cast<unsigned char>(code))) {
      ++code;
      continue;
    }
    unsigned last = code;
    while (last < 255 && set.contains(static_cast<unsigned char>(last + 1))) ++last;
    appendCode(text, code);
    // Codes a, b, c give "a-c"; a and b alone give "ab", as a dash would save nothing.
    if (last >= code + 2) {
      text.append(static_cast<unsigned char>('-'));
      appendCode(text, last);
    } else if (last == code + 1) {
      appendCode(text, last);
    }
    code = last + 1;
  }
  return text;
}

}  // namespace intcheck
