// SPDX-License-Identifier: MIT
#include "framework/numbers/alike_pairs.h"

#include <bit>
#include <cstring>
#include <limits>

#include "framework/numbers/digit_words.h"
#include "framework/scans/run_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/scans/blank_scan.h"

// The loop built for AVX2 and the bit instructions, beside the baseline's,
// where the compiler can build a function for them.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define INTCHECK_ALIKE_WIDE 1
#else
#define INTCHECK_ALIKE_WIDE 0
#endif

namespace intcheck {

PlaceTable::PlaceTable(const ShortValue& tolerance) {
  if (tolerance.significand == 0) return;
  // The table spans the places where the largest distance, significand x
  // 10^(scale - place), runs from past any digit run's (10^16) to 0.
  constexpr std::uint64_t any = std::numeric_limits<std::uint64_t>::max();
  base_ = tolerance.scale - 40;
  below_ = any;
  for (std::int64_t index = 0; index < places; ++index) {
    const std::int64_t power = 40 - index;  // scale - place
    if (power >= 20) {
      most_[index] = any;
    } else if (power >= 0) {
      const WideUnsigned product = static_cast<WideUnsigned>(tolerance.significand) *
                                   static_cast<WideUnsigned>(powersOfTen[power]);
      most_[index] = product > any ? any : static_cast<std::uint64_t>(product);
    } else {
      most_[index] = -power >= 20 ? 0 : tolerance.significand / powersOfTen[-power];
    }
  }
}

PairTolerance::PairTolerance(const ShortValue* absolute, const ShortValue* relative,
                             bool exactIntegers)
    : exactIntegers_(exactIntegers) {
  if (absolute) absolute_ = PlaceTable(*absolute);
  if (relative) {
    relative_ = *relative;
    hasRelative_ = true;
    relativeTable_ = PlaceTable(*relative);
  }
}

#if defined(__SSE2__)

namespace {

// The steps are written once and inlined into two loops: the baseline's
// (SSE2, on every x86-64 processor) and, where the processor has them, the
// one built for AVX2 and the bit instructions that come with it (BMI1, BMI2,
// LZCNT, POPCNT), chosen when the first run is taken. The test of a pair is
// the one step kept out of line, once for each loop.
#define INTCHECK_STEP [[gnu::always_inline]] inline

INTCHECK_STEP std::size_t skipWhitespace(std::string_view view, std::size_t at) {
  while (at < view.size() && isScanWhitespace(view[at])) ++at;
  return at;
}

// SWAR bit count (the x86-64 baseline has no popcount instruction).
INTCHECK_STEP int bitCount(std::uint64_t x) {
  x -= (x >> 1) & 0x5555555555555555u;
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// The bits below `count` (0 to 64).
INTCHECK_STEP std::uint64_t bitsBelow(int count) {
  return count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
}

// Bytes from `first` to `first` + `span`, compared without sign.
INTCHECK_STEP __m128i inRange(__m128i bytes, char first, char span) {
  const __m128i shifted = _mm_sub_epi8(bytes, _mm_set1_epi8(first));
  return _mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(span)), shifted);
}

INTCHECK_STEP std::uint64_t bitsOf(__m128i lanes, int chunk) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(lanes)))
         << (16 * chunk);
}

// One bit per byte of the `16 x Chunks` bytes at a place, for its whitespace
// (the codes 9 to 13 and 32, as everywhere in the framework) and its digits,
// and for where two places hold equal bytes.
template <int Chunks>
struct Masks {
  std::uint64_t spaces = 0;
  std::uint64_t digits = 0;
  INTCHECK_STEP explicit Masks(const char* at) {
    for (int chunk = 0; chunk < Chunks; ++chunk) {
      const __m128i v =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + std::ptrdiff_t{16} * chunk));
      spaces |=
          bitsOf(_mm_or_si128(inRange(v, 9, 4), _mm_cmpeq_epi8(v, _mm_set1_epi8(' '))), chunk);
      digits |= bitsOf(inRange(v, '0', 9), chunk);
    }
  }
};

template <int Chunks>
INTCHECK_STEP std::uint64_t equalBits(const char* a, const char* b) {
  std::uint64_t equal = 0;
  for (int chunk = 0; chunk < Chunks; ++chunk)
    equal |= bitsOf(
        _mm_cmpeq_epi8(
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + std::ptrdiff_t{16} * chunk)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + std::ptrdiff_t{16} * chunk))),
        chunk);
  return equal;
}

// The value of the mantissa digits of the answer's token at `at`, whose
// sign takes `signLength` bytes, whose point is at `point` (-1 for none) and
// whose mantissa ends at `mantissaEnd`, when there are at most 19 of them
// and each part has at most 16, as a ShortValue with the exponent
// `exponent`; false for any other, which readShortNumber then reads.
INTCHECK_STEP bool mantissaValue(const char* at, int signLength, int point, int mantissaEnd,
                                 std::int64_t exponent, ShortValue& value) {
  const int integerDigits = (point < 0 ? mantissaEnd : point) - signLength;
  const int fractionDigits = point < 0 ? 0 : mantissaEnd - point - 1;
  if (integerDigits > 16 || fractionDigits > 16 || integerDigits + fractionDigits > 19)
    return false;
  value.negative = at[0] == '-';
  value.significand = digitsValue16(at + signLength, static_cast<std::size_t>(integerDigits)) *
                          powersOfTen[fractionDigits] +
                      digitsValue16(at + point + 1, static_cast<std::size_t>(fractionDigits));
  value.scale = value.significand == 0 ? 0 : exponent - fractionDigits;
  return true;
}

// The answer's token of `length` bytes (below 32) at `at` and the output's
// at `other`, of the same length, which differ in the bytes `differ`: true
// when they are equal, or numbers written alike and within the tolerance.
// `digits` and `otherDigits` mark their digits from their first bytes on;
// 48 bytes may be read at each.
INTCHECK_STEP bool alikeWithin(const char* at, const char* other, std::uint32_t digits,
                               std::uint32_t otherDigits, std::uint32_t differ, std::size_t length,
                               const PairTolerance& tolerance) {
  if (differ == 0) return true;  // equal tokens
  // The differing bytes: digits in both, at most 16 from first to last.
  const int first = std::countr_zero(differ);
  const int last = 31 - std::countl_zero(differ);
  const std::uint32_t run = (std::uint32_t{2} << last) - (std::uint32_t{1} << first);
  if ((run & ~(digits & otherDigits)) != 0 || last - first >= 16) return false;
  // The answer's shape: [sign] mantissa [mark [sign] exponent digits], the
  // mantissa digits (the run's among them) with at most one point. The
  // bytes that are not digits, but for the leading sign, are the point, the
  // mark and the exponent's sign.
  const int signLength = at[0] == '+' || at[0] == '-' ? 1 : 0;
  std::uint32_t others = ((std::uint32_t{1} << length) - 1) & ~digits & ~std::uint32_t(signLength);
  int point = -1;
  if (others != 0 && at[std::countr_zero(others)] == '.') {
    point = std::countr_zero(others);
    others &= others - 1;
  }
  int mantissaEnd = static_cast<int>(length);
  std::int64_t exponent = 0;
  if (others != 0) {
    mantissaEnd = std::countr_zero(others);
    if ((at[mantissaEnd] | 0x20) != 'e') return false;
    const char sign = at[mantissaEnd + 1];
    const int exponentStart = mantissaEnd + 1 + (sign == '+' || sign == '-' ? 1 : 0);
    const int exponentDigits = static_cast<int>(length) - exponentStart;
    // Past the mark and its sign, 1 to 8 digits.
    if (exponentDigits == 0 || exponentDigits > 8 || (others >> exponentStart) != 0) return false;
    exponent = static_cast<std::int64_t>(
        digitsValue(at + exponentStart, static_cast<std::size_t>(exponentDigits)));
    if (sign == '-') exponent = -exponent;
  } else if (point < 0 && tolerance.exactIntegers()) {
    return false;  // an integer, compared exactly
  }
  if (last >= mantissaEnd) return false;
  // The place of the run's last digit: the point's position (or the
  // mantissa's end) less the digit's, one less where the point comes after
  // it, moved by the exponent.
  const int pointAt = point < 0 ? mantissaEnd : point;
  const std::int64_t place = exponent + pointAt - last - (pointAt > last ? 1 : 0);
  std::uint64_t distance;
  if (first == last) {
    const int d = other[last] - at[last];
    distance = static_cast<std::uint64_t>(d < 0 ? -d : d);
  } else {
    const auto runLength = static_cast<std::size_t>(last - first) + 1;
    const std::uint64_t a = digitsValue16(at + first, runLength);
    const std::uint64_t s = digitsValue16(other + first, runLength);
    distance = a > s ? a - s : s - a;
  }
  if (distance <= tolerance.absoluteMost(place)) return true;
  const ShortValue* relative = tolerance.relative();
  if (!relative) return false;
  // |a| is at least 10^k where its first digit, not a 0, has the place
  // 10^k: where that is enough, the answer's value is not needed.
  if (at[signLength] != '0' && at[signLength] != '.' &&
      distance <= tolerance.relativeMost(place, exponent + pointAt - signLength - 1))
    return true;
  ShortValue answer;
  if (!mantissaValue(at, signLength, point, mantissaEnd, exponent, answer) &&
      readShortNumber({at, 48}, answer) != length)
    return false;
  // distance x 10^place <= r x |a| in one product each way where both fit
  // in 128 bits, as they mostly do.
  const WideUnsigned width = static_cast<WideUnsigned>(relative->significand) *
                             static_cast<WideUnsigned>(answer.significand);
  const std::int64_t power = place - relative->scale - answer.scale;
  if (power >= 0 && power <= 19)
    return static_cast<WideUnsigned>(distance) * powersOfTen[power] <= width;
  if (power < 0 && power >= -19 && (width >> 64) == 0)
    return distance <= width * powersOfTen[-power];
  return shortDistanceWithin(distance, place, answer, nullptr, relative);
}

#if INTCHECK_ALIKE_WIDE
#define INTCHECK_WIDE __attribute__((target("avx2,bmi,bmi2,lzcnt,popcnt")))
#else
#define INTCHECK_WIDE
#endif

[[gnu::noinline]] bool alikeBaseline(const char* at, const char* other, std::uint32_t digits,
                                     std::uint32_t otherDigits, std::uint32_t differ,
                                     std::size_t length, const PairTolerance& tolerance) {
  return alikeWithin(at, other, digits, otherDigits, differ, length, tolerance);
}

[[gnu::noinline]] INTCHECK_WIDE bool alikeWide(const char* at, const char* other,
                                               std::uint32_t digits, std::uint32_t otherDigits,
                                               std::uint32_t differ, std::size_t length,
                                               const PairTolerance& tolerance) {
  return alikeWithin(at, other, digits, otherDigits, differ, length, tolerance);
}

template <bool wide>
INTCHECK_STEP bool alikeTest(const char* at, const char* other, std::uint32_t digits,
                             std::uint32_t otherDigits, std::uint32_t differ, std::size_t length,
                             const PairTolerance& tolerance) {
  return wide ? alikeWide(at, other, digits, otherDigits, differ, length, tolerance)
              : alikeBaseline(at, other, digits, otherDigits, differ, length, tolerance);
}

// Where a run of pairs stands: the next tokens' starts, and what is taken.
// (cppcheck sees no use of the members: they are used in templates only.)
struct Progress {
  // cppcheck-suppress unusedStructMember
  std::size_t a;  // the answer's next token
  // cppcheck-suppress unusedStructMember
  std::size_t o;  // the output's
  // cppcheck-suppress unusedStructMember
  AlikeRun taken;
};

// One pair from the windows at its tokens' starts; false when it is not
// taken (the windows past the views' ends included).
template <bool wide>
INTCHECK_STEP bool takeOnePair(std::string_view answer, std::string_view output, Progress& at,
                               const PairTolerance& tolerance) {
  if (at.a + 48 > answer.size() || at.o + 48 > output.size()) return false;
  const char* a = answer.data() + at.a;
  const char* o = output.data() + at.o;
  const Masks<2> w(a);
  const Masks<2> v(o);
  const auto spaces = static_cast<std::uint32_t>(w.spaces);
  const auto otherSpaces = static_cast<std::uint32_t>(v.spaces);
  if (spaces == 0 || otherSpaces == 0) return false;
  const auto length = static_cast<std::size_t>(std::countr_zero(spaces));
  if (static_cast<std::size_t>(std::countr_zero(otherSpaces)) != length) return false;
  const auto differ =
      static_cast<std::uint32_t>(~equalBits<2>(a, o)) & ((std::uint32_t{1} << length) - 1);
  if (differ != 0 &&
      !alikeTest<wide>(a, o, static_cast<std::uint32_t>(w.digits),
                       static_cast<std::uint32_t>(v.digits), differ, length, tolerance))
    return false;
  ++at.taken.pairs;
  at.taken.answerEnd = at.a + length;
  at.taken.outputEnd = at.o + length;
  const std::uint32_t after = ~spaces >> length;
  const std::uint32_t otherAfter = ~otherSpaces >> length;
  at.a = after != 0 ? at.taken.answerEnd + static_cast<std::size_t>(std::countr_zero(after))
                    : skipWhitespace(answer, at.a + 32);
  at.o = otherAfter != 0
             ? at.taken.outputEnd + static_cast<std::size_t>(std::countr_zero(otherAfter))
             : skipWhitespace(output, at.o + 32);
  return true;
}

// What a block step did.
enum class Block : std::uint8_t { Taken, Stopped, TooShort };

// The pairs whose tokens lie whole in the 64 bytes from both starts, while
// the two are laid out alike (whitespace at the same places): the masks are
// made once for the block, and a pair of equal tokens costs nothing more.
// Taken: every such pair was; Stopped: a pair was not, and the ones before
// it are taken; TooShort: no pair lies so, and nothing is taken.
template <bool wide>
INTCHECK_STEP Block takeBlock(std::string_view answer, std::string_view output, Progress& at,
                              const PairTolerance& tolerance) {
  const char* a = answer.data() + at.a;
  const char* o = output.data() + at.o;
  const Masks<4> w(a);
  const Masks<4> v(o);
  const std::uint64_t mismatch = w.spaces ^ v.spaces;
  const int alike = mismatch != 0 ? std::countr_zero(mismatch) : 64;
  // The ends of the tokens (the whitespace byte after each) where the
  // layouts agree up to them; the block starts at a token.
  const std::uint64_t ends = w.spaces & ~(w.spaces << 1) & bitsBelow(alike);
  if (ends == 0) return Block::TooShort;
  const int lastEnd = 63 - std::countl_zero(ends);
  const std::uint64_t region = bitsBelow(lastEnd);
  const std::uint64_t starts = ~w.spaces & ((w.spaces << 1) | 1);
  std::uint64_t differ = ~equalBits<4>(a, o) & ~w.spaces & region;
  while (differ != 0) {
    const int p = std::countr_zero(differ);
    const std::uint64_t before = w.spaces & bitsBelow(p);
    const int start = before != 0 ? 64 - std::countl_zero(before) : 0;
    const int end = std::countr_zero(w.spaces & ~bitsBelow(p));
    const int length = end - start;
    if (length >= 32 ||
        !alikeTest<wide>(
            a + start, o + start, static_cast<std::uint32_t>(w.digits >> start),
            static_cast<std::uint32_t>(v.digits >> start),
            static_cast<std::uint32_t>(differ >> start) & ((std::uint32_t{1} << length) - 1),
            static_cast<std::size_t>(length), tolerance)) {
      // The pairs before this one are taken.
      const std::uint64_t earlier = ends & bitsBelow(start);
      if (earlier != 0) {
        const auto last = static_cast<std::size_t>(63 - std::countl_zero(earlier));
        at.taken.pairs += static_cast<std::size_t>(bitCount(starts & bitsBelow(start)));
        at.taken.answerEnd = at.a + last;
        at.taken.outputEnd = at.o + last;
      }
      return Block::Stopped;
    }
    differ &= ~bitsBelow(end);
  }
  at.taken.pairs += static_cast<std::size_t>(bitCount(starts & region));
  at.taken.answerEnd = at.a + static_cast<std::size_t>(lastEnd);
  at.taken.outputEnd = at.o + static_cast<std::size_t>(lastEnd);
  // The next tokens: in the answer's block, and at the same place in the
  // output's when the layouts agree that far.
  const std::uint64_t next = ~w.spaces & ~bitsBelow(lastEnd);
  if (next == 0) {
    at.a = skipWhitespace(answer, at.a + 64);
    at.o = skipWhitespace(output, at.taken.outputEnd);
    return Block::Taken;
  }
  const int nextStart = std::countr_zero(next);
  at.a += static_cast<std::size_t>(nextStart);
  at.o = nextStart < alike ? at.o + static_cast<std::size_t>(nextStart)
                           : skipWhitespace(output, at.taken.outputEnd);
  return Block::Taken;
}

template <bool wide>
INTCHECK_STEP AlikeRun takeAll(std::string_view answer, std::size_t answerFrom,
                               std::string_view output, std::size_t outputFrom,
                               const PairTolerance& tolerance) {
  Progress at{skipWhitespace(answer, answerFrom),
              skipWhitespace(output, outputFrom),
              {0, answerFrom, outputFrom}};
  if constexpr (std::endian::native != std::endian::little) return at.taken;
  // Blocks while 64 bytes and the 48 a pair's reading may look at after its
  // start lie in both views; single pairs where no whole pair lies in a
  // block, and near the views' ends.
  for (;;) {
    if (at.a + 112 <= answer.size() && at.o + 112 <= output.size()) {
      const Block block = takeBlock<wide>(answer, output, at, tolerance);
      if (block == Block::Taken) continue;
      if (block == Block::Stopped) break;
    }
    if (!takeOnePair<wide>(answer, output, at, tolerance)) break;
  }
  return at.taken;
}

AlikeRun takeBaseline(std::string_view answer, std::size_t answerFrom, std::string_view output,
                      std::size_t outputFrom, const PairTolerance& tolerance) {
  return takeAll<false>(answer, answerFrom, output, outputFrom, tolerance);
}

INTCHECK_WIDE AlikeRun takeWide(std::string_view answer, std::size_t answerFrom,
                                std::string_view output, std::size_t outputFrom,
                                const PairTolerance& tolerance) {
  return takeAll<true>(answer, answerFrom, output, outputFrom, tolerance);
}

#undef INTCHECK_STEP
#undef INTCHECK_WIDE

}  // namespace

AlikeRun takeAlikePairs(std::string_view answer, std::size_t answerFrom, std::string_view output,
                        std::size_t outputFrom, const PairTolerance& tolerance) {
  static const auto chosen =
      INTCHECK_ALIKE_WIDE && blankScan::haveAvx2WithBitInstructions() ? takeWide : takeBaseline;
  return chosen(answer, answerFrom, output, outputFrom, tolerance);
}

AlikeRun takeAlikePairsBaseline(std::string_view answer, std::size_t answerFrom,
                                std::string_view output, std::size_t outputFrom,
                                const PairTolerance& tolerance) {
  return takeBaseline(answer, answerFrom, output, outputFrom, tolerance);
}

#else

AlikeRun takeAlikePairs(std::string_view, std::size_t answerFrom, std::string_view,
                        std::size_t outputFrom, const PairTolerance&) {
  return {0, answerFrom, outputFrom};
}

AlikeRun takeAlikePairsBaseline(std::string_view, std::size_t answerFrom, std::string_view,
                                std::size_t outputFrom, const PairTolerance&) {
  return {0, answerFrom, outputFrom};
}

#endif

}  // namespace intcheck
