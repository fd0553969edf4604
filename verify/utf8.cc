// SPDX-License-Identifier: MIT
// On the platform's one UTF-8 decoder, which leaves surrogates to its
// callers: here they are no characters.

#include "verify/utf8.h"

#include "platform/code_page.h"

namespace intcheck::verify {

char32_t nextCharacter(std::string_view text, std::size_t& at) {
  const std::size_t from = at;
  const char32_t point = platform::decodeUtf8(text.data(), text.size(), at);
  if (point == platform::notUtf8) return invalidCharacter;
  if (point >= 0xD800 && point <= 0xDFFF) {
    at = from + 1;
    return invalidCharacter;
  }
  return point;
}

bool isUtf8(std::string_view text, bool cutAtEnd) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t from = at;
    if (nextCharacter(text, at) != invalidCharacter) continue;
    if (!cutAtEnd) return false;
    // Cut short by the end: a lead byte and only continuation bytes up to
    // the end, fewer than the lead byte announces.
    const auto lead = static_cast<unsigned char>(text[from]);
    const std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                               : (lead & 0xF8) == 0xF0 ? 4
                                                       : 0;
    if (lead < 0xC2 || lead > 0xF4 || text.size() - from >= length) return false;
    for (std::size_t i = from + 1; i < text.size(); ++i)
      if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return false;
    // The second byte of a few lead bytes has a narrower range: below it an
    // overlong form, above it a surrogate or a point past U+10FFFF.
    if (text.size() - from < 2) return true;
    const auto second = static_cast<unsigned char>(text[from + 1]);
    switch (lead) {
      case 0xE0: return second >= 0xA0;
      case 0xED: return second <= 0x9F;
      case 0xF0: return second >= 0x90;
      case 0xF4: return second <= 0x8F;
      default: return true;
    }
  }
  return true;
}

bool startsAsUtf8(std::string_view text, std::size_t judged, bool cutAtEnd) {
  for (std::size_t at = 0; at < judged && at < text.size();) {
    const std::size_t from = at;
    if (nextCharacter(text, at) != invalidCharacter) continue;
    // No character here: a cut one only when the end of what is given cuts
    // it and the text goes on.
    return cutAtEnd && isUtf8(text.substr(from), true);
  }
  return true;
}

}  // namespace intcheck::verify
