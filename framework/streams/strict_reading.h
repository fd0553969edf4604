// SPDX-License-Identifier: MIT
// The strict readers: each takes from the current place of its stream
// exactly what it names (one space, one line feed, an integer, a decimal, a
// token or a line of a char set, or nothing before the end), and on any fault
// ends the run through the stream's own error path (streamError), with the
// verdict of the stream's role: a presentation error for the contestant's
// output, a checker failure for the jury's input or answer, a wrong answer
// for the input a validator checks (StreamRole::Validated), which the
// validator programs report as invalid.
//
// A fault's report is one line that names the place (line and column from
// 1, the column in characters of UTF-8 where each byte that is no UTF-8
// counts one, and the byte offset from 0), the value's name, what was
// expected and what was found, quoted as the comparator quotes tokens:
//
//   line 2, column 7 (byte 12): a[3]: expected an integer in [1, 100000], got "100001"
//
// The place counts the line feeds these readers take: a rule that mixes
// them with the other readers of a stream on the same stream gets the lines
// its strict readers saw, and the byte offset of the file.
//
// Values of any length are judged as they come, never held: a token ends at
// a space, a line feed, a carriage return (which the newline reader then
// names) or the end of the data. Bounds that are integers of any size, and
// decimals, are compared exactly. Nothing here allocates.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/numbers/digit_words.h"
#include "framework/numbers/strict_number.h"
#include "framework/streams/bounds_table.h"
#include "framework/streams/token_stream.h"
#include "framework/texts/char_set.h"
#include "framework/texts/text.h"
#include "framework/texts/value_name.h"

namespace intcheck {

static_assert(strictShortWindow <= TokenStream::fastWindowSize,
              "the inline steps look no further than the stream's fast window");

// The readers' steps past their fast paths, inline below: what they do when
// the buffer does not show the whole of what they take, or for a fault.
namespace strictDetail {
// readSpace when the next bytes are not " " and a byte in the buffer.
void readSpace(TokenStream& stream);
// readNewline when the next bytes are not a line feed and a byte in the buffer.
void readNewline(TokenStream& stream);
// readInteger when the one-pass step does not take the value, from the
// stream's next byte on: any length, any fault.
std::int64_t readInteger(TokenStream& stream, std::int64_t min, std::int64_t max,
                         const ValueName& name);
}  // namespace strictDetail

// Takes one space (byte 32). Anything else, the end included, is a fault.
inline void readSpace(TokenStream& stream) {
  if (stream.fastNextIs(' '))
    stream.stepFrom(1);
  else
    strictDetail::readSpace(stream);
}

// Takes one line feed (byte 10). A carriage return here is named as a CR
// line end; anything else, the end included, is a fault.
inline void readNewline(TokenStream& stream) {
  if (stream.fastNextIs('\n')) {
    stream.place.takeLineFeed(stream.windowOffset());
    stream.stepFrom(1);
  } else {
    strictDetail::readNewline(stream);
  }
}

// Takes nothing: the stream must be at the end of its data. Any byte left is
// the fault "extra data after the end", quoting the token or naming the
// blank there.
void readEnd(TokenStream& stream);

// Reads an integer within [min, max]: "0" or an optional "-" and digits of
// which the first is not 0, of any length, then a token's end. A fault: no
// digit (the end, a blank), a leading zero, a "+", "-0", a point, an
// exponent or another byte before the token's end, a file that ends in the
// middle, a value outside [min, max]. Bounds with min above max are a fault
// of the rule: a checker failure. Returns the value.
//
// The name is taken as the caller gives it ("a", or a ValueName) and made a
// ValueName only on the slow step, so that a value read in one step builds
// none.
template <typename Name = ValueName>
inline std::int64_t readInteger(TokenStream& stream, std::int64_t min, std::int64_t max,
                                const Name& name = Name{}) {
  const char* const window = stream.fastWindow();
  std::int64_t value = 0;
  std::size_t length = 0;
  if (window != nullptr && (length = readStrictInteger(window, value)) != 0 && value >= min &&
      value <= max) {
    stream.place.setMark(stream.windowOffset());
    stream.stepFrom(length);
    return value;
  }
  return strictDetail::readInteger(stream, min, max, ValueName(name));
}

// An integer read against bounds given as text.
struct IntegerText {
  Text text;                 // the value as written: all of it when it has at
                             // most 255 bytes, else its first 255
  std::uint64_t length = 0;  // bytes of the value as written
  bool fits = false;         // the value is a 64-bit integer, held in `value`
  std::int64_t value = 0;    // 0 when it does not fit
};

// readInteger with bounds that are integers of any size, written as
// readInteger takes them ("-1", "100000000000000000000"); compared exactly,
// digit by digit as the value comes. A bound that is no such integer, or
// min above max, is a checker failure.
IntegerText readInteger(TokenStream& stream, std::string_view min, std::string_view max,
                        const ValueName& name = {});

// How many digits a decimal has after its point, and whether it may carry an
// exponent. A point needs at least one digit after it, so 0 digits means no
// point; PointDigits(6) is exactly six.
struct PointDigits {
  std::uint32_t least = 0;
  std::uint32_t most = 0;
  bool exponent = false;  // "e" or "E", a sign and digits may follow

  // Exactly `count` digits.
  // cppcheck-suppress noExplicitConstructor
  constexpr PointDigits(std::uint32_t count) : least(count), most(count) {}
  // From `fewest` to `many` digits; an exponent allowed when `scientific`.
  constexpr PointDigits(std::uint32_t fewest, std::uint32_t many, bool scientific = false)
      : least(fewest), most(many), exponent(scientific) {}
};

namespace strictDetail {

// The bounds of the decimal reads as their inline step compares a value
// with them, set by the slow step for the last bounds and digits it read
// with when those are short: the texts of the bounds (at most 16 bytes
// each), the digits after the point, and the bounds times 10^most rounded
// inwards, within [-10^18, 10^18] (a value the step takes is below 10^18).
struct DecimalSteps {
  bool ready = false;  // false: every read takes the slow step
  std::uint8_t minSize = 0;
  std::uint8_t maxSize = 0;
  std::uint32_t least = 0;
  std::uint32_t most = 0;  // at most 15 when ready
  char min[16] = {};
  char max[16] = {};
  std::int64_t lower = 0;
  std::int64_t upper = 0;

  // True when the step holds the bounds `low` and `high` for `digits`.
  bool serves(std::string_view low, std::string_view high, PointDigits digits) const {
    return ready && digits.least == least && digits.most == most && low.size() == minSize &&
           high.size() == maxSize && std::memcmp(low.data(), min, low.size()) == 0 &&
           std::memcmp(high.data(), max, high.size()) == 0;
  }
};

extern DecimalSteps decimalSteps;

// The powers of ten from 10^0 to 10^22, exact as doubles.
inline constexpr double exactTens[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// readDecimal past its inline step: any token, of any length, any fault;
// it sets decimalSteps for the bounds and digits when they are short.
double readDecimal(TokenStream& stream, std::string_view min, std::string_view max,
                   const ValueName& name, PointDigits digits);

}  // namespace strictDetail

// Reads a decimal within [min, max]: "-"?, "0" or digits not starting with
// 0, then "." and digits, their count within `digits`, and an exponent only
// where `digits` allows one; then a token's end. A fault: as readInteger's,
// and ".5", "5.", a negative zero ("-0.000"), digits after the point out of
// range, an exponent where none is allowed. The bounds are numbers of the
// general grammar (number_syntax.h: "0", "1000", "1e-9", "-2.5") of at most
// heldTokenCapacity bytes, and the value is compared with them exactly,
// however long. A bound that is no number, or min above max, is a checker
// failure. Returns the value as a double: the nearest one for up to 15
// significant digits (and any value of at most 255 bytes that the one-pass
// step leaves), else within a few units of its last place. The name is
// taken as readInteger takes it.
template <typename Name = ValueName>
inline double readDecimal(TokenStream& stream, std::string_view min, std::string_view max,
                          const Name& name, PointDigits digits) {
  const strictDetail::DecimalSteps& steps = strictDetail::decimalSteps;
  const char* const window = stream.fastWindow();
  StrictPointed value;
  std::size_t length = 0;
  // A count of digits after the point known in advance takes the shorter
  // read: where the point is tells where the end must be.
  const bool fixed = digits.least == digits.most && digits.most > 0;
  if (window != nullptr && steps.serves(min, max, digits) &&
      (length = (fixed ? readStrictFixed(window, digits.most, value)
                       : readStrictPointed(window, value))) != 0 &&
      value.fractionDigits >= digits.least &&
      value.fractionDigits <= digits.most && value.integerDigits + digits.most <= 18) {
    // The sign without a branch; below 10^18 times the scale: the digits
    // and the scale's zeros are at most 18.
    const std::int64_t sign = value.negative ? 1 : 0;
    const std::int64_t significand = (static_cast<std::int64_t>(value.significand) ^ -sign) + sign;
    const std::int64_t scaled =
        significand * static_cast<std::int64_t>(powersOfTen[digits.most - value.fractionDigits]);
    if (scaled >= steps.lower && scaled <= steps.upper) {
      stream.place.setMark(stream.windowOffset());
      stream.stepFrom(length);
      // The nearest double: a quotient of two exact ones (below 2^53, and a
      // power of ten of at most 10^15), rounded alike on either sign.
      return static_cast<double>(significand) / strictDetail::exactTens[value.fractionDigits];
    }
  }
  return strictDetail::readDecimal(stream, min, max, ValueName(name), digits);
}

// Reads a token: the longest run of bytes of `chars` (a space among them if
// the set has one), of at least `least` and at most `most` bytes, which a
// space, a line feed, a carriage return or the end of the data must follow.
// A fault: another byte there (reported at that byte), a length out of
// range (at the token's start). Returns the length; when `text` is given it
// receives the token, all of it when it has at most 255 bytes, else its
// first 255.
std::uint64_t readToken(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                        std::uint64_t most, const ValueName& name = {}, Text* text = nullptr);

namespace strictDetail {

// A char set prepared for the readers' wide steps: the ranges of codes it
// is made of, when it has at most four and no byte 26 (which may end the
// data, and so is left to next()).
struct PreparedSet {
  CharSet set;
  bool prepared = false;
  int ranges = -1;  // -1: the wide steps do not serve this set
  // The ranges' first codes and their spans (the codes low to low + span
  // are members), each byte repeated 16 times for the steps' loads; read
  // only where the build has SSE2.
  // cppcheck-suppress unusedStructMember
  alignas(16) unsigned char lows[4][16] = {};
  // cppcheck-suppress unusedStructMember
  alignas(16) unsigned char spans[4][16] = {};
  // The same ranges for readLine's inline step, which one add and one
  // signed compare judge: 128 - low and 128 + span, each byte repeated 16
  // times (a byte is outside a range when the first plus it is above the
  // second, both signed). Set, like `ranges`, only where the build has SSE2.
  // cppcheck-suppress unusedStructMember
  alignas(16) unsigned char moves[4][16] = {};
  // cppcheck-suppress unusedStructMember
  alignas(16) unsigned char limits[4][16] = {};
  // True when the wide steps serve the set (ranges above 0) and the line
  // feed is no member, so that a line's first byte outside the set is where
  // it may end.
  bool lineSet = false;
};

// The set prepared last; empty (unprepared) at the start.
extern PreparedSet preparedSet;

// Works preparedSet out for `chars`.
void prepareAnew(const CharSet& chars);

// The prepared form of `chars`, worked out when it is not the last one.
inline const PreparedSet& prepare(const CharSet& chars) {
  if (!preparedSet.prepared || !(preparedSet.set == chars)) prepareAnew(chars);
  return preparedSet;
}

#if defined(__SSE2__)
// The members of `set` among the 16 bytes at `bytes`, a bit each; none for
// a set the wide steps do not serve.
inline unsigned membersOf(const PreparedSet& set, const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i in = _mm_setzero_si128();
  for (int r = 0; r < set.ranges; ++r) {
    const __m128i offset =
        _mm_sub_epi8(block, _mm_load_si128(reinterpret_cast<const __m128i*>(set.lows[r])));
    const __m128i span = _mm_load_si128(reinterpret_cast<const __m128i*>(set.spans[r]));
    in = _mm_or_si128(in, _mm_cmpeq_epi8(_mm_min_epu8(offset, span), offset));
  }
  return static_cast<unsigned>(_mm_movemask_epi8(in));
}

// The length of the run of members of `set` at the front of the 32 bytes at
// `bytes`: the place of the first byte outside the set, 32 when all are
// members. Only for a set the wide steps serve (ranges above 0).
inline std::size_t lineRunOf(const PreparedSet& set, const char* bytes) {
  const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16));
  const auto outside = [&](int r, const __m128i& block) {
    const __m128i moved =
        _mm_add_epi8(block, _mm_load_si128(reinterpret_cast<const __m128i*>(set.moves[r])));
    return _mm_cmpgt_epi8(moved, _mm_load_si128(reinterpret_cast<const __m128i*>(set.limits[r])));
  };
  __m128i outFirst = outside(0, first);
  __m128i outSecond = outside(0, second);
  for (int r = 1; r < set.ranges; ++r) {
    outFirst = _mm_and_si128(outFirst, outside(r, first));
    outSecond = _mm_and_si128(outSecond, outside(r, second));
  }
  const std::uint64_t out =
      static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(outFirst))) |
      static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(outSecond))) << 16 |
      std::uint64_t{1} << 32;
  return static_cast<std::size_t>(std::countr_zero(out));
}

// The line feeds among the 16 bytes at `bytes`, a bit each.
inline unsigned lineFeedsOf(const char* bytes) {
  const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n'))));
}
#endif

// readLine past its inline step: any line, of any length, any fault.
std::uint64_t readLine(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                       std::uint64_t most, const ValueName& name, Text* text);

}  // namespace strictDetail

// Reads a line: the bytes up to the next line feed, each of `chars`, then
// takes the line feed. A fault: a byte not of `chars` (at that byte), a
// carriage return before the line feed (a CR line end), the end of the data
// before it, a length out of range (at the line's start). Returns the length
// in bytes, the line feed not counted; `text` as readToken's. The name is
// taken as readInteger takes it.
template <typename Name = ValueName>
inline std::uint64_t readLine(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                              std::uint64_t most, const Name& name = Name{},
                              Text* text = nullptr) {
#if defined(__SSE2__)
  // A line of at most 32 bytes of a prepared set without the line feed, its
  // line feed and the byte after it in the window: the line ends at its
  // first byte outside the set, which must be the line feed.
  const char* const window = stream.fastWindow();
  if (window != nullptr && text == nullptr) {
    const strictDetail::PreparedSet& set = strictDetail::prepare(chars);
    if (set.lineSet) {
      const std::size_t length = strictDetail::lineRunOf(set, window);
      if (window[length] == '\n' && length >= least && length <= most) {
        const std::int64_t start = stream.windowOffset();
        stream.place.takeLine(start, start + static_cast<std::int64_t>(length));
        stream.stepFrom(length + 1);
        return length;
      }
    }
  }
#endif
  return strictDetail::readLine(stream, chars, least, most, ValueName(name), text);
}

// Ends the run with the rule's own fault `text` about what it read (a
// relation between values: a < b, sorted, distinct), through the stream's
// error path as the readers' faults, at the place of the last value read on
// the stream (its first byte), or of the stream's next byte before any.
[[noreturn]] void invalid(TokenStream& stream, std::string_view text);

}  // namespace intcheck
