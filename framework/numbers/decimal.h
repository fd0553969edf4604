// SPDX-License-Identifier: MIT
// Exact decimal values of number tokens (see number_syntax.h), never through
// binary floating point: a value is its sign, its significant digits and its
// exponent, each exact, so 1e400 and 2e400 differ and 1e-400 is not 0. Their
// order is in decimal_compare.h, the intervals a tolerance puts around a
// jury's number in tolerance_interval.h, values of few digits in
// short_number.h.
//
// A held value (a Decimal) is read from a token in memory of at most
// heldTokenCapacity bytes, exponent digits included; nothing here allocates.
// The objects are large (their buffers are members): give them static
// storage, not a place on the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace intcheck {

// The longest token a Decimal reads, in bytes: every number of this many
// bytes is held exactly, whatever its exponent.
inline constexpr std::size_t heldTokenCapacity = 65536;

// Room for any exponent that held values lead to: a written exponent of a
// held token plus the few digits that sums of two of them and small shifts
// can add.
inline constexpr std::size_t exponentDigitCapacity = heldTokenCapacity + 16;

// An exact integer of any size that held tokens can write: the exponent of a
// value. Within -2^60..2^60 (exclusive) it is a machine integer, beyond that
// a decimal string; the two forms never hold the same value.
class Exponent {
 public:
  // Values within this bound, exclusive, are small.
  static constexpr std::int64_t smallLimit = std::int64_t{1} << 60;

  Exponent() = default;
  Exponent(const Exponent&) = delete;
  Exponent& operator=(const Exponent&) = delete;

  // True when the value lies strictly between -smallLimit and smallLimit.
  bool isSmall() const { return !big_; }
  // The value, when isSmall(); 0 otherwise.
  std::int64_t small() const { return small_; }
  // True for a value below 0.
  bool isNegative() const { return big_ ? negative_ : small_ < 0; }
  // The magnitude's decimal digits, most significant first, with no leading
  // zero, when !isSmall(); empty for a small value.
  std::string_view magnitude() const {
    return big_ ? std::string_view(digits_, length_) : std::string_view();
  }

 private:
  friend class Decimal;
  friend class DecimalBound;
  friend class NumberInterval;
  friend class StreamedNumber;

  // Becomes `value`, any 64-bit value.
  void set(std::int64_t value);
  // Becomes the value whose magnitude `digits` writes (leading zeros allowed,
  // no digit at all for 0), negated when `negative`. False, with the value
  // left as it was, for more than exponentDigitCapacity significant digits.
  bool setDigits(bool negative, std::string_view digits);
  // Becomes a copy of `other`. Inline: the interval's ends copy an exponent for
  // every answer they are set from.
  void assign(const Exponent& other) {
    if (&other == this) return;
    big_ = other.big_;
    negative_ = other.negative_;
    small_ = other.small_;
    length_ = other.length_;
    if (big_) std::memcpy(digits_, other.digits_, length_);
  }
  // Adds `value`, any 64-bit value.
  void add(std::int64_t value);
  // Becomes a + b, or a - b; `a` or `b` may be this one. The result must fit
  // exponentDigitCapacity digits, as every sum of two held exponents and a
  // small shift does.
  void assignSum(const Exponent& a, const Exponent& b);
  void assignDifference(const Exponent& a, const Exponent& b);
  // Becomes the value of the magnitude `digits` (no leading zero, empty for
  // 0), negated when `negative`; `digits` may lie in this one's own buffer.
  void setMagnitude(bool negative, std::string_view digits);

  bool big_ = false;
  bool negative_ = false;    // of a big value
  std::int64_t small_ = 0;   // a small value; 0 when big
  std::uint32_t length_ = 0; // of a big value's digits
  char digits_[exponentDigitCapacity] = {};
};

// -1, 0 or 1 as `a` is below, equal to or above `b`; exact for all values.
int compare(const Exponent& a, const Exponent& b);
// The same against any 64-bit value.
int compare(const Exponent& a, std::int64_t b);

// What reading a token as a held value gave.
enum class DecimalRead : std::uint8_t {
  Number,      // a number, now held exactly
  NotANumber,  // the token is no number of the grammar, at any length
  TooLong,     // a number of more than heldTokenCapacity bytes, not held
};

// A number held exactly, normalised as 0.D x 10^E: its sign, its significant
// digits D (no leading and no trailing zero) and its exponent E. Zero has no
// digits, exponent 0 and no sign: -0, +0 and 0.000e7 are the same zero.
class Decimal {
 public:
  Decimal() = default;  // zero
  Decimal(const Decimal&) = delete;
  Decimal& operator=(const Decimal&) = delete;

  // Reads the whole of `token`. A token that is no number, or a number
  // longer than heldTokenCapacity bytes, leaves the value as it was. Leading
  // zeros of the digits and of the exponent, a sign on zero and a "+" on the
  // exponent change nothing: "007", "7.000", "+7", "0.7e1", "70e-1" and
  // "7e0000000000000000000000" are the same 7.
  DecimalRead read(std::string_view token);

  // True for zero, however it was written.
  bool isZero() const { return length_ == 0; }
  // True for a value below 0; never for zero, "-0" included.
  bool isNegative() const { return negative_; }
  // D: the significant digits, first and last not 0; empty for zero.
  std::string_view digits() const { return {digits_, length_}; }
  // E: the power of ten that 0.D is multiplied by; 0 for zero.
  const Exponent& exponent() const { return exponent_; }
  // True when the token read was an integer: a sign and digits only.
  bool writtenAsInteger() const { return !fraction_; }
  // D as an integer when it has at most 19 digits; 0 for a longer D.
  std::uint64_t significand() const { return significand_; }

 private:
  bool negative_ = false;
  bool fraction_ = false;  // written with a point or an exponent
  std::uint32_t length_ = 0;
  std::uint64_t significand_ = 0;
  Exponent exponent_;
  char digits_[heldTokenCapacity] = {};
};

}  // namespace intcheck
