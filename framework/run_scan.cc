// SPDX-License-Identifier: MIT
#include "framework/run_scan.h"

#include <bit>

#include "framework/char_set.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace intcheck {
namespace {

// The wide tests take whitespace as the codes 9 to 13 and 32; the rules'
// whitespace set must be the same.
constexpr bool sameAsWhitespaceChars() {
  for (int code = 0; code < 256; ++code) {
    const bool wide = (code >= 9 && code <= 13) || code == 32;
    if (WhitespaceChars.contains(static_cast<unsigned char>(code)) != wide) return false;
  }
  return true;
}
static_assert(sameAsWhitespaceChars(), "the wide whitespace test tests other codes");

constexpr bool isWhitespace(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code == 32 || static_cast<unsigned char>(code - 9) < 5;
}

#if defined(__SSE2__)

constexpr std::size_t width = 16;
constexpr unsigned allBits = 0xFFFF;

__m128i load(const char* from) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)); }

unsigned bitsOf(__m128i bytes) { return static_cast<unsigned>(_mm_movemask_epi8(bytes)); }

// Each whitespace byte of `chunk` as all ones, every other byte zero: the
// codes 9 to 13 are those that, less 9, are at most 4 unsigned.
__m128i whitespaceIn(__m128i chunk) {
  const __m128i shifted = _mm_sub_epi8(chunk, _mm_set1_epi8(9));
  const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(4)), shifted);
  return _mm_or_si128(low, _mm_cmpeq_epi8(chunk, _mm_set1_epi8(32)));
}

// One bit per byte of the 16 at `from`, set for each whitespace byte.
unsigned whitespaceBits(const char* from) { return bitsOf(whitespaceIn(load(from))); }

// One bit per byte of the 16 at `from`, set for each line feed.
unsigned lineFeedBits(const char* from) {
  return bitsOf(_mm_cmpeq_epi8(load(from), _mm_set1_epi8('\n')));
}

// One bit per byte, set where the 16 at `a` and `b` are equal.
unsigned equalBits(const char* a, const char* b) {
  return bitsOf(_mm_cmpeq_epi8(load(a), load(b)));
}

#else

// Without SSE2 every scan is the byte loop after its wide part, which then
// takes nothing.
constexpr std::size_t width = 1;
constexpr unsigned allBits = 1;
unsigned whitespaceBits(const char* from) { return isWhitespace(*from) ? 1 : 0; }
unsigned lineFeedBits(const char* from) { return *from == '\n' ? 1 : 0; }
unsigned equalBits(const char* a, const char* b) { return *a == *b ? 1 : 0; }

#endif

// The highest set bit's place in a mask that has one.
std::size_t highestBit(unsigned bits) { return static_cast<std::size_t>(31 - std::countl_zero(bits)); }

}  // namespace

std::size_t equalLength(const char* a, const char* b, std::size_t count) {
  std::size_t at = 0;
  // Four chunks at a time while they are all equal: long equal runs are the
  // case worth speeding up.
  for (; count - at >= 4 * width; at += 4 * width) {
    const unsigned all = equalBits(a + at, b + at) & equalBits(a + at + width, b + at + width) &
                         equalBits(a + at + 2 * width, b + at + 2 * width) &
                         equalBits(a + at + 3 * width, b + at + 3 * width);
    if (all != allBits) break;
  }
  for (; count - at >= width; at += width) {
    const unsigned equal = equalBits(a + at, b + at);
    if (equal != allBits) return at + static_cast<std::size_t>(std::countr_zero(~equal));
  }
  while (at < count && a[at] == b[at]) ++at;
  return at;
}

std::size_t firstWhitespace(const char* bytes, std::size_t count) {
  std::size_t at = 0;
  for (; count - at >= width; at += width) {
    const unsigned found = whitespaceBits(bytes + at);
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
  while (at < count && !isWhitespace(bytes[at])) ++at;
  return at;
}

std::size_t lastTokenEnd(const char* bytes, std::size_t count) {
  // From the end backwards; `nextIsWhitespace` is the bit of the byte after
  // the part looked at, none after the block.
  std::size_t from = count;
  unsigned nextIsWhitespace = 0;
  while (from >= width) {
    from -= width;
    const unsigned space = whitespaceBits(bytes + from);
    const unsigned ends =
        ~space & ((space >> 1) | (nextIsWhitespace << (width - 1))) & allBits;
    if (ends != 0) return from + highestBit(ends) + 1;
    nextIsWhitespace = space & 1;
  }
  while (from > 0) {
    --from;
    const bool space = isWhitespace(bytes[from]);
    if (!space && nextIsWhitespace != 0) return from + 1;
    nextIsWhitespace = space ? 1 : 0;
  }
  return 0;
}

std::size_t lastLineEnd(const char* bytes, std::size_t count) {
  std::size_t from = count;
  while (from >= width) {
    from -= width;
    const unsigned found = lineFeedBits(bytes + from);
    if (found != 0) return from + highestBit(found) + 1;
  }
  while (from > 0) {
    --from;
    if (bytes[from] == '\n') return from + 1;
  }
  return 0;
}

RunCount countRun(const char* bytes, std::size_t count, bool afterWhitespace) {
  RunCount run;
  unsigned before = afterWhitespace ? 1 : 0;
  std::size_t at = 0;
#if defined(__SSE2__)
  // Counted in the bytes of two vectors, each byte of a token start or a
  // line feed subtracting its all-ones (-1) from its place, and summed into
  // the totals before any byte can pass 255. (A processor of the baseline
  // has no instruction to count a mask's bits.)
  const __m128i zero = _mm_setzero_si128();
  __m128i previous = afterWhitespace ? _mm_set1_epi8(-1) : zero;  // whitespace before
  auto total = [&zero](__m128i sums) {
    const __m128i halves = _mm_sad_epu8(sums, zero);
    return static_cast<std::uint64_t>(_mm_cvtsi128_si32(halves)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si32(_mm_srli_si128(halves, 8)));
  };
  while (count - at >= width) {
    __m128i tokenSums = zero;
    __m128i lineSums = zero;
    for (int step = 0; step < 255 && count - at >= width; ++step, at += width) {
      const __m128i chunk = load(bytes + at);
      const __m128i space = whitespaceIn(chunk);
      const __m128i spaceBefore =
          _mm_or_si128(_mm_slli_si128(space, 1), _mm_srli_si128(previous, 15));
      tokenSums = _mm_sub_epi8(tokenSums, _mm_andnot_si128(space, spaceBefore));
      lineSums = _mm_sub_epi8(lineSums, _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\n')));
      previous = space;
    }
    run.tokens += total(tokenSums);
    run.lineFeeds += total(lineSums);
  }
  if (at > 0) before = (bitsOf(previous) >> 15) & 1;
#endif
  for (; at < count; ++at) {
    const bool space = isWhitespace(bytes[at]);
    if (!space && before != 0) ++run.tokens;
    if (bytes[at] == '\n') ++run.lineFeeds;
    before = space ? 1 : 0;
  }
  return run;
}

}  // namespace intcheck
