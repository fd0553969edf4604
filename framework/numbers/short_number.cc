// SPDX-License-Identifier: MIT
#include "framework/numbers/short_number.h"

#include <bit>
#include <cstring>

#include "framework/numbers/digit_words.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace intcheck {

// ---- Short values ------------------------------------------------------------

namespace {

// 10^0 to 10^38, as wide integers.
constexpr struct WidePowers {
  WideInteger power[39] = {};
  constexpr WidePowers() {
    power[0] = 1;
    for (int i = 1; i < 39; ++i) power[i] = power[i - 1] * 10;
  }
} widePowers;

// 10^power for power 0 to 38.
WideInteger widePowerOfTen(std::int64_t power) { return widePowers.power[power]; }

// The bound below which short ends are kept: sums of two stay below 10^38.
constexpr WideInteger shortLimit = widePowers.power[37];

// shortLimit / 10^p for p from 0 to 37: what may be scaled by 10^p.
constexpr struct ScalableLimits {
  WideInteger limit[38] = {};
  constexpr ScalableLimits() {
    for (int p = 0; p < 38; ++p) limit[p] = shortLimit / widePowers.power[p];
  }
} scalableLimits;

// `value` x 10^`power` in place, false (and `value` unchanged) when that
// would reach shortLimit.
bool scaleUp(WideInteger& value, std::int64_t power) {
  if (value == 0) return true;
  if (power > 37) return false;
  const WideInteger magnitude = value < 0 ? -value : value;
  if (magnitude >= scalableLimits.limit[power]) return false;
  value *= widePowerOfTen(power);
  return true;
}

// -1, 0 or 1 as m x 10^power is below, equal to or above `end`, for m and
// `end` above 0.
int compareMagnitudes(std::uint64_t m, std::int64_t power, WideInteger end) {
  if (power >= 0) {
    // m x 10^19 and less fits; m x 10^38 is past any end.
    if (power <= 19) {
      const WideInteger scaled = static_cast<WideInteger>(m) * widePowerOfTen(power);
      return (scaled > end) - (scaled < end);
    }
    if (power >= 38) return 1;
    const WideInteger factor = widePowerOfTen(power);
    const WideInteger quotient = end / factor;
    if (m != quotient) return m > quotient ? 1 : -1;
    return end % factor == 0 ? 0 : -1;
  }
  // end x 10^20, or any end of 10^19 or more times 10, is past any m (below
  // 10^19); below that, end x 10^19 fits.
  if (power <= -20 || end >= static_cast<WideInteger>(powersOfTen[19])) return -1;
  const WideInteger scaled = end * widePowerOfTen(-power);
  const auto wide = static_cast<WideInteger>(m);
  return (wide > scaled) - (wide < scaled);
}

}  // namespace

int compare(const ShortValue& value, WideInteger end, std::int64_t endScale) {
  const int valueSign = value.significand == 0 ? 0 : (value.negative ? -1 : 1);
  const int endSign = end == 0 ? 0 : (end < 0 ? -1 : 1);
  if (valueSign != endSign) return valueSign < endSign ? -1 : 1;
  if (valueSign == 0) return 0;
  const int order =
      compareMagnitudes(value.significand, value.scale - endScale, end < 0 ? -end : end);
  return valueSign > 0 ? order : -order;
}

namespace {

// The written exponent at `at` (an `e` or `E`, a sign, digits) before `end`:
// the bytes it takes, 0 when there is none there; -1 when its digits are
// more than 9.
std::ptrdiff_t readExponent(const char* at, const char* end, std::int64_t& exponent) {
  const char* const start = at;
  exponent = 0;
  if (at == end || (*at != 'e' && *at != 'E')) return 0;
  ++at;
  bool negative = false;
  if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  const char* const digits = at;
  while (at != end && *at >= '0' && *at <= '9') {
    if (at - digits == 9) return -1;
    exponent = exponent * 10 + (*at++ - '0');
  }
  if (at == digits) return 0;
  if (negative) exponent = -exponent;
  return at - start;
}

// readShortNumber a byte at a time, for numbers with leading zeros too.
std::size_t readShortNumberBytewise(std::string_view bytes, ShortValue& value) {
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  bool negative = false;
  if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  std::uint64_t significand = 0;
  int significantDigits = 0;
  std::int64_t fractionDigits = 0;
  bool anyDigit = false;
  bool point = false;
  for (; at != end; ++at) {
    const char c = *at;
    if (c >= '0' && c <= '9') {
      anyDigit = true;
      if (point) ++fractionDigits;
      if (significantDigits > 0 || c != '0') {
        if (++significantDigits > 19) return 0;
        significand = significand * 10 + static_cast<std::uint64_t>(c - '0');
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0;
  std::int64_t exponent = 0;
  const std::ptrdiff_t exponentLength = readExponent(at, end, exponent);
  if (exponentLength < 0) return 0;
  value.negative = negative;
  value.significand = significand;
  value.scale = significand == 0 ? 0 : exponent - fractionDigits;
  return static_cast<std::size_t>(at + exponentLength - bytes.data());
}

// The digits at the front of the `count` bytes at `at`, at most eight of
// them looked at: how many there are, and their value.
struct DigitRun {
  std::size_t length = 0;
  std::uint64_t value = 0;
};

DigitRun eightDigits(const char* at, std::size_t count) {
  constexpr std::uint64_t lows = 0x0101010101010101u;
  // Spaces past the end: no digits there. A short piece is put together in
  // a register: a copy of fewer than eight bytes, read back as a word, would
  // wait for the stores to land.
  std::uint64_t word = lows * ' ';
  if (count >= 8) {
    std::memcpy(&word, at, 8);
  } else {
    for (std::size_t i = 0; i < count; ++i)
      word = (word & ~(std::uint64_t{0xFF} << (8 * i))) |
             (std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i));
  }
  // A byte that is no digit has a high half other than 3, or a low half
  // above 9; neither test carries into the next byte.
  const std::uint64_t other = ((word & lows * 0xF0) ^ lows * 0x30) |
                              (((word & lows * 0x0F) + lows * 0x06) & lows * 0xF0);
  const std::uint64_t flags = (((other & lows * 0x7F) + lows * 0x7F) | other) & lows * 0x80;
  const std::size_t length = flags == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(flags)) / 8;
  if (length == 0) return {};
  // The digits' values, the first the highest, moved up so that zeros lead
  // them: the bytes after them (and any borrow of theirs) leave the word.
  std::uint64_t digits = (word - lows * '0') << (8 * (8 - length));
  // Pairs, then fours, then all eight, each step a multiply and a shift.
  digits = (digits * (10 * 256 + 1)) >> 8;
  digits = ((digits & 0x00FF00FF00FF00FFu) * (100 * 65536 + 1)) >> 16;
  digits = ((digits & 0x0000FFFF0000FFFFu) * (10000 * (std::uint64_t{1} << 32) + 1)) >> 32;
  return {length, digits};
}

#if defined(__SSE2__)

// One bit per byte of the 32 at `at`, set for each digit.
std::uint32_t digitBits(const char* at) {
  const auto bits = [](const char* from) {
    const __m128i shifted = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)),
                                         _mm_set1_epi8('0'));
    return static_cast<std::uint32_t>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(shifted, _mm_set1_epi8(9)), shifted)));
  };
  return bits(at) | bits(at + 16) << 16;
}

// readShortNumber where at least 48 bytes may be read and the number's
// digits are at most 16, all within the first 32 bytes: the digits found at
// once from one mask, and the two parts' values worked out side by side
// rather than one step after another. 0 when that is not so, and the
// general reading decides.
std::size_t readShortNumberAtOnce(const char* bytes, const char* end, ShortValue& value) {
  std::size_t at = 0;
  const bool negative = bytes[0] == '-';
  if (negative || bytes[0] == '+') at = 1;
  // Wide enough to shift by the 33 places a sign and 32 digits reach.
  const std::uint64_t digits = digitBits(bytes);
  const std::size_t integerDigits =
      static_cast<std::size_t>(std::countr_zero(~(digits >> at)));
  // The point and the fraction's digits, chosen without a branch: numbers
  // with and without one come in any order.
  const bool point = bytes[at + integerDigits] == '.';
  const std::size_t fractionStart = at + integerDigits + (point ? 1 : 0);
  const std::size_t fractionRun =
      static_cast<std::size_t>(std::countr_zero(~(digits >> fractionStart)));
  const std::size_t fractionDigits = point ? fractionRun : 0;
  const std::size_t position = fractionStart + fractionDigits;
  // A part that runs to the mask's end may run on: the general way then.
  if (integerDigits + fractionDigits == 0 || integerDigits > 16 || fractionDigits > 16 ||
      integerDigits + fractionDigits > 19 || position >= 32)
    return 0;
  const std::uint64_t significand =
      digitsValue16(bytes + at, integerDigits) * powersOfTen[fractionDigits] +
      digitsValue16(bytes + fractionStart, fractionDigits);
  std::int64_t exponent = 0;
  std::ptrdiff_t exponentLength = 0;
  if ((bytes[position] | 0x20) == 'e') {
    exponentLength = readExponent(bytes + position, end, exponent);
    if (exponentLength < 0) return 0;
  }
  value.negative = negative;
  value.significand = significand;
  value.scale =
      significand == 0 ? 0 : exponent - static_cast<std::int64_t>(fractionDigits);
  return position + static_cast<std::size_t>(exponentLength);
}

#endif

}  // namespace

std::size_t readShortNumber(std::string_view bytes, ShortValue& value) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    if (bytes.size() >= 48) {
      const std::size_t length =
          readShortNumberAtOnce(bytes.data(), bytes.data() + bytes.size(), value);
      if (length != 0) return length;
    }
  }
#endif
  // Eight digits at a time where the machine's words are little-endian (the
  // digit steps assume it), for numbers of up to 19 digits, leading zeros
  // included; any other number goes the byte-wise way, which also counts
  // leading zeros out.
  if constexpr (std::endian::native != std::endian::little)
    return readShortNumberBytewise(bytes, value);
  const char* at = bytes.data();
  const char* const end = at + bytes.size();
  bool negative = false;
  if (at != end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  std::uint64_t significand = 0;
  std::size_t digits = 0;
  std::size_t fractionDigits = 0;
  for (int part = 0; part < 2; ++part) {
    for (;;) {
      const DigitRun run = eightDigits(at, static_cast<std::size_t>(end - at));
      if (run.length == 0) break;
      digits += run.length;
      if (digits > 19) return readShortNumberBytewise(bytes, value);
      significand = significand * powersOfTen[run.length] + run.value;
      if (part == 1) fractionDigits += run.length;
      at += run.length;
      if (run.length < 8) break;
    }
    if (part == 1 || at == end || *at != '.') break;
    ++at;
  }
  if (digits == 0) return 0;
  std::int64_t exponent = 0;
  const std::ptrdiff_t exponentLength = readExponent(at, end, exponent);
  if (exponentLength < 0) return 0;
  value.negative = negative;
  value.significand = significand;
  value.scale = significand == 0 ? 0 : exponent - static_cast<std::int64_t>(fractionDigits);
  return static_cast<std::size_t>(at + exponentLength - bytes.data());
}

// ---- The short ends and the tolerance tests --------------------------------

bool shortWithin(const ShortValue& value, const NumberInterval::ShortEnds& ends) {
  // Most values come to the ends' scale in one product below 10^37.
  const std::int64_t power = value.scale - ends.scale;
  if (value.significand == 0 ||
      (power >= 0 && power <= 37 &&
       static_cast<WideInteger>(value.significand) < scalableLimits.limit[power])) {
    WideInteger scaled =
        value.significand == 0
            ? 0
            : static_cast<WideInteger>(value.significand) * widePowerOfTen(power);
    if (value.negative) scaled = -scaled;
    return ends.lower <= scaled && scaled <= ends.upper;
  }
  return compare(value, ends.lower, ends.scale) >= 0 &&
         compare(value, ends.upper, ends.scale) <= 0;
}

namespace {

// The largest value of each power of ten p from 0 to 38 that may be
// multiplied by 10^p without leaving 128 bits.
constexpr struct UnsignedLimits {
  WideUnsigned limit[39] = {};
  constexpr UnsignedLimits() {
    for (int p = 0; p < 39; ++p)
      limit[p] = ~WideUnsigned{0} / static_cast<WideUnsigned>(widePowers.power[p]);
  }
} unsignedLimits;

// True when distance x 10^scale is at most bound x 10^boundScale (bound
// below 2^127).
bool atMost(WideUnsigned distance, std::int64_t scale, WideUnsigned bound,
            std::int64_t boundScale) {
  if (distance == 0) return true;
  if (bound == 0) return false;
  const std::int64_t k = boundScale - scale;
  if (k >= 0) {
    // distance <= bound x 10^k
    if (k > 38) return true;  // bound x 10^39 is past any distance
    if (bound > unsignedLimits.limit[k]) return true;
    return distance <= bound * static_cast<WideUnsigned>(widePowers.power[k]);
  }
  // distance x 10^-k <= bound
  if (distance > bound) return false;
  if (-k > 38 || distance > unsignedLimits.limit[-k]) return false;
  return distance * static_cast<WideUnsigned>(widePowers.power[-k]) <= bound;
}

}  // namespace

int shortPairWithin(const ShortValue& answer, const ShortValue& output,
                    const ShortValue* absolute, const ShortValue* relative) {
  // |s - a| at the lower of the two scales, both within 19 powers of it.
  const std::int64_t scale = answer.scale < output.scale ? answer.scale : output.scale;
  const std::int64_t answerShift = answer.scale - scale;
  const std::int64_t outputShift = output.scale - scale;
  if ((answer.significand != 0 && answerShift > 19) ||
      (output.significand != 0 && outputShift > 19))
    return -1;
  const WideUnsigned a = answer.significand == 0
                             ? 0
                             : static_cast<WideUnsigned>(answer.significand) *
                                   static_cast<WideUnsigned>(powersOfTen[answerShift]);
  const WideUnsigned s = output.significand == 0
                             ? 0
                             : static_cast<WideUnsigned>(output.significand) *
                                   static_cast<WideUnsigned>(powersOfTen[outputShift]);
  const bool sameSide = answer.significand == 0 || output.significand == 0 ||
                        answer.negative == output.negative;
  const WideUnsigned distance = sameSide ? (a > s ? a - s : s - a) : a + s;
  return shortDistanceWithin(distance, scale, answer, absolute, relative) ? 1 : 0;
}

bool shortDistanceWithin(WideUnsigned distance, std::int64_t scale, const ShortValue& answer,
                         const ShortValue* absolute, const ShortValue* relative) {
  if (!absolute && !relative) return distance == 0;
  if (absolute && atMost(distance, scale, absolute->significand, absolute->scale)) return true;
  if (!relative) return false;
  const WideUnsigned width = static_cast<WideUnsigned>(relative->significand) *
                             static_cast<WideUnsigned>(answer.significand);
  return atMost(distance, scale, width, relative->scale + answer.scale);
}

bool shortEndsOf(const ShortValue& answer, const ShortValue* absolute,
                 const ShortValue* relative, NumberInterval::ShortEnds& ends) {
  ends.valid = false;
  constexpr std::uint64_t digitLimit = powersOfTen[18];
  if (answer.significand >= digitLimit || (absolute && absolute->significand >= digitLimit) ||
      (relative && relative->significand >= digitLimit))
    return false;
  // The half-width w x 10^widthScale, the wider of the two tolerances.
  WideInteger width = 0;
  std::int64_t widthScale = 0;
  if (absolute && absolute->significand != 0) {
    width = static_cast<WideInteger>(absolute->significand);
    widthScale = absolute->scale;
  }
  if (relative && relative->significand != 0 && answer.significand != 0) {
    // Below 10^36: two factors below 10^18.
    WideInteger product = static_cast<WideInteger>(relative->significand) *
                          static_cast<WideInteger>(answer.significand);
    std::int64_t productScale = relative->scale + answer.scale;
    if (width != 0) {
      // Both at the lower of the two scales, then the larger.
      if (widthScale > productScale) {
        if (!scaleUp(width, widthScale - productScale)) return false;
        widthScale = productScale;
      } else if (!scaleUp(product, productScale - widthScale)) {
        return false;
      } else {
        productScale = widthScale;
      }
    }
    if (product > width) {
      width = product;
      widthScale = productScale;
    }
  }
  WideInteger centre = static_cast<WideInteger>(answer.significand);
  if (answer.negative) centre = -centre;
  std::int64_t scale = answer.scale;
  if (width != 0) {
    if (widthScale > scale ? !scaleUp(width, widthScale - scale)
                           : !scaleUp(centre, scale - widthScale))
      return false;
    if (widthScale < scale) scale = widthScale;
  }
  ends.lower = centre - width;
  ends.upper = centre + width;
  ends.scale = scale;
  ends.valid = true;
  return true;
}

}  // namespace intcheck
