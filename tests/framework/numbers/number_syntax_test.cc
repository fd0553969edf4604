// SPDX-License-Identifier: MIT
#include "framework/numbers/number_syntax.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// Checks that isNumber, isInteger and NumberScanner agree on which tokens are numbers and which of
// those are integers. Three tests give tables to expectCases, which tries each token whole, byte
// by byte and cut in two at every place. The other three check that Invalid lasts until reset,
// that take returns the state naming the byte just taken, and that the digits are the only
// one-byte numbers. Spelling alone decides, so no token fails for its size or precision.
struct Case {
  std::string token;
  bool number;
  bool integer;
};

// Each token whole, then fed to a scanner one byte at a time and in two
// pieces split at every place: the same answer every way.
void expectCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.token);
    EXPECT_EQ(isNumber(c.token), c.number) << shown;
    EXPECT_EQ(isInteger(c.token), c.integer) << shown;
    // A scanner carries its state from one take to the next, so each pass needs a fresh one; a
    // reused scanner would go on with the previous token.
    NumberScanner bytewise;
    for (const char byte : c.token) bytewise.take(byte);
    EXPECT_EQ(bytewise.isNumber(), c.number) << shown << " byte by byte";
    EXPECT_EQ(bytewise.isInteger(), c.integer) << shown << " byte by byte";
    // The bound is inclusive, so the first and last cuts leave one piece empty: "1e" is cut as ""
    // and "1e", "1" and "e", "1e" and "". An empty piece must leave the state as it was.
    for (std::size_t split = 0; split <= c.token.size(); ++split) {
      NumberScanner pieces;
      pieces.take(c.token.data(), split);
      pieces.take(c.token.data() + split, c.token.size() - split);
      EXPECT_EQ(pieces.isNumber(), c.number) << shown << " split at " << split;
      EXPECT_EQ(pieces.isInteger(), c.integer) << shown << " split at " << split;
    }
  }
}

TEST(NumberSyntax, Integers) {
  expectCases({
      {"0", true, true},
      {"7", true, true},
      {"+0", true, true},
      {"-0", true, true},
      {"+7", true, true},
      {"-7", true, true},
      {"007", true, true},
      {"0000000000000000000000000000000000000000", true, true},
      {std::string(400, '9'), true, true},
      {"-" + std::string(400, '1'), true, true},
      {"18446744073709551617", true, true},
  });
}

// A digit on either side of the point is enough. A point or an exponent rules out an integer even
// when the value is whole, as in 1e0. Exponents are not evaluated, so 1e400 passes although a
// double cannot hold it.
TEST(NumberSyntax, PointsAndExponents) {
  expectCases({
      {".5", true, false},
      {"5.", true, false},
      {"-.5", true, false},
      {"+5.", true, false},
      {"0.0", true, false},
      {"-0.000", true, false},
      {"3.14159", true, false},
      {"1e5", true, false},
      {"1E5", true, false},
      {"1e+05", true, false},
      {"1e-05", true, false},
      {"1e0", true, false},
      {"5.e3", true, false},
      {".5e-3", true, false},
      {"-.5E+3", true, false},
      {"1e400", true, false},
      {"1e-400", true, false},
      {"1e18446744073709551617", true, false},
      {"1e-18446744073709551617", true, false},
      {"1e000000000000000000000001", true, false},
      {"0.5e" + std::string(300, '9'), true, false},
      {"1." + std::string(400, '0') + "1", true, false},
  });
}

// A number needs a digit before any exponent, and an exponent needs a digit of its own: .e5 lacks
// the first, 1e+ the second. Spellings that strtod takes, such as inf, nan and 0x10, are refused
// here.
TEST(NumberSyntax, MalformedTokensAreNotNumbers) {
  expectCases({
      {"", false, false},
      {"+", false, false},
      {"-", false, false},
      {".", false, false},
      {"+.", false, false},
      {"-.e5", false, false},
      {".e5", false, false},
      {"e5", false, false},
      {"E5", false, false},
      {"1e", false, false},
      {"1E", false, false},
      {"1e+", false, false},
      {"1e-", false, false},
      {"1e+-5", false, false},
      {"1e5.", false, false},
      {"1e5.0", false, false},
      {"1e5e5", false, false},
      {"1ee5", false, false},
      {"--1", false, false},
      {"+-1", false, false},
      {"++1", false, false},
      {"1-", false, false},
      {"1+", false, false},
      {"1.2.3", false, false},
      {"1..2", false, false},
      {"..5", false, false},
      {"0x10", false, false},
      {"0X10", false, false},
      {"$10", false, false},
      {"inf", false, false},
      {"-inf", false, false},
      {"nan", false, false},
      {"NaN", false, false},
      {"infinity", false, false},
      {"1,5", false, false},
      {"1_000", false, false},
      {"1 ", false, false},
      {" 1", false, false},
      {"1\t", false, false},
      {"1\n", false, false},
      {std::string("1\0", 2), false, false},
      {std::string("\0" "1", 2), false, false},
      {"1\x1a", false, false},
      {"\xef\xbb\xbf" "1", false, false},  // a byte order mark is data
      {"\xd9\xa1", false, false},           // a non-ASCII digit
      {"1e5 ", false, false},
      {"/", false, false},  // the codes around the digits
      {":", false, false},
      {"1d5", false, false},
      {"1f5", false, false},
      {"1D5", false, false},
  });
}

// Once Invalid, no later byte makes a number again.
TEST(NumberSyntax, InvalidStaysInvalid) {
  NumberScanner scanner;
  scanner.take('x');
  EXPECT_EQ(scanner.state(), NumberState::Invalid);
  // On a fresh scanner these bytes would make a number, so the refusal can come only from the
  // remembered x.
  for (const char c : std::string("123.45e6")) EXPECT_EQ(scanner.take(c), NumberState::Invalid);
  EXPECT_FALSE(scanner.isNumber());
  scanner.reset();
  EXPECT_EQ(scanner.state(), NumberState::Start);
  scanner.take("12", 2);
  EXPECT_TRUE(scanner.isInteger());
}

// The state names what each byte was: the streamed readers act on it.
TEST(NumberSyntax, StatesNameEachByte) {
  const std::string token = "-01.50e+07";
  // One state per byte of the token, ten of each; the loop below indexes this list by the byte's
  // position, so the two must keep the same length.
  const std::vector<NumberState> states = {
      NumberState::Sign,          NumberState::IntegerDigit,  NumberState::IntegerDigit,
      NumberState::Point,         NumberState::FractionDigit, NumberState::FractionDigit,
      NumberState::ExponentMark,  NumberState::ExponentSign,  NumberState::ExponentDigit,
      NumberState::ExponentDigit,
  };
  NumberScanner scanner;
  for (std::size_t i = 0; i < token.size(); ++i)
    EXPECT_EQ(scanner.take(token[i]), states[i]) << "byte " << i;
  // A point with no digit before it has its own state because it still needs a digit: "5." is
  // already a number, "." is not.
  NumberScanner leading;
  EXPECT_EQ(leading.take('.'), NumberState::LeadingPoint);
  EXPECT_EQ(leading.take('5'), NumberState::FractionDigit);
}

// Of all one-byte tokens, the ten digits alone are numbers.
TEST(NumberSyntax, OneByteTokens) {
  // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
  // never end.
  for (int c = 0; c < 256; ++c) {
    const std::string token(1, static_cast<char>(c));
    const bool digit = c >= '0' && c <= '9';
    EXPECT_EQ(isNumber(token), digit) << c;
    EXPECT_EQ(isInteger(token), digit) << c;
  }
}

}  // namespace
}  // namespace intcheck
