// SPDX-License-Identifier: MIT
#include "framework/numbers/tolerance_interval.h"

#include <bit>
#include <cstring>

#include "framework/numbers/short_number.h"

namespace intcheck {

namespace {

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

}  // namespace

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
    const std::size_t limit =
        count - agreed < room ? count - agreed : static_cast<std::size_t>(room);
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

namespace {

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
}  // namespace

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

void NumberInterval::setBetween(const Decimal& lower, const Decimal& upper) {
  answer_ = &lower;
  absolute_ = nullptr;
  relative_ = nullptr;
  endsPending_ = false;
  const Decimal* const ends[2] = {&lower, &upper};
  DecimalBound* const bounds[2] = {&lower_, &upper_};
  for (int i = 0; i < 2; ++i) {
    if (ends[i]->isZero())
      bounds[i]->setZero();
    else
      bounds[i]->setDigits(ends[i]->isNegative(), ends[i]->digits(), ends[i]->exponent());
  }
  // Short ends at the lower of the two scales, when both are short and the
  // larger scale is at most 19 powers of ten above it (below 10^37 then).
  short_.valid = false;
  ShortValue values[2];
  if (!shortOf(lower, 18, values[0]) || !shortOf(upper, 18, values[1])) return;
  for (ShortValue& value : values)
    if (value.significand == 0) value.scale = values[0].scale + values[1].scale - value.scale;
  const std::int64_t scale = values[0].scale < values[1].scale ? values[0].scale : values[1].scale;
  WideInteger scaled[2];
  for (int i = 0; i < 2; ++i) {
    const std::int64_t power = values[i].scale - scale;
    if (power > 19) return;
    scaled[i] = static_cast<WideInteger>(values[i].significand);
    for (std::int64_t p = 0; p < power; ++p) scaled[i] *= 10;
    if (values[i].negative) scaled[i] = -scaled[i];
  }
  short_.lower = scaled[0];
  short_.upper = scaled[1];
  short_.scale = scale;
  short_.valid = true;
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
