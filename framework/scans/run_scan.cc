// SPDX-License-Identifier: MIT
#include "framework/scans/run_scan.h"

#include <bit>

#include "framework/texts/char_set.h"

#include "framework/scans/blank_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// AVX2 where the processor has it, chosen when the program runs, for the
// long blocks; the build itself assumes the baseline x86-64 (SSE2).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define INTCHECK_RUN_SCAN_AVX2 1
#include <immintrin.h>
#else
#define INTCHECK_RUN_SCAN_AVX2 0
#endif

namespace intcheck {
namespace {

// The wide tests take whitespace as the codes 9 to 13 and 32, as
// isScanWhitespace does; the rules' whitespace set must be the same.
constexpr bool sameAsWhitespaceChars() {
  for (int code = 0; code < 256; ++code) {
    const bool wide = (code >= 9 && code <= 13) || code == 32;
    if (WhitespaceChars.contains(static_cast<unsigned char>(code)) != wide ||
        isScanWhitespace(static_cast<char>(code)) != wide)
      return false;
  }
  return true;
}
static_assert(sameAsWhitespaceChars(), "the wide whitespace test tests other codes");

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

// One bit per byte, set where the 16 at `a` and `b` are equal and `a`'s is
// not whitespace.
unsigned equalTokenBits(const char* a, const char* b) {
  const __m128i chunk = load(a);
  return bitsOf(_mm_andnot_si128(whitespaceIn(chunk), _mm_cmpeq_epi8(chunk, load(b))));
}

#else

// Without SSE2 every scan is the byte loop after its wide part, which then
// takes nothing.
constexpr std::size_t width = 1;
constexpr unsigned allBits = 1;
unsigned whitespaceBits(const char* from) { return isScanWhitespace(*from) ? 1 : 0; }
unsigned lineFeedBits(const char* from) { return *from == '\n' ? 1 : 0; }
unsigned equalBits(const char* a, const char* b) { return *a == *b ? 1 : 0; }
unsigned equalTokenBits(const char* a, const char* b) {
  return *a == *b && !isScanWhitespace(*a) ? 1 : 0;
}

#endif

// The highest set bit's place in a mask that has one.
std::size_t highestBit(unsigned bits) { return static_cast<std::size_t>(31 - std::countl_zero(bits)); }

// Blocks from this long on are worth asking the processor about AVX2.
constexpr std::size_t longBlock = 512;

#if INTCHECK_RUN_SCAN_AVX2

// -1 until a first long block asks, then whether AVX2 is there: asking
// costs more than a small run spends on all its scans.
int avx2Present = -1;

bool useAvx2(std::size_t count) {
  if (count < longBlock) return false;
  if (avx2Present < 0) avx2Present = blankScan::haveAvx2() ? 1 : 0;
  return avx2Present == 1;
}

__attribute__((target("avx2"))) inline __m256i load32(const char* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

// Each whitespace byte of `chunk` as all ones: a byte below 128 picks the
// entry of the table at its low four bits, which is the one whitespace code
// with those bits (32 at 0, 9 to 13 at theirs) or 0, and only whitespace
// equals its entry; a byte from 128 up picks 0.
__attribute__((target("avx2"))) inline __m256i whitespaceIn32(__m256i chunk) {
  const __m256i table = _mm256_setr_epi8(32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 13, 0, 0,  //
                                         32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 11, 12, 13, 0, 0);
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, chunk), chunk);
}

__attribute__((target("avx2"))) std::size_t equalLength32(const char* a, const char* b,
                                                          std::size_t count) {
  std::size_t at = 0;
  for (; count - at >= 32; at += 32) {
    const auto equal = static_cast<unsigned>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(load32(a + at), load32(b + at))));
    if (equal != 0xFFFFFFFFu) return at + static_cast<std::size_t>(std::countr_zero(~equal));
  }
  return at;
}

__attribute__((target("avx2"))) std::size_t equalTokenLength32(const char* a, const char* b,
                                                               std::size_t count) {
  std::size_t at = 0;
  for (; count - at >= 32; at += 32) {
    const __m256i chunk = load32(a + at);
    const auto same = static_cast<unsigned>(_mm256_movemask_epi8(
        _mm256_andnot_si256(whitespaceIn32(chunk), _mm256_cmpeq_epi8(chunk, load32(b + at)))));
    if (same != 0xFFFFFFFFu) return at + static_cast<std::size_t>(std::countr_zero(~same));
  }
  return at;
}

__attribute__((target("avx2"))) std::size_t firstWhitespace32(const char* bytes,
                                                              std::size_t count) {
  std::size_t at = 0;
  for (; count - at >= 32; at += 32) {
    const auto found =
        static_cast<unsigned>(_mm256_movemask_epi8(whitespaceIn32(load32(bytes + at))));
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
  return at;
}

// The sum of the 32 byte counters of `sums`.
__attribute__((target("avx2"))) inline std::uint64_t total32(__m256i sums) {
  const __m256i quarters = _mm256_sad_epu8(sums, _mm256_setzero_si256());
  return static_cast<std::uint64_t>(_mm256_extract_epi64(quarters, 0)) +
         static_cast<std::uint64_t>(_mm256_extract_epi64(quarters, 1)) +
         static_cast<std::uint64_t>(_mm256_extract_epi64(quarters, 2)) +
         static_cast<std::uint64_t>(_mm256_extract_epi64(quarters, 3));
}

// countRun's wide part: the whole steps of 32 bytes, counted as the SSE2
// loop counts; `afterWhitespace` is updated to the last byte taken.
__attribute__((target("avx2"))) std::size_t countRun32(const char* bytes, std::size_t count,
                                                       bool& afterWhitespace, RunCount& run) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i previous = afterWhitespace ? _mm256_set1_epi8(-1) : zero;
  std::size_t at = 0;
  while (count - at >= 32) {
    __m256i tokenSums = zero;
    __m256i lineSums = zero;
    for (int step = 0; step < 255 && count - at >= 32; ++step, at += 32) {
      const __m256i chunk = load32(bytes + at);
      const __m256i space = whitespaceIn32(chunk);
      // Each byte's predecessor: the chunk moved up one byte, the previous
      // chunk's last byte first.
      const __m256i spaceBefore =
          _mm256_alignr_epi8(space, _mm256_permute2x128_si256(previous, space, 0x21), 15);
      tokenSums = _mm256_sub_epi8(tokenSums, _mm256_andnot_si256(space, spaceBefore));
      lineSums = _mm256_sub_epi8(lineSums, _mm256_cmpeq_epi8(chunk, _mm256_set1_epi8('\n')));
      previous = space;
    }
    run.tokens += total32(tokenSums);
    run.lineFeeds += total32(lineSums);
  }
  if (at > 0)
    afterWhitespace = (static_cast<unsigned>(_mm256_movemask_epi8(previous)) >> 31) != 0;
  return at;
}

#else

bool useAvx2(std::size_t) { return false; }
std::size_t equalLength32(const char*, const char*, std::size_t) { return 0; }
std::size_t equalTokenLength32(const char*, const char*, std::size_t) { return 0; }
std::size_t firstWhitespace32(const char*, std::size_t) { return 0; }
std::size_t countRun32(const char*, std::size_t, bool&, RunCount&) { return 0; }

#endif

}  // namespace

std::size_t equalLength(const char* a, const char* b, std::size_t count) {
  // The AVX2 steps stop at the first difference or the last whole step.
  std::size_t at = 0;
  if (useAvx2(count)) {
    at = equalLength32(a, b, count);
    if (count - at >= 32) return at;
  }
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

std::size_t equalTokenLength(const char* a, const char* b, std::size_t count) {
  std::size_t at = 0;
  if (useAvx2(count)) {
    at = equalTokenLength32(a, b, count);
    if (count - at >= 32) return at;
  }
  for (; count - at >= width; at += width) {
    const unsigned same = equalTokenBits(a + at, b + at);
    if (same != allBits) return at + static_cast<std::size_t>(std::countr_zero(~same));
  }
  while (at < count && a[at] == b[at] && !isScanWhitespace(a[at])) ++at;
  return at;
}

std::size_t firstWhitespace(const char* bytes, std::size_t count) {
  std::size_t at = 0;
  if (useAvx2(count)) {
    at = firstWhitespace32(bytes, count);
    if (count - at >= 32) return at;
  }
  for (; count - at >= width; at += width) {
    const unsigned found = whitespaceBits(bytes + at);
    if (found != 0) return at + static_cast<std::size_t>(std::countr_zero(found));
  }
  while (at < count && !isScanWhitespace(bytes[at])) ++at;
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
    const bool space = isScanWhitespace(bytes[from]);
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

std::size_t findTokens(const char* bytes, std::size_t count, std::uint32_t* starts,
                       std::uint32_t* ends, std::size_t most) {
  std::size_t found = 0;   // tokens whole so far
  std::size_t started = 0;  // tokens started so far
  bool before = true;       // the byte before the part looked at is whitespace
  std::size_t at = 0;
  // A whitespace mask of 64 bytes at a time: a token starts at a byte that
  // is not whitespace after one that is, and ends at a whitespace byte
  // after one that is not.
  while (found < most && count - at >= 64 && at + 64 <= 0xFFFFFFFFu) {
    std::uint64_t space = 0;
    for (std::size_t part = 0; part < 64; part += width) {
      const std::uint64_t bits = whitespaceBits(bytes + at + part);
      space |= bits << part;
    }
    const std::uint64_t shifted = (space << 1) | (before ? 1 : 0);
    std::uint64_t startBits = ~space & shifted;
    std::uint64_t endBits = space & ~shifted;
    before = (space >> 63) != 0;
    while (startBits != 0 && started < most) {
      starts[started++] = static_cast<std::uint32_t>(at + std::countr_zero(startBits));
      startBits &= startBits - 1;
    }
    while (endBits != 0 && found < started) {
      ends[found++] = static_cast<std::uint32_t>(at + std::countr_zero(endBits));
      endBits &= endBits - 1;
    }
    at += 64;
  }
  // The rest a byte at a time.
  for (; found < most && at < count && at < 0xFFFFFFFFu; ++at) {
    const bool space = isScanWhitespace(bytes[at]);
    if (!space && before && started < most) starts[started++] = static_cast<std::uint32_t>(at);
    if (space && !before && found < started) ends[found++] = static_cast<std::uint32_t>(at);
    before = space;
  }
  return found;
}

RunCount countRun(const char* bytes, std::size_t count, bool afterWhitespace) {
  RunCount run;
  std::size_t at = 0;
  if (useAvx2(count)) {
    at = countRun32(bytes, count, afterWhitespace, run);
    bytes += at;
    count -= at;
    at = 0;
  }
  unsigned before = afterWhitespace ? 1 : 0;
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
    const bool space = isScanWhitespace(bytes[at]);
    if (!space && before != 0) ++run.tokens;
    if (bytes[at] == '\n') ++run.lineFeeds;
    before = space ? 1 : 0;
  }
  return run;
}

}  // namespace intcheck
