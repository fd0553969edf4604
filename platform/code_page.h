// SPDX-License-Identifier: MIT
// Code page 866: the character set of every text inside the checker. The
// framework turns its message literals into these bytes, and the console and
// the judges' reports turn them back into glyphs.
#pragma once

#include <cstddef>

namespace intcheck::platform {

// Unicode code points of the bytes 0x80 to 0xFF of code page 866, in order:
// Cyrillic capitals, the first half of the small letters, box drawing, the
// second half of the small letters, then the extras ending in no-break space.
inline constexpr char32_t cp866High[128] = {
    // 0x80 to 0x9F: А to Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0 to 0xAF: а to п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0 to 0xDF: shades, box drawing and blocks
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0 to 0xEF: р to я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0 to 0xFF: Ё ё Є є Ї ї Ў ў ° ∙ · √ № ¤ ■ and no-break space
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Glyphs of the control codes 0x00 to 0x1F as the console shows them. The
// four that act on a console (bell, backspace, line feed, carriage return)
// stand for themselves; 0x00 is shown as a blank.
inline constexpr char32_t controlGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x0007,
    0x0008, 0x25CB, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The glyph of a code page 866 byte on the console: ASCII as itself, 0x7F
// as ⌂, the control codes by controlGlyphs (so the four acting codes stay).
constexpr char32_t consoleGlyph(unsigned char byte) {
  if (byte < 0x20) return controlGlyphs[byte];
  if (byte == 0x7F) return 0x2302;
  if (byte < 0x80) return byte;
  return cp866High[byte - 0x80];
}

// The code page 866 byte of a code point: ASCII as itself, a glyph of
// cp866High as its byte; -1 when the code page has none.
constexpr int cp866ByteOf(char32_t point) {
  if (point < 0x80) return static_cast<int>(point);
  for (int i = 0; i < 128; ++i)
    if (cp866High[i] == point) return 0x80 + i;
  return -1;
}

// The glyph of a byte in a line for a judge: as on the console, except that
// the four acting codes are shown too (bell •, backspace ◘, line feed ◙,
// carriage return ♪), so that the line acts on nothing and stays one line,
// and NUL is ␀: the console's blank for it would read as two tokens' break.
constexpr char32_t inertGlyph(unsigned char byte) {
  switch (byte) {
    case 0x00: return 0x2400;
    case 0x07: return 0x2022;
    case 0x08: return 0x25D8;
    case 0x0A: return 0x25D9;
    case 0x0D: return 0x266A;
    default: return consoleGlyph(byte);
  }
}

// Stores the UTF-8 form of a code point (at most U+10FFFF; a surrogate gets
// its three-byte form) in `out` and returns its length: at most 3 bytes for
// a point below U+10000, 4 above.
constexpr unsigned encodeUtf8(char32_t point, char* out) {
  if (point < 0x80) {
    out[0] = static_cast<char>(point);
    return 1;
  }
  if (point < 0x800) {
    out[0] = static_cast<char>(0xC0 | (point >> 6));
    out[1] = static_cast<char>(0x80 | (point & 0x3F));
    return 2;
  }
  if (point < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (point >> 12));
    out[1] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (point & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (point >> 18));
  out[1] = static_cast<char>(0x80 | ((point >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((point >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (point & 0x3F));
  return 4;
}

// What decodeUtf8 returns for bytes that are no UTF-8 sequence.
inline constexpr char32_t notUtf8 = 0xFFFFFFFF;

// The code point of the UTF-8 sequence that starts at `at` in the `length`
// bytes of `text`, moving `at` past it: a lead byte with its continuation
// bytes, in the shortest form, at most U+10FFFF. A surrogate's three-byte
// form is returned as the surrogate; each caller decides about it. Anything
// else is notUtf8, and `at` moves past its first byte only.
constexpr char32_t decodeUtf8(const char* text, std::size_t length, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t size = 0;
  char32_t point = 0;
  char32_t smallest = 0;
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
    return notUtf8;
  }
  bool wellFormed = length - at >= size;
  for (std::size_t i = 1; wellFormed && i < size; ++i) {
    wellFormed = (byte(at + i) & 0xC0) == 0x80;
    point = (point << 6) | (byte(at + i) & 0x3F);
  }
  if (!wellFormed || point < smallest || point > 0x10FFFF) {
    ++at;
    return notUtf8;
  }
  at += size;
  return point;
}

}  // namespace intcheck::platform
