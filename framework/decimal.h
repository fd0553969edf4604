// SPDX-License-Identifier: MIT
// Exact decimal values of number tokens (see number_syntax.h) and the
// intervals a tolerance puts around a jury's number, never through binary
// floating point: a value is its sign, its significant digits and its
// exponent, each exact, so 1e400 and 2e400 differ, 1e-400 is not 0 and 1.1
// lies within 0.1 of 1.
//
// A held value (a Decimal) is read from a token in memory of at most
// heldTokenCapacity bytes, exponent digits included; nothing here allocates.
// The objects are large (their buffers are members): give them static
// storage, not a place on the stack.
#pragma once

#include <cstddef>
#include <cstdint>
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
  // Becomes a copy of `other`.
  void assign(const Exponent& other);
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

// -1, 0 or 1 as `a` is below, equal to or above `b`, by value: -0 equals 0,
// 1.0 equals 1, 1e2 equals 100, however many digits either has.
int compare(const Decimal& a, const Decimal& b);

// True when `a` and `b` are the same value (compare gives 0).
inline bool equalValues(const Decimal& a, const Decimal& b) { return compare(a, b) == 0; }

// What reading a tolerance gave.
enum class ToleranceRead : std::uint8_t {
  Tolerance,   // a number, not negative, now held
  NotANumber,  // no number of the grammar
  Negative,    // a number below 0 (-0 is 0, not negative)
  TooLong,     // a number of more than heldTokenCapacity bytes
};

// Reads the word `word` as a tolerance into `epsilon`: a number of the
// grammar, not below 0. On anything but Tolerance `epsilon` may hold the
// value read or its old one; it is not to be used.
ToleranceRead readTolerance(std::string_view word, Decimal& epsilon);

// One end of a NumberInterval: an exact value, normalised as a Decimal is,
// whose digits may be far longer than any held value (1 - 1e-1000000000 has a
// billion nines). They are a head, then a run of one digit (zeros or nines),
// then a tail, and are worked out on demand.
class DecimalBound {
 public:
  // The digit count of digits that go on past any token: a run longer than
  // 2^60, which no token of fewer than 2^60 bytes can reach the end of.
  static constexpr std::uint64_t endless = ~std::uint64_t{0};

  DecimalBound() = default;  // zero
  DecimalBound(const DecimalBound&) = delete;
  DecimalBound& operator=(const DecimalBound&) = delete;

  // True for zero.
  bool isZero() const { return !nonzero_; }
  // True for a value below 0; never for zero.
  bool isNegative() const { return negative_; }
  // E, as a Decimal's; 0 for zero.
  const Exponent& exponent() const { return exponent_; }
  // The number of significant digits, or endless; 0 for zero.
  std::uint64_t digitCount() const { return count_; }
  // How many of the `count` digits at `digits` equal the bound's own from
  // `index` on, stopping at the first that differs or at the bound's end.
  std::size_t agreeing(std::uint64_t index, const char* digits, std::size_t count) const;
  // How many of `count` zeros the bound's digits from `index` on begin with:
  // at most count, and none past its end. A run of zeros is passed at once.
  std::uint64_t agreeingZeros(std::uint64_t index, std::uint64_t count) const;
  // The significant digit at `index` ('0' to '9'), counted from 0; `index`
  // must be below digitCount().
  char digitAt(std::uint64_t index) const {
    if (index < head_.size()) return head_[index];
    index -= head_.size();
    if (index < runLength_) return runDigit_;
    index -= runLength_;
    const char digit = tail_[index];
    if (!tailComplement_) return digit;
    // The ten's complement of the tail's digits: nines' complements, then
    // ten's on the last one, which is never 0.
    return static_cast<char>((index + 1 == tail_.size() ? '0' + 10 : '0' + 9) - (digit - '0'));
  }

 private:
  friend class NumberInterval;

  // Becomes the value of `digits` x 10^`exponent` as a Decimal's, negated
  // when `negative`; `digits` must outlive it.
  void setDigits(bool negative, std::string_view digits, const Exponent& exponent);
  // Becomes zero.
  void setZero();
  // count_ from the parts.
  void count();

  bool nonzero_ = false;
  bool negative_ = false;
  bool tailComplement_ = false;  // the tail's digits are given as their complement
  char runDigit_ = 0;  // '0' or '9' once set; 0, read as '0', before
  std::string_view head_;        // in `buffer_` or in a value the interval uses
  std::uint64_t runLength_ = 0;  // endless for a run no token gets past
  std::string_view tail_;        // in a value the interval uses
  std::uint64_t count_ = 0;
  Exponent exponent_;
  char buffer_[3 * heldTokenCapacity + 2] = {};
};

// -1, 0 or 1 as `value` is below, equal to or above `bound`.
int compare(const Decimal& value, const DecimalBound& bound);

// Which tolerance a comparison applies: |s - a| <= e (absolute), |s - a| <=
// e x |a| (relative), or either of the two with the same e.
enum class ToleranceKind : std::uint8_t { Absolute, Relative, Either };

// A signed 128-bit integer, which g++ and clang give as an extension.
__extension__ using WideInteger = __int128;
// Its unsigned kind, for distances.
__extension__ using WideUnsigned = unsigned __int128;

// A value of at most 19 significant digits as an integer and a power of
// ten: (negative ? -1 : 1) x significand x 10^scale.
struct ShortValue {
  bool negative = false;
  std::uint64_t significand = 0;  // below 10^19; 0 for zero
  std::int64_t scale = 0;
};

// -1, 0 or 1 as `value` is below, equal to or above end x 10^endScale, for
// any |end| below 10^38.
int compare(const ShortValue& value, WideInteger end, std::int64_t endScale);

// Reads the number of the grammar at the front of `bytes` as a ShortValue,
// in one pass: the length of the number read, whatever follows it, or 0
// when the bytes do not begin with a number of at most 19 significant
// digits (trailing zeros count) and a written exponent of at most 9 digits.
// An `e` without digits after it ends the number before it ("1e" reads "1").
std::size_t readShortNumber(std::string_view bytes, ShortValue& value);

// readShortNumber of a whole token: true when all of it is such a number.
// False for every other token, a number too long for that included, which a
// Decimal then reads.
inline bool readShortValue(std::string_view token, ShortValue& value) {
  return !token.empty() && readShortNumber(token, value) == token.size();
}

// The closed interval [lower, upper] of the values that match a jury's
// number: the number alone, or every value within a tolerance of it. Its ends
// may use the digits of the answer and tolerance it was set from, which must
// stay alive and unchanged while it is used.
//
// Where the answer and tolerances are short (18 significant digits or
// fewer, exponents below 2^40), the ends are also held as integers of a
// common power of ten, and their digit strings are worked out only when a
// value too long for those needs them.
class NumberInterval {
 public:
  // Short ends: lower x 10^scale and upper x 10^scale, below 10^38 in
  // magnitude.
  struct ShortEnds {
    bool valid = false;
    WideInteger lower = 0;
    WideInteger upper = 0;
    std::int64_t scale = 0;
  };

  NumberInterval() = default;  // the interval of zero alone
  NumberInterval(const NumberInterval&) = delete;
  NumberInterval& operator=(const NumberInterval&) = delete;

  // The values equal to `answer`: both ends are the answer.
  void setExact(const Decimal& answer);
  // The values within an absolute tolerance `absolute` of `answer`, or a
  // relative tolerance `relative` of it, or either when both are given (null
  // for one not set; both null is setExact). Tolerances are not negative
  // (see readTolerance). The relative one is taken against |answer|, so at
  // an answer of 0 it gives 0 alone. Both ends are included and exact.
  void setTolerance(const Decimal& answer, const Decimal* absolute, const Decimal* relative);
  // The same with one tolerance `epsilon` applied as `kind` says.
  void setTolerance(const Decimal& answer, const Decimal& epsilon, ToleranceKind kind);

  // True when `value` lies within the interval, ends included. Against
  // short ends a value of up to 19 significant digits is judged as integers;
  // any other works the ends' digits out first.
  bool contains(const Decimal& value);
  // The ends as digit strings, worked out here on first use.
  const DecimalBound& lower() {
    if (endsPending_) workOutEnds();
    return lower_;
  }
  const DecimalBound& upper() {
    if (endsPending_) workOutEnds();
    return upper_;
  }
  // The ends as integers, when the answer and tolerances are short.
  const ShortEnds& shortEnds() const { return short_; }

 private:
  // The ends from the answer and tolerances set.
  void workOutEnds();
  // The short ends from the same, when they are short.
  void workOutShortEnds();
  // The product of the magnitudes `a` and `b` (neither zero) into width_
  // and widthExponent_.
  void multiply(const Decimal& a, const Decimal& b);
  // |x| + |y| into `bound`, from their digits and exponents (neither zero).
  void setSum(DecimalBound& bound, std::string_view x, const Exponent& xExponent,
              std::string_view y, const Exponent& yExponent);
  // |x| - |y| into `bound`, with its sign (neither zero).
  void setDifference(DecimalBound& bound, std::string_view x, const Exponent& xExponent,
                     std::string_view y, const Exponent& yExponent);
  // xExponent - yExponent, at least 0 here, or endless when 2^60 or more.
  std::uint64_t offset(const Exponent& xExponent, const Exponent& yExponent);

  // What the interval was set from.
  const Decimal* answer_ = nullptr;  // null: zero alone
  const Decimal* absolute_ = nullptr;
  const Decimal* relative_ = nullptr;
  bool endsPending_ = false;
  ShortEnds short_;
  DecimalBound lower_;
  DecimalBound upper_;
  Exponent scratch_;
  Exponent widthExponent_;
  std::string_view width_;  // a product's digits, in widthDigits_ or a factor's
  char widthDigits_[2 * heldTokenCapacity + 1] = {};
  // Base 10^9 digits of a product's factors and of the product, lowest
  // first.
  static constexpr std::size_t limbCapacity = heldTokenCapacity / 9 + 1;
  std::uint32_t factorLimbs_[2][limbCapacity] = {};
  std::uint32_t productLimbs_[2 * limbCapacity] = {};
};

// The short ends of the interval NumberInterval::setTolerance sets for
// `answer` and the tolerances `absolute` and `relative` (null for one not
// set; none is setExact), from their short values: false, and `ends` not
// valid, when any of them has more than 18 significant digits or the ends
// would reach 10^37.
bool shortEndsOf(const ShortValue& answer, const ShortValue* absolute,
                 const ShortValue* relative, NumberInterval::ShortEnds& ends);

// True when `value` lies within the valid short `ends`, both included.
bool shortWithin(const ShortValue& value, const NumberInterval::ShortEnds& ends);

// The tolerance test of two short values in one step, without the ends:
// 1 when `output` lies within `absolute` or `relative` of `answer` (null
// for one not set), as shortEndsOf and shortWithin find; 0 when it does
// not; -1 when the values lie too many powers of ten apart for this test,
// and those two decide.
int shortPairWithin(const ShortValue& answer, const ShortValue& output,
                    const ShortValue* absolute, const ShortValue* relative);

// The second half of that test, for a distance |s - a| = distance x
// 10^scale already known: true when it is at most the absolute tolerance or
// the relative one times |answer| (null for one not set; with neither, only
// a distance of 0 is within).
bool shortDistanceWithin(WideUnsigned distance, std::int64_t scale, const ShortValue& answer,
                         const ShortValue* absolute, const ShortValue* relative);

}  // namespace intcheck
