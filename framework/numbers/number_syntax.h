// SPDX-License-Identifier: MIT
// The number syntax of the comparator: what a token must look like to be a
// number, or an integer, read one byte at a time so that a token of any
// length is judged without being held.
//
// A number is an optional "+" or "-"; then digits with an optional "." that
// has at least one digit before or after it; then, optionally, "e" or "E",
// an optional sign and at least one digit. An integer is an optional sign and
// digits only. Nothing else is a number: no hexadecimal, no "inf" or "nan",
// no comma, no blank, no second sign or point.
#pragma once

#include <cstdint>
#include <string_view>

namespace intcheck {

// Where a NumberScanner stands after the bytes it has taken; each state but
// Start also says what the last byte was.
enum class NumberState : std::uint8_t {
  Start,             // no byte yet
  Sign,              // the leading "+" or "-"
  IntegerDigit,      // a digit before any point
  LeadingPoint,      // a point with no digit before it
  Point,             // a point after digits
  FractionDigit,     // a digit after the point
  ExponentMark,      // "e" or "E" after the digits
  ExponentSign,      // the exponent's "+" or "-"
  ExponentDigit,     // a digit of the exponent
  Invalid,           // no number begins with the bytes so far
};

namespace numberSyntax {

// The kinds of byte the grammar tells apart.
enum ByteKind : std::uint8_t { Other, Digit, SignByte, PointByte, MarkByte };

// The kind of each byte value.
inline constexpr struct ByteKinds {
  std::uint8_t kind[256] = {};
  constexpr ByteKinds() {
    for (int c = '0'; c <= '9'; ++c) kind[c] = Digit;
    kind[static_cast<unsigned char>('+')] = SignByte;
    kind[static_cast<unsigned char>('-')] = SignByte;
    kind[static_cast<unsigned char>('.')] = PointByte;
    kind[static_cast<unsigned char>('e')] = MarkByte;
    kind[static_cast<unsigned char>('E')] = MarkByte;
  }
} byteKinds;

// The next state for each state and kind of byte.
inline constexpr NumberState transitions[10][5] = {
    // Other, Digit, SignByte, PointByte, MarkByte
    {NumberState::Invalid, NumberState::IntegerDigit, NumberState::Sign,
     NumberState::LeadingPoint, NumberState::Invalid},  // Start
    {NumberState::Invalid, NumberState::IntegerDigit, NumberState::Invalid,
     NumberState::LeadingPoint, NumberState::Invalid},  // Sign
    {NumberState::Invalid, NumberState::IntegerDigit, NumberState::Invalid,
     NumberState::Point, NumberState::ExponentMark},  // IntegerDigit
    {NumberState::Invalid, NumberState::FractionDigit, NumberState::Invalid,
     NumberState::Invalid, NumberState::Invalid},  // LeadingPoint
    {NumberState::Invalid, NumberState::FractionDigit, NumberState::Invalid,
     NumberState::Invalid, NumberState::ExponentMark},  // Point
    {NumberState::Invalid, NumberState::FractionDigit, NumberState::Invalid,
     NumberState::Invalid, NumberState::ExponentMark},  // FractionDigit
    {NumberState::Invalid, NumberState::ExponentDigit, NumberState::ExponentSign,
     NumberState::Invalid, NumberState::Invalid},  // ExponentMark
    {NumberState::Invalid, NumberState::ExponentDigit, NumberState::Invalid,
     NumberState::Invalid, NumberState::Invalid},  // ExponentSign
    {NumberState::Invalid, NumberState::ExponentDigit, NumberState::Invalid,
     NumberState::Invalid, NumberState::Invalid},  // ExponentDigit
    {NumberState::Invalid, NumberState::Invalid, NumberState::Invalid,
     NumberState::Invalid, NumberState::Invalid},  // Invalid
};

}  // namespace numberSyntax

// The state after `state` takes the byte `c`. Invalid takes every byte and
// stays Invalid.
constexpr NumberState nextNumberState(NumberState state, char c) {
  return numberSyntax::transitions[static_cast<int>(state)]
                                  [numberSyntax::byteKinds.kind[static_cast<unsigned char>(c)]];
}

// True when a token that ends in `state` is a number: it ends in a digit, or
// in a point that has a digit before it ("5.").
constexpr bool endsNumber(NumberState state) {
  return state == NumberState::IntegerDigit || state == NumberState::Point ||
         state == NumberState::FractionDigit || state == NumberState::ExponentDigit;
}

// True when a token that ends in `state` is an integer: sign and digits only.
constexpr bool endsInteger(NumberState state) { return state == NumberState::IntegerDigit; }

// The grammar fed one byte at a time: a token of any length, never held.
class NumberScanner {
 public:
  // Takes the token's next byte and returns the state it leads to. Once
  // Invalid, every later byte leaves it Invalid.
  NumberState take(char c) { return state_ = nextNumberState(state_, c); }
  // Takes `count` bytes at `bytes` in order; stops early once Invalid.
  void take(const char* bytes, std::size_t count);
  // The state after the bytes taken so far; Start when there were none.
  NumberState state() const { return state_; }
  // True when the bytes taken so far are a whole number; false for none.
  bool isNumber() const { return endsNumber(state_); }
  // True when the bytes taken so far are a whole integer; false for none.
  bool isInteger() const { return endsInteger(state_); }
  // Back to Start, for the next token.
  void reset() { state_ = NumberState::Start; }

 private:
  NumberState state_ = NumberState::Start;
};

// True when the whole of `token` is a number; false for the empty token.
bool isNumber(std::string_view token);
// True when the whole of `token` is an integer; false for the empty token.
bool isInteger(std::string_view token);

}  // namespace intcheck
