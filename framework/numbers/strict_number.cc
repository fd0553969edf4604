// SPDX-License-Identifier: MIT
#include "framework/numbers/strict_number.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/numbers/digit_words.h"

namespace intcheck {
namespace {

// The cast back to unsigned char wraps, so one compare checks both ends of the range: '/' becomes
// 255 and ':' becomes 10, and neither is below 10.
constexpr bool isDigit(unsigned char c) { return static_cast<unsigned char>(c - '0') < 10; }
constexpr bool isMark(unsigned char c) { return c == 'e' || c == 'E'; }

// The number of digits at the front of `bytes` (of which at least 17 are
// readable), counting no further than 17: 17 means "more than 16".
std::size_t digitRun(const char* bytes) {
#if defined(__SSE2__)
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i offset = _mm_sub_epi8(block, _mm_set1_epi8('0'));
  // The unsigned minimum with 9 leaves a byte unchanged exactly when it is 0 to 9, so equality
  // marks the digits. Bytes below '0' have wrapped to large values and fail too.
  const __m128i digits = _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(9)), offset);
  const auto mask = static_cast<unsigned>(_mm_movemask_epi8(digits));
  // Bit i of the mask stands for byte i, so the trailing ones are the run: "12.5" followed by a
  // space sets bits 0, 1 and 3, and gives 2. All sixteen ones leave the 17th byte to decide
  // between 16 and "more than 16".
  const auto run = static_cast<std::size_t>(std::countr_one(mask));
  if (run < 16) return run;
  return isDigit(static_cast<unsigned char>(bytes[16])) ? 17 : 16;
#else
  std::size_t run = 0;
  while (run < 17 && isDigit(static_cast<unsigned char>(bytes[run]))) ++run;
  return run;
#endif
}

constexpr bool littleEndian = std::endian::native == std::endian::little;

}  // namespace

// Assigning a fresh scanner clears the fault, its byte, the flags and the digit count together, so
// nothing of the last token carries over.
void StrictScanner::reset(StrictForm form) { *this = StrictScanner(form); }

void StrictScanner::take(unsigned char c) {
  StrictFault met = StrictFault::None;
  const bool digit = isDigit(c);
  switch (state_) {
    case StrictState::Fault:
      return;
    case StrictState::Start:
    case StrictState::Minus:
      if (c == '-' && state_ == StrictState::Start) {
        negative_ = true;
        state_ = StrictState::Minus;
      } else if (c == '0') {
        state_ = StrictState::Zero;
      } else if (digit) {
        nonzero_ = true;
        state_ = StrictState::IntegerDigit;
      } else if (c == '+' && state_ == StrictState::Start) {
        met = StrictFault::PlusSign;
      } else if (c == '.') {
        met = form_ == StrictForm::Integer ? StrictFault::Point : StrictFault::LeadingPoint;
      } else if (isMark(c)) {
        // Where exponents are allowed, the mark is fine in itself and the missing digit is the
        // fault. In the other forms the mark is the fault.
        met = form_ == StrictForm::Scientific ? StrictFault::NoDigit : StrictFault::Exponent;
      } else {
        met = StrictFault::OtherByte;
      }
      break;
    case StrictState::Zero:
    case StrictState::IntegerDigit:
      if (digit) {
        // The state set next does not hide this fault, as the check after the switch replaces it
        // with Fault. The same goes for the point and exponent cases below.
        if (state_ == StrictState::Zero) met = StrictFault::LeadingZero;
        state_ = StrictState::IntegerDigit;
      } else if (c == '.') {
        if (form_ == StrictForm::Integer) met = StrictFault::Point;
        state_ = StrictState::Point;
      } else if (isMark(c)) {
        if (form_ != StrictForm::Scientific) met = StrictFault::Exponent;
        state_ = StrictState::ExponentMark;
      } else {
        met = StrictFault::OtherByte;
      }
      break;
    case StrictState::Point:
    case StrictState::FractionDigit:
      if (digit) {
        ++fractionDigits_;
        // Only digits before the exponent reach nonzero_; the exponent states leave it alone, so
        // "-0e7" still ends as a negative zero.
        nonzero_ = nonzero_ || c != '0';
        state_ = StrictState::FractionDigit;
      } else if (state_ == StrictState::Point) {
        met = StrictFault::NoFractionDigit;
      } else if (isMark(c)) {
        if (form_ != StrictForm::Scientific) met = StrictFault::Exponent;
        state_ = StrictState::ExponentMark;
      } else {
        met = StrictFault::OtherByte;
      }
      break;
    case StrictState::ExponentMark:
    case StrictState::ExponentSign:
      if (digit) {
        state_ = StrictState::ExponentDigit;
      } else if ((c == '+' || c == '-') && state_ == StrictState::ExponentMark) {
        state_ = StrictState::ExponentSign;
      } else {
        met = StrictFault::NoExponentDigit;
      }
      break;
    case StrictState::ExponentDigit:
      if (!digit) met = StrictFault::OtherByte;
      break;
  }
  // This is reached at most once per token, because take returns at once in the Fault state. That
  // keeps fault_ and faultByte_ those of the first fault.
  if (met != StrictFault::None) {
    fault_ = met;
    faultByte_ = c;
    state_ = StrictState::Fault;
  }
}

void StrictScanner::take(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count && state_ != StrictState::Fault; ++i)
    take(static_cast<unsigned char>(bytes[i]));
}

StrictFault StrictScanner::fault() const {
  switch (state_) {
    case StrictState::Fault:
      return fault_;
    case StrictState::Start:
    case StrictState::Minus:
      return StrictFault::NoDigit;
    case StrictState::Point:
      return StrictFault::NoFractionDigit;
    case StrictState::ExponentMark:
    case StrictState::ExponentSign:
      return StrictFault::NoExponentDigit;
    // Zero, IntegerDigit, FractionDigit and ExponentDigit are the states where a number may end. A
    // negative zero shows only here, since "-0.0" could still go on to "-0.05".
    default:
      return negative_ && !nonzero_ ? StrictFault::NegativeZero : StrictFault::None;
  }
}

StrictFault strictFault(std::string_view token, StrictForm form) {
  StrictScanner scanner(form);
  scanner.take(token.data(), token.size());
  return scanner.fault();
}

std::size_t readStrictShort(const char* bytes, StrictForm form, StrictShort& value) {
  if constexpr (!littleEndian) return 0;  // the digits' words assume that order
  const bool negative = bytes[0] == '-';
  const char* at = bytes + (negative ? 1 : 0);
  // The furthest byte looked at follows a sign, 16 digits, a point and 17 more bytes, 35 in all,
  // which stays inside strictShortWindow.
  const std::size_t integerDigits = digitRun(at);
  if (integerDigits == 0 || integerDigits > 16 || (at[0] == '0' && integerDigits > 1))
    return 0;
  std::uint64_t significand = digitsValue16(at, integerDigits);
  at += integerDigits;
  std::size_t fractionDigits = 0;
  if (*at == '.') {
    if (form == StrictForm::Integer) return 0;
    fractionDigits = digitRun(at + 1);
    // With 18 digits at most the significand stays below 10^18, so the multiplication and sum
    // below cannot overflow 64 bits.
    if (fractionDigits == 0 || fractionDigits > 16 || integerDigits + fractionDigits > 18)
      return 0;
    // For "12.5" this is 12 x 10 + 5 = 125 with one fraction digit.
    significand =
        significand * powersOfTen[fractionDigits] + digitsValue16(at + 1, fractionDigits);
    at += 1 + fractionDigits;
  }
  // No digit can stand here, as a run of at most 16 was counted to its end. A second point
  // ("1.2.3") or an exponent mark is turned away, and `value` is written only after this last
  // check.
  if (*at == '.' || isMark(static_cast<unsigned char>(*at)) || (negative && significand == 0))
    return 0;
  value.negative = negative;
  value.significand = significand;
  value.fractionDigits = static_cast<std::uint32_t>(fractionDigits);
  return static_cast<std::size_t>(at - bytes);
}

}  // namespace intcheck
