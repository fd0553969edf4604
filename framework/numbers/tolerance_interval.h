// SPDX-License-Identifier: MIT
// The intervals a tolerance puts around a jury's number, with exact ends,
// never through binary floating point: 1.1 lies within 0.1 of 1, and an end
// may have far more digits than any token. The tolerance is read here too.
//
// Nothing here allocates. The objects are large (their buffers are members):
// give them static storage, not a place on the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/numbers/decimal.h"

namespace intcheck {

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
  // The values from `lower` to `upper`, both included (a reader's bounds);
  // `lower` above `upper` is the empty interval, which contains nothing.
  void setBetween(const Decimal& lower, const Decimal& upper);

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

}  // namespace intcheck
