// SPDX-License-Identifier: MIT
#include "framework/numbers/decimal.h"

#include <cstring>

#include "framework/numbers/number_syntax.h"

namespace intcheck {

namespace {

// ---- Magnitudes: decimal digit strings with no leading zero ---------------

// A signed value as its sign and magnitude; the magnitude is empty for 0.
struct Signed {
  bool negative = false;
  std::string_view magnitude;
};

// Room for the digits of a 64-bit magnitude.
struct SmallDigits {
  char digits[20];
};

// The magnitude of `value` as digits in `room`.
std::string_view magnitudeDigits(std::uint64_t value, SmallDigits& room) {
  std::size_t at = sizeof room.digits;
  while (value != 0) {
    room.digits[--at] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return {room.digits + at, sizeof room.digits - at};
}

// The magnitude of `value`, INT64_MIN included.
std::uint64_t magnitudeOf(std::int64_t value) {
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// -1, 0 or 1 as magnitude `a` is below, equal to or above `b`.
int compareMagnitudes(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  const int order = a.compare(b);
  return (order > 0) - (order < 0);
}

// -1, 0 or 1 as `a` is below, equal to or above `b`.
int compareSigned(const Signed& a, const Signed& b) {
  const int aSign = a.magnitude.empty() ? 0 : (a.negative ? -1 : 1);
  const int bSign = b.magnitude.empty() ? 0 : (b.negative ? -1 : 1);
  if (aSign != bSign) return aSign < bSign ? -1 : 1;
  if (aSign == 0) return 0;
  const int order = compareMagnitudes(a.magnitude, b.magnitude);
  return aSign > 0 ? order : -order;
}

// Where sums and differences of big exponents are written before they are
// copied into their place: one digit more than the longest operand.
char scratchDigits[exponentDigitCapacity + 1];

// a + b into scratchDigits, without a leading zero.
std::string_view addMagnitudes(std::string_view a, std::string_view b) {
  const std::size_t length = (a.size() > b.size() ? a.size() : b.size()) + 1;
  int carry = 0;
  for (std::size_t i = 0; i < length; ++i) {
    int digit = carry;
    if (i < a.size()) digit += a[a.size() - 1 - i] - '0';
    if (i < b.size()) digit += b[b.size() - 1 - i] - '0';
    carry = digit >= 10 ? 1 : 0;
    scratchDigits[length - 1 - i] = static_cast<char>('0' + digit - 10 * carry);
  }
  std::size_t start = 0;
  while (start < length && scratchDigits[start] == '0') ++start;
  return {scratchDigits + start, length - start};
}

// a - b into scratchDigits, for a > b, without a leading zero.
std::string_view subtractMagnitudes(std::string_view a, std::string_view b) {
  const std::size_t length = a.size();
  int borrow = 0;
  for (std::size_t i = 0; i < length; ++i) {
    int digit = a[length - 1 - i] - '0' - borrow;
    if (i < b.size()) digit -= b[b.size() - 1 - i] - '0';
    borrow = digit < 0 ? 1 : 0;
    scratchDigits[length - 1 - i] = static_cast<char>('0' + digit + 10 * borrow);
  }
  std::size_t start = 0;
  while (start < length && scratchDigits[start] == '0') ++start;
  return {scratchDigits + start, length - start};
}

// a + b as a sign and a magnitude in scratchDigits.
Signed addSigned(const Signed& a, const Signed& b) {
  if (a.negative == b.negative) return {a.negative, addMagnitudes(a.magnitude, b.magnitude)};
  const int order = compareMagnitudes(a.magnitude, b.magnitude);
  if (order == 0) return {};
  if (order > 0) return {a.negative, subtractMagnitudes(a.magnitude, b.magnitude)};
  return {b.negative, subtractMagnitudes(b.magnitude, a.magnitude)};
}

// The value of `exponent` as a sign and magnitude; a small value's digits go
// into `room`.
Signed signedOf(const Exponent& exponent, SmallDigits& room) {
  if (!exponent.isSmall()) return {exponent.isNegative(), exponent.magnitude()};
  return {exponent.small() < 0, magnitudeDigits(magnitudeOf(exponent.small()), room)};
}

// `value` as a sign and magnitude, its digits in `room`.
Signed signedOf(std::int64_t value, SmallDigits& room) {
  return {value < 0, magnitudeDigits(magnitudeOf(value), room)};
}

// Where the run of digits from `from` ends, at `end` at the latest.
const char* digitRunEnd(const char* from, const char* end) {
  while (from != end && static_cast<unsigned char>(*from - '0') < 10) ++from;
  return from;
}

}  // namespace

// ---- Exponent --------------------------------------------------------------

void Exponent::set(std::int64_t value) {
  if (value > -smallLimit && value < smallLimit) {
    big_ = false;
    negative_ = false;
    small_ = value;
    length_ = 0;
    return;
  }
  SmallDigits room;
  setMagnitude(value < 0, magnitudeDigits(magnitudeOf(value), room));
}

bool Exponent::setDigits(bool negative, std::string_view digits) {
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    set(0);
    return true;
  }
  digits.remove_prefix(first);
  if (digits.size() > exponentDigitCapacity) return false;
  setMagnitude(negative, digits);
  return true;
}

void Exponent::setMagnitude(bool negative, std::string_view digits) {
  // Nineteen digits or fewer fit 64 bits; a small value has at most 19.
  if (digits.size() <= 19) {
    std::uint64_t value = 0;
    for (const char c : digits) value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value < static_cast<std::uint64_t>(smallLimit)) {
      big_ = false;
      negative_ = false;
      small_ = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
      length_ = 0;
      return;
    }
  }
  // The digits may be this one's own, moved down after leading zeros.
  std::memmove(digits_, digits.data(), digits.size());
  big_ = true;
  negative_ = negative;
  small_ = 0;
  length_ = static_cast<std::uint32_t>(digits.size());
}

void Exponent::add(std::int64_t value) {
  // Both small: the sum stays far inside 64 bits.
  if (!big_ && value > -smallLimit && value < smallLimit) {
    set(small_ + value);
    return;
  }
  SmallDigits mine;
  SmallDigits theirs;
  const Signed sum = addSigned(signedOf(*this, mine), signedOf(value, theirs));
  setMagnitude(sum.negative, sum.magnitude);
}

void Exponent::assignSum(const Exponent& a, const Exponent& b) {
  if (!a.big_ && !b.big_) {
    set(a.small_ + b.small_);
    return;
  }
  SmallDigits aRoom;
  SmallDigits bRoom;
  const Signed sum = addSigned(signedOf(a, aRoom), signedOf(b, bRoom));
  setMagnitude(sum.negative, sum.magnitude);
}

void Exponent::assignDifference(const Exponent& a, const Exponent& b) {
  if (!a.big_ && !b.big_) {
    set(a.small_ - b.small_);
    return;
  }
  SmallDigits aRoom;
  SmallDigits bRoom;
  Signed negated = signedOf(b, bRoom);
  negated.negative = !negated.negative;
  const Signed difference = addSigned(signedOf(a, aRoom), negated);
  setMagnitude(difference.negative, difference.magnitude);
}

int compare(const Exponent& a, const Exponent& b) {
  if (a.isSmall() && b.isSmall()) return (a.small() > b.small()) - (a.small() < b.small());
  SmallDigits aRoom;
  SmallDigits bRoom;
  return compareSigned(signedOf(a, aRoom), signedOf(b, bRoom));
}

int compare(const Exponent& a, std::int64_t b) {
  if (a.isSmall()) return (a.small() > b) - (a.small() < b);
  SmallDigits aRoom;
  SmallDigits bRoom;
  return compareSigned(signedOf(a, aRoom), signedOf(b, bRoom));
}

// ---- Decimal ---------------------------------------------------------------

DecimalRead Decimal::read(std::string_view token) {
  // Too long to hold: only the grammar is asked.
  if (token.size() > heldTokenCapacity)
    return isNumber(token) ? DecimalRead::TooLong : DecimalRead::NotANumber;

  // The grammar, part by part: sign, digits, point and digits, exponent.
  const char* at = token.data();
  const char* const end = at + token.size();
  const auto digitsFrom = [end](const char* from) { return digitRunEnd(from, end); };
  bool negative = false;
  if (at < end && (*at == '+' || *at == '-')) negative = *at++ == '-';
  const std::string_view whole(at, static_cast<std::size_t>(digitsFrom(at) - at));
  at += whole.size();
  std::string_view fraction;
  const bool point = at < end && *at == '.';
  if (point) {
    ++at;
    fraction = {at, static_cast<std::size_t>(digitsFrom(at) - at)};
    at += fraction.size();
  }
  if (whole.empty() && fraction.empty()) return DecimalRead::NotANumber;
  bool exponentNegative = false;
  std::string_view written;
  const bool mark = at < end && (*at == 'e' || *at == 'E');
  if (mark) {
    ++at;
    if (at < end && (*at == '+' || *at == '-')) exponentNegative = *at++ == '-';
    written = {at, static_cast<std::size_t>(digitsFrom(at) - at)};
    if (written.empty()) return DecimalRead::NotANumber;
    at += written.size();
  }
  if (at != end) return DecimalRead::NotANumber;

  // 0.D x 10^E: E is the written exponent plus the digits before the point,
  // less the zeros before the first significant digit.
  fraction_ = point || mark;
  std::size_t zeros = whole.find_first_not_of('0');
  std::string_view significantWhole;
  std::string_view significantFraction = fraction;
  std::int64_t shift = 0;
  if (zeros != std::string_view::npos) {
    significantWhole = whole.substr(zeros);
    shift = static_cast<std::int64_t>(significantWhole.size());
  } else {
    zeros = fraction.find_first_not_of('0');
    if (zeros == std::string_view::npos) {
      negative_ = false;
      length_ = 0;
      significand_ = 0;
      exponent_.set(0);
      return DecimalRead::Number;
    }
    significantFraction = fraction.substr(zeros);
    shift = -static_cast<std::int64_t>(zeros);
  }
  // An empty part may have no data at all.
  if (!significantWhole.empty())
    std::memcpy(digits_, significantWhole.data(), significantWhole.size());
  if (!significantFraction.empty())
    std::memcpy(digits_ + significantWhole.size(), significantFraction.data(),
                significantFraction.size());
  std::size_t length = significantWhole.size() + significantFraction.size();
  while (digits_[length - 1] == '0') --length;
  length_ = static_cast<std::uint32_t>(length);
  std::uint64_t value = 0;
  if (length <= 19)
    for (std::size_t i = 0; i < length; ++i)
      value = value * 10 + static_cast<std::uint64_t>(digits_[i] - '0');
  significand_ = value;
  negative_ = negative;
  // A held token has fewer exponent digits than the capacity.
  exponent_.setDigits(exponentNegative, written);
  exponent_.add(shift);
  return DecimalRead::Number;
}

}  // namespace intcheck
