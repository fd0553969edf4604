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

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/numbers/strict_number.h"
#include "framework/streams/bounds_table.h"
#include "framework/streams/token_stream.h"
#include "framework/texts/char_set.h"
#include "framework/texts/text.h"
#include "framework/texts/value_name.h"

namespace intcheck {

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
  const std::string_view window = stream.window();
  if (window.size() >= 2 && window[0] == ' ' && window[1] != EndMarker)
    stream.stepInWindow(1);
  else
    strictDetail::readSpace(stream);
}

// Takes one line feed (byte 10). A carriage return here is named as a CR
// line end; anything else, the end included, is a fault.
inline void readNewline(TokenStream& stream) {
  const std::string_view window = stream.window();
  if (window.size() >= 2 && window[0] == '\n' && window[1] != EndMarker) {
    stream.place.takeLineFeed(stream.offset());
    stream.stepInWindow(1);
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
inline std::int64_t readInteger(TokenStream& stream, std::int64_t min, std::int64_t max,
                                const ValueName& name = {}) {
  const std::string_view window = stream.window();
  std::int64_t value = 0;
  std::size_t length = 0;
  if (window.size() >= strictShortWindow && !recordingBounds &&
      (length = readStrictInteger(window.data(), value)) != 0 && value >= min && value <= max) {
    stream.place.setMark(stream.offset());
    stream.stepInWindow(length);
    return value;
  }
  return strictDetail::readInteger(stream, min, max, name);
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
// step leaves), else within a few units of its last place.
double readDecimal(TokenStream& stream, std::string_view min, std::string_view max,
                   const ValueName& name, PointDigits digits);

// Reads a token: the longest run of bytes of `chars` (a space among them if
// the set has one), of at least `least` and at most `most` bytes, which a
// space, a line feed, a carriage return or the end of the data must follow.
// A fault: another byte there (reported at that byte), a length out of
// range (at the token's start). Returns the length; when `text` is given it
// receives the token, all of it when it has at most 255 bytes, else its
// first 255.
std::uint64_t readToken(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                        std::uint64_t most, const ValueName& name = {}, Text* text = nullptr);

// Reads a line: the bytes up to the next line feed, each of `chars`, then
// takes the line feed. A fault: a byte not of `chars` (at that byte), a
// carriage return before the line feed (a CR line end), the end of the data
// before it, a length out of range (at the line's start). Returns the length
// in bytes, the line feed not counted; `text` as readToken's.
std::uint64_t readLine(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                       std::uint64_t most, const ValueName& name = {}, Text* text = nullptr);

// Ends the run with the rule's own fault `text` about what it read (a
// relation between values: a < b, sorted, distinct), through the stream's
// error path as the readers' faults, at the place of the last value read on
// the stream (its first byte), or of the stream's next byte before any.
[[noreturn]] void invalid(TokenStream& stream, std::string_view text);

}  // namespace intcheck
