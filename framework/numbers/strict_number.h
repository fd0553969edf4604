// SPDX-License-Identifier: MIT
// The strict form of the number grammar (number_syntax.h), for readers that
// take a value exactly as a test input must write it:
//
//   integer:  0 | -?[1-9][0-9]*
//   decimal:  -?(0|[1-9][0-9]*)(\.[0-9]+)?  and, where an exponent is
//             allowed, ([eE][+-]?[0-9]+)? after it
//
// with no negative zero (-0, -0.000, -0e5). Every strict number is a number
// of the general grammar with the same value, so the exact decimals and the
// streamed comparison judge its value. The grammar is fed one byte at a time,
// so a token of any length is judged without being held; a one-pass reading
// of the usual short shapes stands beside it for the readers' fast path and
// must agree with it on every token it accepts.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace intcheck {

// Which strict form a scanner judges.
enum class StrictForm : std::uint8_t {
  Integer,     // sign and digits only
  Decimal,     // a point and digits after it allowed
  Scientific,  // a decimal, then an exponent allowed
};

// The first fault of a token against the strict form, or None.
enum class StrictFault : std::uint8_t {
  None,
  NoDigit,          // no digit at all: empty, or "-" alone
  LeadingZero,      // a digit after a leading 0 ("007", "-01")
  PlusSign,         // a leading "+"
  NegativeZero,     // "-0", "-0.000", "-0e7"
  LeadingPoint,     // a point with no digit before it (".5", "-.5")
  NoFractionDigit,  // a point with no digit after it ("5.", "5.e3")
  NoExponentDigit,  // "e" with no digit after it ("1e", "1e+")
  Exponent,         // "e" or "E" where no exponent is allowed
  Point,            // a point in an integer
  OtherByte,        // a byte that no strict number holds here
};

// Where a StrictScanner stands after the bytes it has taken.
enum class StrictState : std::uint8_t {
  Start,          // no byte yet
  Minus,          // the leading "-"
  Zero,           // the single 0 before any point
  IntegerDigit,   // a digit of an integer part that starts with 1 to 9
  Point,          // the point
  FractionDigit,  // a digit after the point
  ExponentMark,   // "e" or "E"
  ExponentSign,   // the exponent's sign
  ExponentDigit,  // a digit of the exponent
  Fault,          // a fault was met; every later byte stays here
};

// The strict grammar fed one byte at a time. It counts what a reader needs
// of a token it judges: the digits before and after the point, whether a
// significant digit came, and the first fault with the byte that made it.
class StrictScanner {
 public:
  constexpr StrictScanner() = default;
  constexpr explicit StrictScanner(StrictForm form) : form_(form) {}

  // Back to Start for a token of `form`.
  void reset(StrictForm form);
  // Takes the token's next byte. After a fault the bytes are only counted.
  void take(unsigned char c);
  // Takes `count` bytes at `bytes` in order.
  void take(const char* bytes, std::size_t count);
  // The fault of the bytes taken so far as a whole token: the first fault
  // met, or the one their end makes (no digit, a point or "e" with nothing
  // after it, a negative zero); None for a strict number.
  StrictFault fault() const;
  // The state after the bytes so far.
  StrictState state() const { return state_; }
  // The byte that made the first fault met while taking; 0 when there was
  // none (or the fault is one of the end's).
  unsigned char faultByte() const { return faultByte_; }
  // The digits after the point taken so far (0 without a point).
  std::uint64_t fractionDigits() const { return fractionDigits_; }
  // True when a digit 1 to 9 came before any exponent.
  bool nonzero() const { return nonzero_; }
  // True when the token began with "-".
  bool negative() const { return negative_; }

 private:
  StrictForm form_ = StrictForm::Integer;
  StrictState state_ = StrictState::Start;
  StrictFault fault_ = StrictFault::None;
  unsigned char faultByte_ = 0;
  bool negative_ = false;
  bool nonzero_ = false;
  std::uint64_t fractionDigits_ = 0;
};

// The fault of the whole of `token` against `form`; None for a strict
// number, NoDigit for the empty token.
StrictFault strictFault(std::string_view token, StrictForm form);

// A strict number of few digits as an integer and a power of ten:
// (negative ? -1 : 1) x significand x 10^-fractionDigits.
struct StrictShort {
  bool negative = false;
  std::uint64_t significand = 0;  // the digits before and after the point
  std::uint32_t fractionDigits = 0;
};

// The most bytes readStrictShort may look at: a caller gives it at least
// this many readable bytes (more than any number it accepts).
inline constexpr std::size_t strictShortWindow = 48;

// Reads a strict number of `form` at the front of `bytes`, of which at
// least strictShortWindow are readable, in one pass, and returns its length:
// "-" (not before zero alone), at most 16 digits before the point and at
// most 16 after it, 18 in all. Any other shape returns 0, and so does a
// number that is followed by a digit, a point, "e" or "E" (it may go on as
// a longer number or be faulty): the scanner then judges it. An exponent is
// never read here. Whatever else follows the number is the caller's.
std::size_t readStrictShort(const char* bytes, StrictForm form, StrictShort& value);

namespace strictDetail {

// The value of the eight digits in `word` (their values 0 to 9, the first
// digit in the lowest byte), in three multiplications.
constexpr std::uint64_t eightDigits(std::uint64_t word) {
  word = word * 10 + (word >> 8);
  return (((word & 0x000000FF000000FFu) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32)))) >>
         32;
}

inline constexpr std::uint64_t powersOfTen[9] = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};

}  // namespace strictDetail

// readStrictShort of an integer ended by a space, a line feed or a carriage
// return, in the fewest steps: the length of the integer, its value in
// `value`, or 0 for every other shape (17 digits or more included, which
// the scanner then judges). At least strictShortWindow bytes at `bytes`
// are readable.
inline std::size_t readStrictInteger(const char* bytes, std::int64_t& value) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const bool negative = bytes[0] == '-';
    const char* const digits = bytes + (negative ? 1 : 0);
    const __m128i offsets = _mm_sub_epi8(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(digits)), _mm_set1_epi8('0'));
    const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(offsets, _mm_set1_epi8(9)), offsets);
    const auto count = static_cast<std::size_t>(
        std::countr_one(static_cast<unsigned>(_mm_movemask_epi8(isDigit))));
    const auto end = static_cast<unsigned char>(digits[count]);
    // Ends: space 32, line feed 10, carriage return 13.
    const bool ended = end < 64 && ((std::uint64_t{0x100002400} >> end) & 1) != 0;
    if (count == 0 || count == 16 || !ended || (digits[0] == '0' && (count > 1 || negative)))
      return 0;
    // Both words, without a branch on the count (which a mix of lengths
    // would mispredict): up to 8 digits the first word shifted to its top
    // and nothing of the second, else the first whole times 10^(count - 8)
    // and the second shifted.
    const auto first = static_cast<std::uint64_t>(_mm_cvtsi128_si64(offsets));
    const auto second =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(offsets, offsets)));
    const bool wide = count > 8;
    const std::size_t secondCount = wide ? count - 8 : 0;
    const std::uint64_t high = first << (wide ? 0 : 8 * (8 - count));
    const std::uint64_t low = wide ? second << (8 * (8 - secondCount)) : 0;
    const std::uint64_t magnitude =
        strictDetail::eightDigits(high) * strictDetail::powersOfTen[secondCount] +
        strictDetail::eightDigits(low);
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    value = negative ? -signedMagnitude : signedMagnitude;
    return count + (negative ? 1 : 0);
  }
#endif
  StrictShort read;
  const std::size_t length = readStrictShort(bytes, StrictForm::Integer, read);
  const auto end = static_cast<unsigned char>(bytes[length]);
  if (length == 0 || !(end == ' ' || end == '\n' || end == '\r')) return 0;
  const auto magnitude = static_cast<std::int64_t>(read.significand);
  value = read.negative ? -magnitude : magnitude;
  return length;
}

}  // namespace intcheck
