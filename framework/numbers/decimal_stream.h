// SPDX-License-Identifier: MIT
// A number fed one piece at a time, never held, and placed against a
// NumberInterval as it goes: the contestant's number, which may be 256 MiB of
// digits or carry an exponent of millions of digits, is judged with memory
// bounded by the interval's held values and constant work per byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/numbers/decimal.h"
#include "framework/numbers/number_syntax.h"
#include "framework/numbers/tolerance_interval.h"

namespace intcheck {

// What a streamed token turned out to be.
struct StreamedResult {
  bool number = false;   // a number of the grammar
  bool integer = false;  // an integer (a number too)
  bool within = false;   // a number within the interval, ends included
};

// One token's bytes in pieces of any size, judged against an interval: with
// NumberInterval::setExact this is equality by value (the integers mode's
// too: an output equal to an integer answer and written as an integer gives
// integer and within), with setTolerance the tolerance test. Every token
// gets the verdict NumberInterval::contains gives its value held. Against
// short ends, a token of up to 19 significant digits and a written exponent
// below 10^15 is kept as an integer; from the byte that makes it longer on,
// it is compared with the ends' digits as it comes. Tokens are fewer than
// 2^60 bytes long. Large: give it static storage.
class StreamedNumber {
 public:
  StreamedNumber() = default;
  StreamedNumber(const StreamedNumber&) = delete;
  StreamedNumber& operator=(const StreamedNumber&) = delete;

  // Begins a token placed against `interval`, which must stay set as it is
  // (and its answer and tolerances alive) until the result has been read.
  void start(NumberInterval& interval);
  // Takes the token's next `count` bytes at `bytes`. Once the bytes can
  // begin no number, the rest is passed over.
  void take(const char* bytes, std::size_t count);
  void take(std::string_view bytes) { take(bytes.data(), bytes.size()); }
  // What the bytes taken since start are as a whole token: no token at all
  // is no number.
  StreamedResult result() const;

 private:
  // Where the token stands against one end of the interval.
  struct End {
    const DecimalBound* bound = nullptr;
    std::uint64_t matched = 0;  // the end's significant digits the token's equal so far
    int order = 0;              // of the token's significant digits against the end's:
                                // -1 below, 1 above, 0 equal so far
    // The exponent the token's written one is compared with: the end's
    // exponent less the token's shift, as a machine integer when small.
    bool bigTarget = false;
    std::int64_t smallTarget = 0;
    int exponentOrder = 0;  // of the written exponent's digits against a big
                            // target's, while no more than it has
    Exponent target;
  };

  // A run of `count` digits at `digits` before the exponent.
  void mantissaDigits(const char* digits, std::size_t count);
  // The same once the ends' digits are compared: `digits` starts after the
  // leading zeros.
  void compareDigits(const char* digits, std::size_t count);
  // The zeros held back since the last digit that is not 0, now followed by
  // one: compared with the ends' digits.
  void takeZeros();
  // The ends' targets, once the shift is known and the ends compared.
  void setTargets();
  // A digit of the written exponent.
  void exponentDigit(char c);
  // The written exponent's significant digit number `index` (from 1)
  // compared with the big targets'.
  void compareExponentDigit(char c, std::uint64_t index);
  // From the short form to comparing with the ends' digits: what was kept
  // as integers is compared now.
  void compareWithEnds();
  // The token's shift: digits before the point less the zeros before the
  // first significant digit.
  std::int64_t shift() const {
    return static_cast<std::int64_t>(integerDigits_) - static_cast<std::int64_t>(leadingZeros_);
  }
  // -1, 0 or 1 as the token's exponent is below, equal to or above `end`'s.
  int exponentOrder(const End& end) const;
  // -1, 0 or 1 as the token's value is below, equal to or above `end`'s.
  int order(const End& end) const;

  NumberInterval* interval_ = nullptr;
  bool compared_ = false;  // the ends' digits are compared (not the short form)
  NumberState state_ = NumberState::Start;
  bool negative_ = false;
  bool nonzero_ = false;           // a significant digit was seen
  std::uint64_t integerDigits_ = 0;
  std::uint64_t fractionDigits_ = 0;
  std::uint64_t leadingZeros_ = 0;
  std::uint64_t heldZeros_ = 0;     // zeros since the last significant digit
  std::uint64_t significand_ = 0;   // the short form's first significant digits
  std::uint64_t significandDigits_ = 0;
  bool exponentStarted_ = false;
  bool exponentNegative_ = false;
  bool exponentNonzero_ = false;
  std::uint64_t exponentDigits_ = 0;     // significant digits of the exponent
  std::uint64_t exponentMagnitude_ = 0;  // their value, saturated
  End ends_[2];
};

}  // namespace intcheck
