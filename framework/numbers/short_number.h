// SPDX-License-Identifier: MIT
// Numbers of at most 19 significant digits as an integer and a power of ten:
// their reading in one pass, and the tolerance test on them in 128-bit
// integers, with the short ends of a NumberInterval (see
// tolerance_interval.h). What is too long for them the exact decimals decide.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/numbers/tolerance_interval.h"

namespace intcheck {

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
