// SPDX-License-Identifier: MIT
#include "framework/streams/read_place.h"

#include <cstring>

namespace intcheck {
namespace {

// The length of the sequence that `lead` begins: 1 for ASCII, 0 for a byte
// that begins none (a continuation byte, C0, C1, F5 to FF).
constexpr std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return lead < 0xF5 ? 4 : 0;
}

// True when `second` may follow `lead` in a shortest-form sequence that is
// no surrogate and at most U+10FFFF.
constexpr bool secondFits(unsigned char lead, unsigned char second) {
  switch (lead) {
    case 0xE0: return second >= 0xA0 && second <= 0xBF;
    case 0xED: return second >= 0x80 && second <= 0x9F;
    case 0xF0: return second >= 0x90 && second <= 0xBF;
    case 0xF4: return second >= 0x80 && second <= 0x8F;
    default: return (second & 0xC0) == 0x80;
  }
}

// How the bytes at `at` (of `size`) begin: the length of a whole valid
// sequence; 0 when they begin none (the lead counts one byte); or, through
// `cut`, that they are a valid beginning that the end cuts.
std::size_t sequenceAt(const unsigned char* at, std::size_t size, bool& cut) {
  cut = false;
  const std::size_t length = sequenceLength(at[0]);
  if (length <= 1) return length;
  for (std::size_t i = 1; i < length; ++i) {
    if (i == size) {
      cut = true;
      return 0;
    }
    if (i == 1 ? !secondFits(at[0], at[1]) : (at[i] & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::int64_t utf8Characters(unsigned char* carry, std::size_t& carryLength,
                            std::string_view bytes, bool final) {
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  std::int64_t characters = 0;
  std::size_t at = 0;
  if (carryLength > 0) {
    // The cut character with the bytes that may complete it.
    unsigned char joined[6] = {};
    std::memcpy(joined, carry, carryLength);
    const std::size_t more = size < 3 ? size : 3;
    std::memcpy(joined + carryLength, data, more);
    bool cut = false;
    const std::size_t length = sequenceAt(joined, carryLength + more, cut);
    if (cut && !final) {
      std::memcpy(carry + carryLength, data, size);  // still cut: fewer than 3 bytes came
      carryLength += size;
      return 0;
    }
    if (length > 0) {
      characters = 1;
      at = length - carryLength;
    } else {
      characters = static_cast<std::int64_t>(carryLength);  // each byte one
    }
    carryLength = 0;
  }
  while (at < size) {
    // Eight ASCII bytes at a time.
    while (size - at >= 8) {
      std::uint64_t word;
      std::memcpy(&word, data + at, 8);
      if ((word & 0x8080808080808080u) != 0) break;
      characters += 8;
      at += 8;
    }
    if (at == size) break;
    bool cut = false;
    const std::size_t length = sequenceAt(data + at, size - at, cut);
    if (cut && !final) {
      carryLength = size - at;
      std::memcpy(carry, data + at, carryLength);
      return characters;
    }
    ++characters;
    at += length == 0 ? 1 : length;
  }
  return characters;
}

std::int64_t charactersUpTo(const LineCount& count, std::string_view bytes) {
  unsigned char carry[3];
  std::memcpy(carry, count.carry, sizeof carry);
  std::size_t carryLength = count.carryLength;
  return count.characters + utf8Characters(carry, carryLength, bytes, true);
}

void ReadPlace::leaveBuffer(const unsigned char* bytes, std::size_t count, std::int64_t start) {
  const std::int64_t end = start + static_cast<std::int64_t>(count);
  const auto from = [&](const LineCount& c) { return c.countedTo + c.carryLength; };
  const auto between = [&](std::int64_t first, std::int64_t last) {
    return std::string_view(reinterpret_cast<const char*>(bytes) + (first - start),
                            static_cast<std::size_t>(last - first));
  };
  if (marked && !markCounted && mark >= start && mark < end) {
    const LineCount& c = markOnPresentLine() ? line : markLine;
    if (from(c) >= start && from(c) <= mark) {
      markCharacters = charactersUpTo(c, between(from(c), mark));
      markCounted = true;
    }
  }
  if (line.start < end && from(line) >= start) {
    std::size_t carryLength = line.carryLength;
    line.characters += utf8Characters(line.carry, carryLength, between(from(line), end), false);
    line.carryLength = static_cast<std::uint8_t>(carryLength);
    line.countedTo = end - line.carryLength;
  }
}

}  // namespace intcheck
