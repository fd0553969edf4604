// SPDX-License-Identifier: MIT
#include "framework/numbers/decimal_stream.h"

#include "framework/numbers/short_number.h"

namespace intcheck {

namespace {

// A written exponent's magnitude from which it is past any target: targets
// are below 2^61 when small (an exponent below 2^60 less a shift below
// 2^60), and the magnitude stops growing here.
constexpr std::uint64_t exponentSaturation = std::uint64_t{1} << 62;
constexpr std::uint64_t pastAnyTarget = std::uint64_t{1} << 61;

// The short form keeps a token of at most this many significant digits and
// a written exponent below shortExponent.
constexpr std::uint64_t shortDigits = 19;
constexpr std::uint64_t shortExponent = 1000000000000000u;

// True for '0' to '9'.
bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// The decimal digits of `value` (above 0) into `room`; returns their count.
std::size_t digitsOf(std::uint64_t value, char (&room)[20]) {
  char reversed[20];
  std::size_t count = 0;
  for (; value != 0; value /= 10) reversed[count++] = static_cast<char>('0' + value % 10);
  for (std::size_t i = 0; i < count; ++i) room[i] = reversed[count - 1 - i];
  return count;
}

}  // namespace

void StreamedNumber::start(NumberInterval& interval) {
  interval_ = &interval;
  compared_ = !interval.shortEnds().valid;
  state_ = NumberState::Start;
  negative_ = false;
  nonzero_ = false;
  integerDigits_ = 0;
  fractionDigits_ = 0;
  leadingZeros_ = 0;
  heldZeros_ = 0;
  significand_ = 0;
  significandDigits_ = 0;
  exponentStarted_ = false;
  exponentNegative_ = false;
  exponentNonzero_ = false;
  exponentDigits_ = 0;
  exponentMagnitude_ = 0;
  for (End& end : ends_) {
    end.bound = nullptr;
    end.matched = 0;
    end.order = 0;
    end.bigTarget = false;
    end.smallTarget = 0;
    end.exponentOrder = 0;
  }
  if (compared_) {
    ends_[0].bound = &interval.lower();
    ends_[1].bound = &interval.upper();
  }
}

void StreamedNumber::take(const char* bytes, std::size_t count) {
  NumberState state = state_;
  std::size_t i = 0;
  while (i < count && state != NumberState::Invalid) {
    const char c = bytes[i];
    if (isDigit(c) && state < NumberState::ExponentMark) {
      // A run of the mantissa's digits, taken at once: in the short form,
      // after its first significant digit, as many as fit go straight into
      // the integer.
      std::size_t taken = i;
      if (!compared_ && nonzero_ && heldZeros_ == 0) {
        const std::uint64_t room = shortDigits - significandDigits_;
        const std::size_t limit = count - i < room ? count : i + static_cast<std::size_t>(room);
        std::uint64_t value = significand_;
        while (taken < limit && isDigit(bytes[taken]))
          value = value * 10 + static_cast<std::uint64_t>(bytes[taken++] - '0');
        significand_ = value;
        significandDigits_ += taken - i;
      }
      std::size_t end = taken;
      while (end < count && isDigit(bytes[end])) ++end;
      if (state <= NumberState::IntegerDigit) {
        state = NumberState::IntegerDigit;
        integerDigits_ += end - i;
      } else {
        state = NumberState::FractionDigit;
        fractionDigits_ += end - i;
      }
      if (end != taken) mantissaDigits(bytes + taken, end - taken);
      i = end;
      continue;
    }
    state = nextNumberState(state, c);
    switch (state) {
      case NumberState::Sign: negative_ = c == '-'; break;
      case NumberState::ExponentMark:
        exponentStarted_ = true;
        if (compared_) setTargets();
        break;
      case NumberState::ExponentSign: exponentNegative_ = c == '-'; break;
      case NumberState::ExponentDigit: exponentDigit(c); break;
      default: break;
    }
    ++i;
  }
  state_ = state;
}

void StreamedNumber::mantissaDigits(const char* digits, std::size_t count) {
  if (!nonzero_) {
    std::size_t zeros = 0;
    while (zeros < count && digits[zeros] == '0') ++zeros;
    leadingZeros_ += zeros;
    if (zeros == count) return;
    digits += zeros;
    count -= zeros;
    nonzero_ = true;
  }
  if (!compared_) {
    // The short form: the first 19 significant digits as an integer, zeros
    // past them held back; any other digit past them makes the token long.
    std::size_t i = 0;
    if (heldZeros_ == 0) {
      const std::uint64_t room = shortDigits - significandDigits_;
      const std::size_t fit = count < room ? count : static_cast<std::size_t>(room);
      std::uint64_t value = significand_;
      for (; i < fit; ++i) value = value * 10 + static_cast<std::uint64_t>(digits[i] - '0');
      significand_ = value;
      significandDigits_ += fit;
    }
    for (; i < count; ++i) {
      if (digits[i] != '0') {
        compareWithEnds();
        compareDigits(digits + i, count - i);
        return;
      }
      ++heldZeros_;
    }
    return;
  }
  compareDigits(digits, count);
}

void StreamedNumber::compareDigits(const char* digits, std::size_t count) {
  // Zeros at the run's end are held back: they count only if a digit that
  // is not 0 follows.
  std::size_t significant = count;
  while (significant > 0 && digits[significant - 1] == '0') --significant;
  if (significant == 0) {
    heldZeros_ += count;
    return;
  }
  if (heldZeros_ != 0) takeZeros();
  for (End& end : ends_) {
    if (end.order != 0) continue;
    const DecimalBound& bound = *end.bound;
    const std::size_t agreed = bound.agreeing(end.matched, digits, significant);
    end.matched += agreed;
    if (agreed == significant) continue;
    if (end.matched == bound.digitCount())
      end.order = 1;  // the end's digits are used up: the token's go on
    else
      end.order = digits[agreed] < bound.digitAt(end.matched) ? -1 : 1;
  }
  heldZeros_ = count - significant;
}

void StreamedNumber::takeZeros() {
  for (End& end : ends_) {
    if (end.order != 0) continue;
    const DecimalBound& bound = *end.bound;
    const std::uint64_t agreed = bound.agreeingZeros(end.matched, heldZeros_);
    end.matched += agreed;
    if (agreed == heldZeros_) continue;
    // Used up (the token's digits go on) or a digit above 0.
    end.order = end.matched == bound.digitCount() ? 1 : -1;
  }
  heldZeros_ = 0;
}

void StreamedNumber::compareWithEnds() {
  compared_ = true;
  ends_[0].bound = &interval_->lower();
  ends_[1].bound = &interval_->upper();
  if (nonzero_) {
    // The significand's digits, then the zeros held back after them.
    char digits[20];
    const std::size_t count = digitsOf(significand_, digits);
    const std::uint64_t held = heldZeros_;
    heldZeros_ = 0;
    compareDigits(digits, count);
    heldZeros_ += held;
  }
  if (exponentStarted_) {
    setTargets();
    if (exponentNonzero_) {
      char digits[20];
      const std::size_t count = digitsOf(exponentMagnitude_, digits);
      for (std::size_t i = 0; i < count; ++i) compareExponentDigit(digits[i], i + 1);
    }
  }
}

void StreamedNumber::setTargets() {
  // A zero has no exponent to compare.
  if (!nonzero_) return;
  const std::int64_t tokenShift = shift();
  for (End& end : ends_) {
    const DecimalBound& bound = *end.bound;
    if (bound.isZero()) continue;
    const Exponent& exponent = bound.exponent();
    if (exponent.isSmall()) {
      end.bigTarget = false;
      end.smallTarget = exponent.small() - tokenShift;
      continue;
    }
    end.target.assign(exponent);
    end.target.add(-tokenShift);
    end.bigTarget = !end.target.isSmall();
    end.smallTarget = end.target.small();
  }
}

void StreamedNumber::exponentDigit(char c) {
  if (!exponentNonzero_) {
    if (c == '0') return;
    exponentNonzero_ = true;
  }
  ++exponentDigits_;
  if (exponentMagnitude_ >= exponentSaturation / 10)
    exponentMagnitude_ = exponentSaturation;
  else
    exponentMagnitude_ = exponentMagnitude_ * 10 + static_cast<std::uint64_t>(c - '0');
  if (!compared_) {
    // Too large for the short form: this digit is among those compared now.
    if (exponentMagnitude_ >= shortExponent) compareWithEnds();
    return;
  }
  compareExponentDigit(c, exponentDigits_);
}

void StreamedNumber::compareExponentDigit(char c, std::uint64_t index) {
  for (End& end : ends_) {
    if (!end.bigTarget || end.exponentOrder != 0) continue;
    const std::string_view magnitude = end.target.magnitude();
    if (index > magnitude.size()) continue;
    const char digit = magnitude[index - 1];
    if (c != digit) end.exponentOrder = c < digit ? -1 : 1;
  }
}

int StreamedNumber::exponentOrder(const End& end) const {
  // The token's exponent is the written one plus its shift; without a
  // written one, the shift alone.
  if (!exponentStarted_) return -compare(end.bound->exponent(), shift());
  if (!end.bigTarget) {
    if (exponentMagnitude_ >= pastAnyTarget) return exponentNegative_ ? -1 : 1;
    const auto magnitude = static_cast<std::int64_t>(exponentMagnitude_);
    const std::int64_t written = exponentNegative_ ? -magnitude : magnitude;
    return (written > end.smallTarget) - (written < end.smallTarget);
  }
  const bool targetNegative = end.target.isNegative();
  if (!exponentNonzero_) return targetNegative ? 1 : -1;
  if (exponentNegative_ != targetNegative) return exponentNegative_ ? -1 : 1;
  const std::uint64_t targetDigits = end.target.magnitude().size();
  int magnitudeOrder = end.exponentOrder;
  if (exponentDigits_ != targetDigits) magnitudeOrder = exponentDigits_ < targetDigits ? -1 : 1;
  return exponentNegative_ ? -magnitudeOrder : magnitudeOrder;
}

int StreamedNumber::order(const End& end) const {
  const DecimalBound& bound = *end.bound;
  const int sign = nonzero_ ? (negative_ ? -1 : 1) : 0;
  const int boundSign = bound.isZero() ? 0 : (bound.isNegative() ? -1 : 1);
  if (sign != boundSign) return sign < boundSign ? -1 : 1;
  if (sign == 0) return 0;
  int magnitudeOrder = exponentOrder(end);
  if (magnitudeOrder == 0) {
    // Zeros still held back are trailing ones, which say nothing.
    magnitudeOrder = end.order;
    if (magnitudeOrder == 0 && end.matched != bound.digitCount()) magnitudeOrder = -1;
  }
  return sign > 0 ? magnitudeOrder : -magnitudeOrder;
}

StreamedResult StreamedNumber::result() const {
  StreamedResult result;
  result.number = endsNumber(state_);
  result.integer = endsInteger(state_);
  if (!result.number) return result;
  if (compared_) {
    result.within = order(ends_[0]) >= 0 && order(ends_[1]) <= 0;
    return result;
  }
  // The short form: significand x 10^(held zeros + exponent - fraction
  // digits), every part far inside 64 bits.
  ShortValue value;
  value.negative = negative_;
  value.significand = nonzero_ ? significand_ : 0;
  const auto written = static_cast<std::int64_t>(exponentMagnitude_);
  value.scale = static_cast<std::int64_t>(heldZeros_) + (exponentNegative_ ? -written : written) -
                static_cast<std::int64_t>(fractionDigits_);
  const NumberInterval::ShortEnds& ends = interval_->shortEnds();
  result.within = compare(value, ends.lower, ends.scale) >= 0 &&
                  compare(value, ends.upper, ends.scale) <= 0;
  return result;
}

}  // namespace intcheck
