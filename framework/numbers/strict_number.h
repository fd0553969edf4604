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

// The inverse of 5^k modulo 2^64, for k from 0 to 16: a multiple of 10^k
// shifted right by k and times this is the multiple divided by 10^k, exactly.
constexpr std::uint64_t inverseOfFivePower(int k) {
  std::uint64_t five = 1;
  for (int i = 0; i < k; ++i) five *= 5;
  std::uint64_t inverse = five;  // right in 3 bits; each step doubles them
  for (int i = 0; i < 5; ++i) inverse *= 2 - five * inverse;
  return inverse;
}

inline constexpr std::uint64_t inverseFivePowers[17] = {
    inverseOfFivePower(0),  inverseOfFivePower(1),  inverseOfFivePower(2),
    inverseOfFivePower(3),  inverseOfFivePower(4),  inverseOfFivePower(5),
    inverseOfFivePower(6),  inverseOfFivePower(7),  inverseOfFivePower(8),
    inverseOfFivePower(9),  inverseOfFivePower(10), inverseOfFivePower(11),
    inverseOfFivePower(12), inverseOfFivePower(13), inverseOfFivePower(14),
    inverseOfFivePower(15), inverseOfFivePower(16)};

// Sixteen bytes of 0xFF, then sixteen of 0: the sixteen from `prefixBytes +
// 16 - n` keep the first n bytes of a block.
alignas(32) inline constexpr unsigned char prefixBytes[32] = {
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,    0,    0,    0,
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0};

#if defined(__SSE2__)
// The value of sixteen digits (their values 0 to 9, the first in the lowest
// byte), as a number of 16 digits: pairs, fours and eights summed in the
// vector, and the two eights joined there too, which takes fewer scalar
// steps. Below 10^16.
inline std::uint64_t sixteenDigits(__m128i digits) {
  const __m128i pairs = _mm_add_epi16(
      _mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
      _mm_srli_epi16(digits, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32(100 + (1 << 16)));
  const __m128i packed = _mm_packs_epi32(fours, fours);
  const __m128i eights = _mm_madd_epi16(packed, _mm_set1_epi32(10000 + (1 << 16)));
  // The first eight (the low half of the low quadword) times 10^8, plus the
  // second eight (its high half).
  const __m128i joined = _mm_add_epi64(_mm_mul_epu32(eights, _mm_set1_epi32(100000000)),
                                       _mm_srli_epi64(eights, 32));
  return static_cast<std::uint64_t>(_mm_cvtsi128_si64(joined));
}

// The digits among the first `length` bytes of a block (at most 16), each
// as its value, and every other byte 0 (a sign, a point, what follows):
// `moved` is the block plus 0x80 - '0', `isDigit` its digit mask.
inline __m128i digitsOf(__m128i moved, __m128i isDigit, std::size_t length) {
  const __m128i keep = _mm_and_si128(
      isDigit, _mm_loadu_si128(reinterpret_cast<const __m128i*>(prefixBytes + 16 - length)));
  return _mm_and_si128(_mm_xor_si128(moved, _mm_set1_epi8(static_cast<char>(0x80))), keep);
}

// `digits` with its first `count` bytes moved one byte up, over a point at
// byte count - 1 (so that the digits before and after it run on); with
// `count` 0 as they are.
inline __m128i overPoint(__m128i digits, std::size_t count) {
  const __m128i before =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(prefixBytes + 16 - count));
  return _mm_or_si128(_mm_and_si128(before, _mm_slli_si128(digits, 1)),
                      _mm_andnot_si128(before, digits));
}

// The number that the first `length` of sixteen digits make (the rest are
// zeros): the sixteen as one number, divided by 10^(16 - length) exactly by
// a shift and the inverse of 5^(16 - length).
inline std::uint64_t leadingValue(__m128i digits, std::size_t length) {
  const std::size_t scale = 16 - length;
  return (sixteenDigits(digits) >> scale) * inverseFivePowers[scale];
}
#endif

}  // namespace strictDetail

// True for the bytes that end a strict token: space, line feed, carriage
// return (bytes 32, 10 and 13, one shift of a constant).
constexpr bool endsStrictToken(unsigned char c) {
  return c < 64 && ((std::uint64_t{0x100002400} >> c) & 1) != 0;
}

// readStrictShort of an integer ended by a space, a line feed or a carriage
// return, in the fewest steps: the length of the integer, its value in
// `value`, or 0 for every other shape, which the scanner then judges: with
// SSE2 an integer of 16 bytes or more, sign counted, is left to it too, and
// without it one of 17 digits or more. At least strictShortWindow bytes at
// `bytes` are readable.
inline std::size_t readStrictInteger(const char* bytes, std::int64_t& value) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    // The work is done in the vector as far as it goes: what the integer
    // takes in scalar steps is what limits a run of them. The digit mask of
    // the sixteen bytes ('0' to '9' moved to the lowest signed bytes, then
    // one compare), with a "-" first counted in as a digit, is a run of ones
    // as long as the integer; adding 1 to it leaves the one bit of the byte
    // after the run, which must be a token's end (space, line feed,
    // carriage return). The value is worked out beside it, without a branch
    // on its sign or its length (which a mix of values would mispredict).
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m128i isDigit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
    const __m128i minusFirst =
        _mm_and_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('-')), _mm_cvtsi32_si128(0xFF));
    const __m128i ends = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8(' ')),
                     _mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    const unsigned after =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(isDigit, minusFirst))) + 1;
    // No end after the run, or a run of all sixteen (its bit is the 17th).
    if ((after & static_cast<unsigned>(_mm_movemask_epi8(ends))) == 0) return 0;
    const auto length = static_cast<std::size_t>(std::countr_zero(after));
    const unsigned negative = bytes[0] == '-' ? 1 : 0;
    // The first digit is 1 to 9, or the integer is "0": this also turns
    // away a token with no digit ("", "-"), a leading zero and "-0".
    const auto first = static_cast<unsigned char>(bytes[negative]);
    if (static_cast<unsigned>(first - '1') >= 9 && !(first == '0' && length == 1)) return 0;
    // The digits' values, the bytes past the integer and a sign cleared.
    const std::uint64_t magnitude =
        strictDetail::leadingValue(strictDetail::digitsOf(moved, isDigit, length), length);
    const std::uint64_t flip = 0 - static_cast<std::uint64_t>(negative);
    value = static_cast<std::int64_t>((magnitude ^ flip) + negative);
    return length;
  }
#endif
  StrictShort read;
  const std::size_t length = readStrictShort(bytes, StrictForm::Integer, read);
  const auto end = static_cast<unsigned char>(bytes[length]);
  if (length == 0 || !endsStrictToken(end)) return 0;
  const auto magnitude = static_cast<std::int64_t>(read.significand);
  value = read.negative ? -magnitude : magnitude;
  return length;
}

// A decimal that readStrictPointed read: sign, significand (the digits
// before and after the point) and the count of digits after the point.
struct StrictPointed {
  bool negative = false;
  std::uint64_t significand = 0;   // below 10^15
  std::uint32_t integerDigits = 0;
  std::uint32_t fractionDigits = 0;
};

// readStrictShort of a decimal (StrictForm::Decimal, no exponent) of at
// most 16 bytes, sign and point included, ended by a space, a line feed or
// a carriage return, in one pass with no branch on its digits: its length,
// its parts in `value`, or 0 for every other shape (longer, no digit, a
// leading zero, "5.", a negative zero, an "e" after it, any other byte),
// which the scanner then judges. At least strictShortWindow bytes at
// `bytes` are readable.
inline std::size_t readStrictPointed(const char* bytes, StrictPointed& value) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m128i isDigit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(isDigit));
    const unsigned negative = bytes[0] == '-' ? 1 : 0;
    // The point's place (or the end's, with no point), then the end's: a
    // run of ones through the point is the length.
    const auto point = static_cast<std::size_t>(std::countr_zero(~(mask | negative) | 0x10000u));
    const bool pointed = point < 16 && bytes[point] == '.';
    const std::size_t length =
        pointed ? static_cast<std::size_t>(std::countr_zero(
                      ~(mask | ((2u << point) - 1)) | 0x10000u))
                : point;
    const auto end = static_cast<unsigned char>(bytes[length]);
    const bool ended = endsStrictToken(end);
    const std::size_t integerDigits = point - negative;
    const std::size_t fractionDigits = pointed ? length - point - 1 : 0;
    if (integerDigits == 0 || !ended || (pointed && fractionDigits == 0) ||
        (bytes[negative] == '0' && integerDigits > 1))
      return 0;
    // The digits' values, the bytes past the number and a sign cleared, then
    // those before the point moved one byte up over it: the significand.
    const std::uint64_t significand = strictDetail::leadingValue(
        strictDetail::overPoint(strictDetail::digitsOf(moved, isDigit, length),
                                pointed ? point + 1 : 0),
        length);
    if (negative != 0 && significand == 0) return 0;
    value.negative = negative != 0;
    value.significand = significand;
    value.integerDigits = static_cast<std::uint32_t>(integerDigits);
    value.fractionDigits = static_cast<std::uint32_t>(fractionDigits);
    return length;
  }
#endif
  StrictShort read;
  const std::size_t length = readStrictShort(bytes, StrictForm::Decimal, read);
  const auto end = static_cast<unsigned char>(bytes[length]);
  if (length == 0 || length > 16 || !endsStrictToken(end)) return 0;
  value.negative = read.negative;
  value.significand = read.significand;
  value.fractionDigits = read.fractionDigits;
  value.integerDigits = static_cast<std::uint32_t>(length - (read.negative ? 1 : 0) -
                                                   (read.fractionDigits > 0 ? 1 : 0) -
                                                   read.fractionDigits);
  return length;
}

// readStrictPointed of a decimal with exactly `fraction` digits after its
// point, `fraction` from 1 to 15: the same length and parts for such a
// decimal, and 0 for every other shape (no point, other counts of digits
// after it, more than 16 bytes, any fault), in fewer steps: the point is
// the first byte past the sign that is no digit, and the end is where the
// count puts it. At least strictShortWindow bytes at `bytes` are readable.
inline std::size_t readStrictFixed(const char* bytes, std::size_t fraction,
                                   StrictPointed& value) {
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i moved = _mm_add_epi8(block, _mm_set1_epi8(static_cast<char>(0x80 - '0')));
    const __m128i isDigit = _mm_cmplt_epi8(moved, _mm_set1_epi8(static_cast<char>(0x80 + 10)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(isDigit));
    const unsigned negative = bytes[0] == '-' ? 1 : 0;
    // At most 16; the length at most 32, within the readable bytes.
    const auto point = static_cast<std::size_t>(std::countr_zero(~(mask | negative) | 0x10000u));
    const std::size_t length = point + 1 + fraction;
    const std::size_t integerDigits = point - negative;
    // The digits after the point, as bits of the mask (none past 16 bytes).
    const std::uint64_t wanted = ((std::uint64_t{1} << fraction) - 1) << (point + 1);
    const auto end = static_cast<unsigned char>(bytes[length]);
    const bool ended = endsStrictToken(end);
    // The faults: more than 16 bytes, no point there, a digit missing after
    // it, no end, no integer digit, a leading zero.
    if (length > 16 || bytes[point] != '.' || (mask & wanted) != wanted || !ended ||
        integerDigits == 0 || (bytes[negative] == '0' && integerDigits > 1))
      return 0;
    // As readStrictPointed: the digits' values, those before the point moved
    // one byte up over it.
    const std::uint64_t significand = strictDetail::leadingValue(
        strictDetail::overPoint(strictDetail::digitsOf(moved, isDigit, length), point + 1),
        length);
    if (negative != 0 && significand == 0) return 0;
    value.negative = negative != 0;
    value.significand = significand;
    value.integerDigits = static_cast<std::uint32_t>(integerDigits);
    value.fractionDigits = static_cast<std::uint32_t>(fraction);
    return length;
  }
#endif
  const std::size_t length = readStrictPointed(bytes, value);
  return length != 0 && value.fractionDigits == fraction ? length : 0;
}

}  // namespace intcheck
