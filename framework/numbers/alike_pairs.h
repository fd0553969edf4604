// SPDX-License-Identifier: MIT
// Pairs of numbers written alike, decided in long steps. Where a jury's
// number and a contestant's have the same length and the same bytes but for
// a run of digits in the mantissa, |s - a| is that run's difference at its
// place, and the tolerance test needs neither number's whole value: the
// common case of output printed as the jury printed it, off in its last
// digits. For a rule that compares many numbers under a tolerance (the
// comparator); the exact decimals decide, and report, every pair this one
// does not take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/numbers/short_number.h"

namespace intcheck {

// The largest whole distance d with d x 10^place at most a tolerance t,
// for every place: a table of 64 places around t's own, 0 past them, and
// more than any run of 16 digits below them. All 0 for t = 0.
class PlaceTable {
 public:
  PlaceTable() = default;
  explicit PlaceTable(const ShortValue& tolerance);
  std::uint64_t most(std::int64_t place) const {
    const std::int64_t index = place - base_;
    if (index < 0) return below_;
    return index < places ? most_[index] : 0;
  }

 private:
  static constexpr std::int64_t places = 64;
  std::uint64_t most_[places] = {};  // from base_ on
  std::int64_t base_ = 0;
  std::uint64_t below_ = 0;  // below base_
};

// The tolerances of a run of pairs, worked out once: the absolute one as the
// largest distance of a digit run allowed at each place; the relative one
// so too, for a bound of the answer's magnitude (10^k where its first digit
// has the place 10^k), and kept whole for the pairs neither accepts.
class PairTolerance {
 public:
  // From the short tolerances (null for one not set; with neither, only
  // equal tokens are taken). With `exactIntegers`, no pair whose answer is
  // an integer (sign and digits only) is taken unless the tokens are equal.
  PairTolerance(const ShortValue* absolute, const ShortValue* relative, bool exactIntegers);

  // The largest distance of two digit runs whose last digit has the place
  // 10^place that the absolute tolerance allows; 0 without one.
  std::uint64_t absoluteMost(std::int64_t place) const { return absolute_.most(place); }
  // The largest that the relative tolerance allows for an answer of at
  // least 10^magnitude, where the runs' last digit has the place 10^place;
  // 0 without one.
  std::uint64_t relativeMost(std::int64_t place, std::int64_t magnitude) const {
    return relativeTable_.most(place - magnitude);
  }
  // The relative tolerance, or null.
  const ShortValue* relative() const { return hasRelative_ ? &relative_ : nullptr; }
  bool exactIntegers() const { return exactIntegers_; }

 private:
  PlaceTable absolute_;
  PlaceTable relativeTable_;
  ShortValue relative_;
  bool hasRelative_ = false;
  bool exactIntegers_ = false;
};

// What takeAlikePairs took: the pairs, and the offsets just past the last
// pair's tokens in each view.
struct AlikeRun {
  std::size_t pairs = 0;
  std::size_t answerEnd = 0;
  std::size_t outputEnd = 0;
};

// From `answerFrom` in `answer` and `outputFrom` in `output` (each at a
// token or at whitespace before one), takes pairs of tokens, the k-th of
// each view together, while each pair is equal, or is numbers written alike
// (the same length; the bytes that differ all digits of the mantissa, at
// most 16 from the first to the last) that lie within `tolerance`. Stops
// before the first pair that is not so, and before the first whose tokens
// are not both shorter than 32 bytes, followed by whitespace, with 48 bytes
// of their view from their start. With none taken, the ends are the `From`
// offsets. Takes nothing where the machine has no SSE2 or is big-endian.
AlikeRun takeAlikePairs(std::string_view answer, std::size_t answerFrom, std::string_view output,
                        std::size_t outputFrom, const PairTolerance& tolerance);

// takeAlikePairs by the baseline's loop whatever the processor has (the
// other is built for AVX2 and the bit instructions that come with it), so
// that a test can hold the two against each other.
AlikeRun takeAlikePairsBaseline(std::string_view answer, std::size_t answerFrom,
                                std::string_view output, std::size_t outputFrom,
                                const PairTolerance& tolerance);

}  // namespace intcheck
