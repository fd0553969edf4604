// SPDX-License-Identifier: MIT
#include "framework/decimal.h"

#include <bit>
#include <cstring>

#include "framework/digit_words.h"
#include "framework/number_syntax.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// How many of the first `limit` bytes at `a` and `b` agree: eight at a
// time where the machine is little-endian.
std::size_t commonPrefix(const char* a, const char* b, std::size_t limit) {
  std::size_t agreed = 0;
  if constexpr (std::endian::native == std::endian::little) {
    while (limit - agreed >= 8) {
      std::uint64_t aWord;
      std::uint64_t bWord;
      std::memcpy(&aWord, a + agreed, 8);
      std::memcpy(&bWord, b + agreed, 8);
      if (aWord != bWord)
        return agreed + static_cast<std::size_t>(std::countr_zero(aWord ^ bWord)) / 8;
      agreed += 8;
    }
  }
  while (agreed < limit && a[agreed] == b[agreed]) ++agreed;
  return agreed;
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

void Exponent::assign(const Exponent& other) {
  if (&other == this) return;
  big_ = other.big_;
  negative_ = other.negative_;
  small_ = other.small_;
  length_ = other.length_;
  if (big_) std::memcpy(digits_, other.digits_, length_);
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

int compare(const Decimal& a, const Decimal& b) {
  const int aSign = a.isZero() ? 0 : (a.isNegative() ? -1 : 1);
  const int bSign = b.isZero() ? 0 : (b.isNegative() ? -1 : 1);
  if (aSign != bSign) return aSign < bSign ? -1 : 1;
  if (aSign == 0) return 0;
  int order = compare(a.exponent(), b.exponent());
  if (order == 0) {
    // Digits without trailing zeros: the shorter of two that agree is the
    // smaller, as the text order has it.
    const int digitOrder = a.digits().compare(b.digits());
    order = (digitOrder > 0) - (digitOrder < 0);
  }
  return aSign > 0 ? order : -order;
}

ToleranceRead readTolerance(std::string_view word, Decimal& epsilon) {
  switch (epsilon.read(word)) {
    case DecimalRead::NotANumber: return ToleranceRead::NotANumber;
    case DecimalRead::TooLong: return ToleranceRead::TooLong;
    case DecimalRead::Number: break;
  }
  return epsilon.isNegative() ? ToleranceRead::Negative : ToleranceRead::Tolerance;
}

// ---- DecimalBound ----------------------------------------------------------

void DecimalBound::setZero() {
  nonzero_ = false;
  negative_ = false;
  head_ = {};
  runLength_ = 0;
  tail_ = {};
  tailComplement_ = false;
  exponent_.set(0);
  count_ = 0;
}

void DecimalBound::setDigits(bool negative, std::string_view digits, const Exponent& exponent) {
  nonzero_ = true;
  negative_ = negative;
  head_ = digits;
  runLength_ = 0;
  tail_ = {};
  tailComplement_ = false;
  exponent_.assign(exponent);
  count_ = digits.size();
}

void DecimalBound::count() {
  count_ = runLength_ == endless ? endless : head_.size() + runLength_ + tail_.size();
}

std::size_t DecimalBound::agreeing(std::uint64_t index, const char* digits,
                                   std::size_t count) const {
  std::size_t agreed = 0;
  // The head, in place.
  if (index < head_.size()) {
    const char* own = head_.data() + index;
    const std::size_t room = head_.size() - static_cast<std::size_t>(index);
    const std::size_t limit = count < room ? count : room;
    agreed = commonPrefix(digits, own, limit);
    if (agreed < limit || agreed == count) return agreed;
    index += agreed;
  }
  // The run: one digit over and over.
  const std::uint64_t intoRun = index - head_.size();
  if (intoRun < runLength_) {
    const std::uint64_t room = runLength_ - intoRun;
    const std::size_t limit = count - agreed < room ? count - agreed : static_cast<std::size_t>(room);
    const std::size_t start = agreed;
    while (agreed - start < limit && digits[agreed] == runDigit_) ++agreed;
    if (agreed - start < limit || agreed == count) return agreed;
    index += agreed - start;
  }
  // The tail, digit by digit as digitAt gives it.
  while (agreed < count && index < count_ && digits[agreed] == digitAt(index)) {
    ++agreed;
    ++index;
  }
  return agreed;
}

std::uint64_t DecimalBound::agreeingZeros(std::uint64_t index, std::uint64_t count) const {
  std::uint64_t agreed = 0;
  while (agreed < count && index < count_) {
    const std::uint64_t intoRun = index - head_.size();
    if (index >= head_.size() && intoRun < runLength_) {
      if (runDigit_ == '9') return agreed;
      const std::uint64_t room = runLength_ - intoRun;
      const std::uint64_t step = count - agreed < room ? count - agreed : room;
      agreed += step;
      index += step;
      continue;
    }
    if (digitAt(index) != '0') return agreed;
    ++agreed;
    ++index;
  }
  return agreed;
}

int compare(const Decimal& value, const DecimalBound& bound) {
  const int valueSign = value.isZero() ? 0 : (value.isNegative() ? -1 : 1);
  const int boundSign = bound.isZero() ? 0 : (bound.isNegative() ? -1 : 1);
  if (valueSign != boundSign) return valueSign < boundSign ? -1 : 1;
  if (valueSign == 0) return 0;
  int order = compare(value.exponent(), bound.exponent());
  if (order == 0) {
    const std::string_view digits = value.digits();
    const std::uint64_t count = bound.digitCount();
    std::size_t i = 0;
    for (; i < digits.size() && order == 0; ++i) {
      if (i == count) {
        order = 1;
        break;
      }
      const char digit = bound.digitAt(i);
      if (digits[i] != digit) order = digits[i] < digit ? -1 : 1;
    }
    if (order == 0 && digits.size() < count) order = -1;
  }
  return valueSign > 0 ? order : -order;
}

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

// The exponents short values may have: scales stay far inside 64 bits.
constexpr std::int64_t shortExponentLimit = std::int64_t{1} << 40;

// `value` as a ShortValue when it has at most `digits` significant digits
// and a short exponent.
bool shortOf(const Decimal& value, std::size_t digits, ShortValue& out) {
  const std::string_view d = value.digits();
  const Exponent& exponent = value.exponent();
  if (d.size() > digits || !exponent.isSmall() || exponent.small() >= shortExponentLimit ||
      exponent.small() <= -shortExponentLimit)
    return false;
  out.negative = value.isNegative();
  out.significand = value.significand();
  out.scale = exponent.small() - static_cast<std::int64_t>(d.size());
  return true;
}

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

// ---- NumberInterval --------------------------------------------------------

void NumberInterval::setExact(const Decimal& answer) {
  answer_ = &answer;
  absolute_ = nullptr;
  relative_ = nullptr;
  workOutShortEnds();
  endsPending_ = false;
  if (answer.isZero()) {
    lower_.setZero();
    upper_.setZero();
    return;
  }
  lower_.setDigits(answer.isNegative(), answer.digits(), answer.exponent());
  upper_.setDigits(answer.isNegative(), answer.digits(), answer.exponent());
}

void NumberInterval::setTolerance(const Decimal& answer, const Decimal& epsilon,
                                  ToleranceKind kind) {
  setTolerance(answer, kind == ToleranceKind::Relative ? nullptr : &epsilon,
               kind == ToleranceKind::Absolute ? nullptr : &epsilon);
}

void NumberInterval::setTolerance(const Decimal& answer, const Decimal* absolute,
                                  const Decimal* relative) {
  // A zero tolerance, or a relative one around 0, allows nothing more.
  if (absolute && absolute->isZero()) absolute = nullptr;
  if (relative && (relative->isZero() || answer.isZero())) relative = nullptr;
  if (!absolute && !relative) {
    setExact(answer);
    return;
  }
  answer_ = &answer;
  absolute_ = absolute;
  relative_ = relative;
  workOutShortEnds();
  endsPending_ = true;
}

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

bool NumberInterval::contains(const Decimal& value) {
  ShortValue shortValue;
  if (short_.valid && shortOf(value, 19, shortValue)) return shortWithin(shortValue, short_);
  return compare(value, lower()) >= 0 && compare(value, upper()) <= 0;
}

void NumberInterval::workOutShortEnds() {
  short_.valid = false;
  ShortValue answer;
  ShortValue absolute;
  ShortValue relative;
  if (!shortOf(*answer_, 18, answer) || (absolute_ && !shortOf(*absolute_, 18, absolute)) ||
      (relative_ && !shortOf(*relative_, 18, relative)))
    return;
  static_cast<void>(shortEndsOf(answer, absolute_ ? &absolute : nullptr,
                                relative_ ? &relative : nullptr, short_));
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

void NumberInterval::workOutEnds() {
  endsPending_ = false;
  const Decimal& answer = *answer_;
  // The half-width w: within either tolerance is within the wider one, as
  // both intervals are centred on the answer.
  std::string_view width;
  const Exponent* widthExponent = nullptr;
  if (relative_) {
    multiply(answer, *relative_);
    width = width_;
    widthExponent = &widthExponent_;
  }
  if (absolute_) {
    int order = 1;
    if (widthExponent) {
      order = compare(absolute_->exponent(), *widthExponent);
      if (order == 0) order = absolute_->digits().compare(width);
    }
    if (order > 0) {
      width = absolute_->digits();
      widthExponent = &absolute_->exponent();
    }
  }
  if (!widthExponent) {
    // No tolerance (setTolerance leaves none set here): the answer alone.
    setExact(answer);
    return;
  }
  if (answer.isZero()) {
    lower_.setDigits(true, width, *widthExponent);
    upper_.setDigits(false, width, *widthExponent);
    return;
  }
  // a > 0: [a - w, a + w]; a < 0: [-(|a| + w), -(|a| - w)].
  const bool negative = answer.isNegative();
  DecimalBound& sumEnd = negative ? lower_ : upper_;
  DecimalBound& differenceEnd = negative ? upper_ : lower_;
  setSum(sumEnd, answer.digits(), answer.exponent(), width, *widthExponent);
  setDifference(differenceEnd, answer.digits(), answer.exponent(), width, *widthExponent);
  if (negative) {
    sumEnd.negative_ = true;
    if (differenceEnd.nonzero_) differenceEnd.negative_ = !differenceEnd.negative_;
  }
}

void NumberInterval::multiply(const Decimal& a, const Decimal& b) {
  const std::string_view factors[2] = {a.digits(), b.digits()};
  widthExponent_.assignSum(a.exponent(), b.exponent());
  // The digits of two n- and m-digit integers number n + m or n + m - 1:
  // 0.A x 0.B is 0.P x 10^(p - n - m) for the product P of p digits.
  const std::size_t factorDigits = factors[0].size() + factors[1].size();
  if (factors[0].size() == 1 || factors[1].size() == 1) {
    // A one-digit factor, as tolerances like 1e-6 have: one pass.
    const bool first = factors[0].size() == 1;
    const std::string_view many = first ? factors[1] : factors[0];
    const int digit = (first ? factors[0] : factors[1])[0] - '0';
    if (digit == 1) {
      width_ = many;
      widthExponent_.add(-1);
      return;
    }
    int carry = 0;
    for (std::size_t i = many.size(); i-- > 0;) {
      const int product = (many[i] - '0') * digit + carry;
      carry = product / 10;
      widthDigits_[i + 1] = static_cast<char>('0' + product % 10);
    }
    widthDigits_[0] = static_cast<char>('0' + carry);
    std::size_t end = many.size() + 1;
    while (widthDigits_[end - 1] == '0') --end;
    const std::size_t start = carry ? 0 : 1;
    width_ = {widthDigits_ + start, end - start};
    widthExponent_.add(static_cast<std::int64_t>(many.size() + 1 - start) -
                       static_cast<std::int64_t>(factorDigits));
    return;
  }

  // Base 10^9 digits, lowest first, of each factor.
  std::size_t limbCount[2] = {0, 0};
  for (int f = 0; f < 2; ++f) {
    const std::string_view digits = factors[f];
    for (std::size_t end = digits.size(); end > 0;) {
      const std::size_t begin = end > 9 ? end - 9 : 0;
      std::uint32_t limb = 0;
      for (std::size_t i = begin; i < end; ++i)
        limb = limb * 10 + static_cast<std::uint32_t>(digits[i] - '0');
      factorLimbs_[f][limbCount[f]++] = limb;
      end = begin;
    }
  }
  const std::size_t productCount = limbCount[0] + limbCount[1];
  for (std::size_t i = 0; i < productCount; ++i) productLimbs_[i] = 0;
  for (std::size_t i = 0; i < limbCount[0]; ++i) {
    std::uint64_t carry = 0;
    const std::uint64_t x = factorLimbs_[0][i];
    for (std::size_t j = 0; j < limbCount[1]; ++j) {
      // Below 10^18 + 2 x 10^9: no overflow.
      const std::uint64_t sum = productLimbs_[i + j] + x * factorLimbs_[1][j] + carry;
      productLimbs_[i + j] = static_cast<std::uint32_t>(sum % 1000000000u);
      carry = sum / 1000000000u;
    }
    for (std::size_t k = i + limbCount[1]; carry != 0; ++k) {
      const std::uint64_t sum = productLimbs_[k] + carry;
      productLimbs_[k] = static_cast<std::uint32_t>(sum % 1000000000u);
      carry = sum / 1000000000u;
    }
  }

  // Back to decimal digits, the top limb without its leading zeros.
  std::size_t top = productCount;
  while (top > 1 && productLimbs_[top - 1] == 0) --top;
  std::uint32_t length = 0;
  for (std::size_t i = top; i-- > 0;) {
    char nine[9];
    std::uint32_t limb = productLimbs_[i];
    for (int d = 8; d >= 0; --d) {
      nine[d] = static_cast<char>('0' + limb % 10);
      limb /= 10;
    }
    int from = 0;
    if (i + 1 == top)
      while (from < 8 && nine[from] == '0') ++from;
    for (int d = from; d < 9; ++d) widthDigits_[length++] = nine[d];
  }
  const auto shift =
      static_cast<std::int64_t>(length) - static_cast<std::int64_t>(factorDigits);
  while (widthDigits_[length - 1] == '0') --length;
  width_ = {widthDigits_, length};
  widthExponent_.add(shift);
}

std::uint64_t NumberInterval::offset(const Exponent& xExponent, const Exponent& yExponent) {
  scratch_.assignDifference(xExponent, yExponent);
  if (!scratch_.isSmall()) return DecimalBound::endless;
  return static_cast<std::uint64_t>(scratch_.small());
}

void NumberInterval::setSum(DecimalBound& bound, std::string_view x, const Exponent& xExponent,
                            std::string_view y, const Exponent& yExponent) {
  const bool swap = compare(xExponent, yExponent) < 0;
  const std::string_view high = swap ? y : x;
  const std::string_view low = swap ? x : y;
  const Exponent& highExponent = swap ? yExponent : xExponent;
  // The low value's digits start `shift` places after the high one's.
  const std::uint64_t shift = offset(highExponent, swap ? xExponent : yExponent);
  bound.nonzero_ = true;
  bound.negative_ = false;
  bound.tailComplement_ = false;
  bound.runDigit_ = '0';
  if (shift >= high.size()) {
    // Apart: the high digits, the zeros between, the low digits.
    bound.head_ = high;
    bound.runLength_ = shift == DecimalBound::endless ? shift : shift - high.size();
    bound.tail_ = low;
    bound.exponent_.assign(highExponent);
    bound.count();
    return;
  }
  // Overlapping: the sum written out after a carry digit, place i of the
  // high digits in out[i + 1].
  const auto k = static_cast<std::size_t>(shift);
  const std::size_t n = high.size();
  const std::size_t m = low.size();
  const std::size_t length = n > k + m ? n : k + m;
  char* out = bound.buffer_;
  // Past the overlap, one value's digits alone, with nothing to carry.
  if (k + m > n)
    std::memcpy(out + 1 + n, low.data() + (n - k), k + m - n);
  else
    std::memcpy(out + 1 + k + m, high.data() + k + m, n - k - m);
  int carry = 0;
  for (std::size_t i = (n < k + m ? n : k + m); i-- > k;) {
    const int digit = (high[i] - '0') + (low[i - k] - '0') + carry;
    carry = digit >= 10 ? 1 : 0;
    out[i + 1] = static_cast<char>('0' + digit - 10 * carry);
  }
  for (std::size_t i = k; i-- > 0;) {
    const int digit = (high[i] - '0') + carry;
    carry = digit >= 10 ? 1 : 0;
    out[i + 1] = static_cast<char>('0' + digit - 10 * carry);
  }
  out[0] = static_cast<char>('0' + carry);
  std::size_t end = length + 1;
  while (out[end - 1] == '0') --end;
  const std::size_t start = carry ? 0 : 1;
  bound.head_ = {out + start, end - start};
  bound.runLength_ = 0;
  bound.tail_ = {};
  bound.exponent_.assign(highExponent);
  if (carry) bound.exponent_.add(1);
  bound.count();
}

void NumberInterval::setDifference(DecimalBound& bound, std::string_view x,
                                   const Exponent& xExponent, std::string_view y,
                                   const Exponent& yExponent) {
  // Normalised values: the larger exponent is the larger magnitude.
  int order = compare(xExponent, yExponent);
  if (order == 0) {
    const int digitOrder = x.compare(y);
    order = (digitOrder > 0) - (digitOrder < 0);
  }
  if (order == 0) {
    bound.setZero();
    return;
  }
  const bool swap = order < 0;
  const std::string_view high = swap ? y : x;
  const std::string_view low = swap ? x : y;
  const Exponent& highExponent = swap ? yExponent : xExponent;
  const std::uint64_t shift = offset(highExponent, swap ? xExponent : yExponent);
  bound.nonzero_ = true;
  bound.negative_ = swap;
  char* out = bound.buffer_;
  if (shift >= high.size()) {
    // Apart: high - low is (high less one unit in its last place), nines
    // up to where low starts, then the ten's complement of low's digits.
    std::memcpy(out, high.data(), high.size());
    --out[high.size() - 1];
    bound.head_ = {out, high.size()};
    bound.runDigit_ = '9';
    bound.runLength_ = shift == DecimalBound::endless ? shift : shift - high.size();
    bound.tail_ = low;
    bound.tailComplement_ = true;
    bound.exponent_.assign(highExponent);
    if (out[0] == '0') {
      // high was 1: its one digit is gone, and with no nines between,
      // the complement's own leading zeros (low's leading nines) go too.
      bound.head_ = {};
      bound.exponent_.add(-1);
      if (bound.runLength_ == 0) {
        std::size_t nines = 0;
        while (nines + 1 < low.size() && low[nines] == '9') ++nines;
        bound.tail_ = low.substr(nines);
        bound.exponent_.add(-static_cast<std::int64_t>(nines));
      }
    }
    bound.count();
    return;
  }
  // Overlapping: the difference written out; high > low, so no borrow is
  // left at the front.
  const auto k = static_cast<std::size_t>(shift);
  const std::size_t n = high.size();
  const std::size_t m = low.size();
  const std::size_t length = n > k + m ? n : k + m;
  int borrow = 0;
  // Past the overlap: low's digits taken from nothing, or high's alone.
  if (k + m > n) {
    for (std::size_t i = k + m; i-- > n;) {
      int digit = -(low[i - k] - '0') - borrow;
      borrow = digit < 0 ? 1 : 0;
      digit += 10 * borrow;
      out[i] = static_cast<char>('0' + digit);
    }
  } else {
    std::memcpy(out + k + m, high.data() + k + m, n - k - m);
  }
  for (std::size_t i = (n < k + m ? n : k + m); i-- > k;) {
    int digit = (high[i] - '0') - (low[i - k] - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    digit += 10 * borrow;
    out[i] = static_cast<char>('0' + digit);
  }
  for (std::size_t i = k; i-- > 0;) {
    int digit = (high[i] - '0') - borrow;
    borrow = digit < 0 ? 1 : 0;
    digit += 10 * borrow;
    out[i] = static_cast<char>('0' + digit);
  }
  std::size_t start = 0;
  while (out[start] == '0') ++start;
  std::size_t end = length;
  while (out[end - 1] == '0') --end;
  bound.head_ = {out + start, end - start};
  bound.runLength_ = 0;
  bound.tail_ = {};
  bound.tailComplement_ = false;
  bound.exponent_.assign(highExponent);
  bound.exponent_.add(-static_cast<std::int64_t>(start));
  bound.count();
}

}  // namespace intcheck
