// SPDX-License-Identifier: MIT
#include "framework/scans/blank_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "framework/texts/char_set.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// AVX2 is used where the processor has it, chosen when the program runs:
// the build itself assumes no more than the baseline x86-64 (SSE2).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define INTCHECK_BLANK_SCAN_AVX2 1
#include <cpuid.h>
#include <immintrin.h>
#else
#define INTCHECK_BLANK_SCAN_AVX2 0
#endif

namespace intcheck::blankScan {
namespace {

// The wide searches test for exactly these four codes; the streams' blank
// set must be the same.
constexpr bool sameAsBlankChars() {
  for (int code = 0; code < 256; ++code) {
    const bool wide = code == 9 || code == 10 || code == 13 || code == 32;
    if (BlankChars.contains(static_cast<unsigned char>(code)) != wide)
      return false;
  }
  return true;
}
static_assert(sameAsBlankChars(), "the wide blank search tests other codes");

constexpr bool isBlank(unsigned char byte) {
  return byte == 32 || byte == 9 || byte == 10 || byte == 13;
}

constexpr std::uint64_t lows = 0x0101010101010101u;
constexpr std::uint64_t sevenBits = 0x7F7F7F7F7F7F7F7Fu;

// 0x80 in every byte of `word` that is zero, 0 in every other byte; exact,
// with no carries between bytes.
constexpr std::uint64_t zeroBytes(std::uint64_t word) {
  return ~(((word & sevenBits) + sevenBits) | word | sevenBits);
}

// 0x80 in every byte of `word` that is a blank.
constexpr std::uint64_t blankBytes(std::uint64_t word) {
  return zeroBytes(word ^ (lows * 32)) | zeroBytes(word ^ (lows * 9)) |
         zeroBytes(word ^ (lows * 10)) | zeroBytes(word ^ (lows * 13));
}

}  // namespace

std::size_t bytewise(const unsigned char* bytes, std::size_t count) {
  std::size_t at = 0;
  while (at < count && isBlank(bytes[at])) ++at;
  return at;
}

std::size_t wordwise(const unsigned char* bytes, std::size_t count) {
  std::size_t at = 0;
  for (; count - at >= 8; at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    const std::uint64_t others = ~blankBytes(word) & (lows * 0x80);
    if (others != 0) {
      // The first byte in memory order is the lowest on a little-endian
      // machine and the highest on a big-endian one.
      const int bit = std::endian::native == std::endian::little
                          ? std::countr_zero(others)
                          : std::countl_zero(others);
      return at + static_cast<std::size_t>(bit / 8);
    }
  }
  return at + bytewise(bytes + at, count - at);
}

#if defined(__SSE2__)

bool haveSse2() { return true; }

std::size_t sse2(const unsigned char* bytes, std::size_t count) {
  const __m128i space = _mm_set1_epi8(32);
  const __m128i tab = _mm_set1_epi8(9);
  const __m128i lineFeed = _mm_set1_epi8(10);
  const __m128i carriageReturn = _mm_set1_epi8(13);
  // A mask with one bit per byte of the 16 at `from`, set for each blank.
  const auto blanks = [&](const unsigned char* from) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i found = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab)),
        _mm_or_si128(_mm_cmpeq_epi8(chunk, lineFeed),
                     _mm_cmpeq_epi8(chunk, carriageReturn)));
    return static_cast<unsigned>(_mm_movemask_epi8(found));
  };
  std::size_t at = 0;
  // Four chunks per step while the run goes on: long blank runs are the case
  // worth speeding up.
  for (; count - at >= 64; at += 64) {
    const unsigned all = blanks(bytes + at) & blanks(bytes + at + 16) &
                         blanks(bytes + at + 32) & blanks(bytes + at + 48);
    if (all != 0xFFFF) break;
  }
  for (; count - at >= 16; at += 16) {
    const unsigned mask = blanks(bytes + at);
    if (mask != 0xFFFF)
      return at + static_cast<std::size_t>(std::countr_zero(~mask));
  }
  return at + bytewise(bytes + at, count - at);
}

#else

bool haveSse2() { return false; }

std::size_t sse2(const unsigned char* bytes, std::size_t count) {
  return wordwise(bytes, count);
}

#endif

#if INTCHECK_BLANK_SCAN_AVX2

bool haveAvx2() {
  // Two cpuid requests, each costing microseconds under a hypervisor. Every
  // processor with AVX answers the request for leaf 7.
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(1, a, b, c, d);
  // The processor has AVX and the system saves its registers ...
  if ((c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) return false;
  unsigned low = 0, high = 0;
  __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
  if ((low & 6) != 6) return false;  // ... both the SSE and the AVX halves
  __cpuid_count(7, 0, a, b, c, d);
  return (b & bit_AVX2) != 0;
}

bool haveAvx2WithBitInstructions() {
  if (!haveAvx2()) return false;
  unsigned a = 0, b = 0, c = 0, d = 0;
  __cpuid(1, a, b, c, d);
  if ((c & bit_POPCNT) == 0) return false;
  __cpuid_count(7, 0, a, b, c, d);
  if ((b & bit_BMI) == 0 || (b & bit_BMI2) == 0) return false;
  __cpuid(0x80000001, a, b, c, d);
  return (c & bit_LZCNT) != 0;
}

namespace {

// Each byte of `chunk` that is a blank as all ones, every other byte zero.
// A byte below 128 picks the entry of `table` at its low four bits; the entry
// is the one blank with those bits (9, 10, 13 or 32), or 0 where none has
// them, and only a blank equals its entry. A byte from 128 up picks 0.
__attribute__((target("avx2"))) inline __m256i blanksIn(__m256i chunk,
                                                        __m256i table) {
  return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(table, chunk), chunk);
}

__attribute__((target("avx2"))) inline __m256i load32(const unsigned char* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t avx2(const unsigned char* bytes,
                                                 std::size_t count) {
  // The table twice, as the shuffle looks up within each 16-byte half.
  const __m256i table = _mm256_setr_epi8(
      32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0,  //
      32, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 0, 0, 13, 0, 0);
  std::size_t at = 0;
  for (; count - at >= 128; at += 128) {
    const __m256i all = _mm256_and_si256(
        _mm256_and_si256(blanksIn(load32(bytes + at), table),
                         blanksIn(load32(bytes + at + 32), table)),
        _mm256_and_si256(blanksIn(load32(bytes + at + 64), table),
                         blanksIn(load32(bytes + at + 96), table)));
    if (static_cast<unsigned>(_mm256_movemask_epi8(all)) != 0xFFFFFFFFu) break;
  }
  for (; count - at >= 32; at += 32) {
    const auto mask = static_cast<unsigned>(
        _mm256_movemask_epi8(blanksIn(load32(bytes + at), table)));
    if (mask != 0xFFFFFFFFu)
      return at + static_cast<std::size_t>(std::countr_zero(~mask));
  }
  return at + sse2(bytes + at, count - at);
}

#else

bool haveAvx2() { return false; }

bool haveAvx2WithBitInstructions() { return false; }

std::size_t avx2(const unsigned char* bytes, std::size_t count) {
  return sse2(bytes, count);
}

#endif

}  // namespace intcheck::blankScan

namespace intcheck {
namespace {

using Scan = std::size_t (*)(const unsigned char*, std::size_t);

// Chosen when a first long run is met, not at start-up: asking the processor
// costs more than a small run of the checker spends on all its blanks.
Scan chosenScan = nullptr;

Scan widestScan() {
  if (blankScan::haveAvx2()) return blankScan::avx2;
  if (blankScan::haveSse2()) return blankScan::sse2;
  return blankScan::wordwise;
}

// Runs up to this long (the blanks between tokens, line ends) are taken by
// the baseline search alone.
constexpr std::size_t shortRun = 64;

}  // namespace

std::size_t blankRunLength(const unsigned char* bytes, std::size_t count) {
  if (count <= shortRun) return blankScan::sse2(bytes, count);
  const std::size_t run = blankScan::sse2(bytes, shortRun);
  if (run < shortRun) return run;
  if (chosenScan == nullptr) chosenScan = widestScan();
  return shortRun + chosenScan(bytes + shortRun, count - shortRun);
}

}  // namespace intcheck
