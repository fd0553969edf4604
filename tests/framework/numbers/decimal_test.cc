// SPDX-License-Identifier: MIT
#include "framework/numbers/decimal.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/numbers/decimal_compare.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/number_syntax.h"
#include "framework/numbers/short_number.h"
#include "framework/numbers/tolerance_interval.h"
#include "tests/fuzz/decimal_oracle.h"

namespace intcheck {
namespace {

// ---- Helpers -------------------------------------------------------------------

// An exponent as text: "-" before a negative one.
std::string exponentText(const Exponent& exponent) {
  // A small exponent prints with its own sign through std::to_string. A larger one keeps its
  // magnitude as digits without a sign, so the sign is added by hand: -18446744073709551616 is "-"
  // and then the twenty digits. Tests can therefore compare exponents of any size as plain text.
  if (exponent.isSmall()) return std::to_string(exponent.small());
  return (exponent.isNegative() ? "-" : "") + std::string(exponent.magnitude());
}

// `token` read as a held value, which it must be.
std::unique_ptr<Decimal> held(std::string_view token) {
  auto value = std::make_unique<Decimal>();
  // This is an EXPECT because an ASSERT returns without a value and so can't stand in a function
  // that returns a pointer. A token that isn't read is reported, but the caller still gets the
  // object and goes on with it.
  EXPECT_EQ(value->read(token), DecimalRead::Number) << ::testing::PrintToString(token);
  return value;
}

// The interval and streamed reader the tests share: large, so static.
NumberInterval& sharedInterval() {
  // One object serves all the tests, so what an earlier case set is still in it. A caller has to
  // call setExact or setTolerance before it places an output, or it would be judged against the
  // previous case's ends.
  static NumberInterval interval;
  return interval;
}

// `token` streamed against `interval` in pieces of `piece` bytes, or all at
// once for 0.
StreamedResult streamedResult(NumberInterval& interval, std::string_view token,
                              std::size_t piece) {
  static StreamedNumber streamed;
  // The reader is static and keeps its state between calls. start ties it to the given interval
  // and begins a new number, so it has to come before the first take, and result is asked for
  // after the last piece.
  streamed.start(interval);
  // One more than the size keeps the step above zero even for an empty token. A token of 5 bytes
  // gets a step of 6 and goes in with one take. An empty token never enters the loop, so its
  // result follows directly on start.
  if (piece == 0) piece = token.size() + 1;
  // substr shortens the last piece by itself: 7 bytes in steps of 3 go in as 3, 3 and 1.
  for (std::size_t at = 0; at < token.size(); at += piece) streamed.take(token.substr(at, piece));
  return streamed.result();
}

// 0 hands the token over whole. 1 cuts between any two neighbouring bytes, so a sign, a point, the
// exponent mark and the digits around them arrive apart. 2, 3 and 7 move the cuts to other places,
// and 64 splits only tokens longer than that.
constexpr std::size_t pieceSizes[] = {0, 1, 2, 3, 7, 64};

// `output`, a number, held (when it fits) and streamed in pieces of each
// size against `interval`: within exactly when `within`.
void expectPlaced(NumberInterval& interval, const std::string& output, bool within,
                  const std::string& label) {
  // Some outputs are a million bytes long. The message shows the first 80 and the total size, so
  // that a failure stays readable.
  const std::string shown =
      label + " output " + ::testing::PrintToString(output.substr(0, 80)) +
      (output.size() > 80 ? " (" + std::to_string(output.size()) + " bytes)" : "");
  // A token longer than heldTokenCapacity reads as TooLong, so held would fail on it. Such an
  // output is checked in streamed form alone.
  if (output.size() <= heldTokenCapacity) {
    const std::unique_ptr<Decimal> value = held(output);
    EXPECT_EQ(interval.contains(*value), within) << shown << " held";
    // The ends' digits say the same, where short ends decided.
    EXPECT_EQ(compare(*value, interval.lower()) >= 0 && compare(*value, interval.upper()) <= 0,
              within)
        << shown << " held against the ends' digits";
  }
  for (const std::size_t piece : pieceSizes) {
    const StreamedResult result = streamedResult(interval, output, piece);
    // This is checked apart from within, because a token refused as no number also reports within
    // as false. Without it a case that expects the output to lie outside would pass for the wrong
    // reason.
    EXPECT_TRUE(result.number) << shown << " pieces of " << piece;
    EXPECT_EQ(result.within, within) << shown << " streamed in pieces of " << piece;
  }
}

// ---- Reading held values -------------------------------------------------------

struct ReadCase {
  std::string token;
  bool negative;
  // The significant digits, without the point and without leading or trailing zeros: 00.00100200
  // gives 1002. Zeros between other digits stay, as in 1020.0304, which gives 10200304. The value
  // zero has no digits at all.
  std::string digits;
  // The place of the point counted from the first significant digit, so the value is 0.digits
  // times ten to this power. 1020.0304 has 4, 0.5 has 0 and 0.000123 has -3, since it is 0.123
  // times 10^-3. Zero has 0, whatever exponent was written.
  std::string exponent;
  // This is about how the token is written and not about its value: 100 is an integer here, while
  // 1e2, 7.000 and "5." are not.
  bool integer;
};

// Different spellings of a value have to end in the same digits and exponent: 7.000, 0.7e1 and
// 70e-1 all become digit 7 with exponent 1. The digits before the point are added to the written
// exponent, so 100e1152921504606846973 has 3 more than is written, which is exactly 2^60. A zero
// loses its sign too.
TEST(Decimal, ReadNormalises) {
  const std::vector<ReadCase> cases = {
      {"0", false, "", "0", true},
      {"-0", false, "", "0", true},
      {"+0.000e99999999999999999999", false, "", "0", false},
      {"-.0e-5", false, "", "0", false},
      {"007", false, "7", "1", true},
      {"+7", false, "7", "1", true},
      {"-7", true, "7", "1", true},
      {"7.000", false, "7", "1", false},
      {"0.7e1", false, "7", "1", false},
      {"70e-1", false, "7", "1", false},
      {"7e0000000000000000000000", false, "7", "1", false},
      {"100", false, "1", "3", true},
      {"1e2", false, "1", "3", false},
      {"1E+2", false, "1", "3", false},
      {".5", false, "5", "0", false},
      {"5.", false, "5", "1", false},
      {"-0.000123", true, "123", "-3", false},
      {"1020.0304", false, "10200304", "4", false},
      {"00.00100200", false, "1002", "-2", false},
      {"1e400", false, "1", "401", false},
      {"1e-400", false, "1", "-399", false},
      {"-1e-400", true, "1", "-399", false},
      {std::string(400, '9'), false, std::string(400, '9'), "400", true},
      {"0." + std::string(399, '0') + "1", false, "1", "-399", false},
      {"1e000000000000000000000001", false, "1", "2", false},
      {"123e-000000000000000000000003", false, "123", "0", false},
      // Past 64 bits, both ways.
      {"1e18446744073709551617", false, "1", "18446744073709551618", false},
      {"1e-18446744073709551617", false, "1", "-18446744073709551616", false},
      {"1e9223372036854775807", false, "1", "9223372036854775808", false},
      {"-1e-9223372036854775808", true, "1", "-9223372036854775807", false},
      {"1e99999999999999999999999", false, "1", "100000000000000000000000", false},
      // Around 2^60, where an exponent stops being a machine integer.
      {"1e1152921504606846974", false, "1", "1152921504606846975", false},
      {"1e1152921504606846975", false, "1", "1152921504606846976", false},
      {"100e1152921504606846973", false, "1", "1152921504606846976", false},
      {"1e-1152921504606846976", false, "1", "-1152921504606846975", false},
      {"1e-1152921504606846977", false, "1", "-1152921504606846976", false},
      {"0.01e-1152921504606846975", false, "1", "-1152921504606846976", false},
      {"1000e-1152921504606846979", false, "1", "-1152921504606846975", false},
  };
  for (const ReadCase& c : cases) {
    const std::string shown = ::testing::PrintToString(c.token);
    const std::unique_ptr<Decimal> value = held(c.token);
    EXPECT_EQ(value->isZero(), c.digits.empty()) << shown;
    EXPECT_EQ(value->isNegative(), c.negative) << shown;
    EXPECT_EQ(value->digits(), c.digits) << shown;
    EXPECT_EQ(exponentText(value->exponent()), c.exponent) << shown;
    EXPECT_EQ(value->writtenAsInteger(), c.integer) << shown;
    // Small exactly below 2^60 in magnitude.
    const std::string magnitude = c.exponent[0] == '-' ? c.exponent.substr(1) : c.exponent;
    // The magnitude is compared as text, since it may not fit in a machine integer. Fewer than 19
    // digits is below 2^60 for certain, and among strings of 19 digits without leading zeros the
    // order of the text is the order of the numbers.
    const bool small =
        magnitude.size() < 19 || (magnitude.size() == 19 && magnitude < "1152921504606846976");
    EXPECT_EQ(value->exponent().isSmall(), small) << shown;
  }
}

// The value is read once, before the loop, and then has to survive one refused token after
// another. A read that wrote the sign or the first digits before it had checked the whole token
// would fail here on tokens such as "1e" or "1.2.3", which start like numbers.
TEST(Decimal, ReadRefusesNonNumbersAndKeepsTheValue) {
  Decimal value;
  ASSERT_EQ(value.read("-12.5"), DecimalRead::Number);
  for (const std::string token :
       {"", "+", ".", "e5", "1e", "1e+", "0x10", "inf", "nan", "1,5", "--1", "1.2.3", "1 "}) {
    EXPECT_EQ(value.read(token), DecimalRead::NotANumber) << ::testing::PrintToString(token);
    EXPECT_TRUE(value.isNegative());
    EXPECT_EQ(value.digits(), "125");
    EXPECT_EQ(exponentText(value.exponent()), "2");
  }
}

TEST(Decimal, CapacityIsTokenBytes) {
  Decimal value;
  // Exactly the capacity: held, digits and exponent exact.
  const std::string longest = "1." + std::string(heldTokenCapacity - 3, '0') + "1";
  // The text is "1.", the zeros and a last "1", which is 2 + (capacity - 3) + 1 bytes. This
  // assertion guards that sum, because the next checks mean something only when the token fills
  // the capacity exactly.
  ASSERT_EQ(longest.size(), heldTokenCapacity);
  ASSERT_EQ(value.read(longest), DecimalRead::Number);
  // The zeros lie between two ones and are therefore significant. The digits are one fewer than
  // the token's bytes, as the point is not among them.
  EXPECT_EQ(value.digits(), "1" + std::string(heldTokenCapacity - 3, '0') + "1");
  EXPECT_EQ(exponentText(value.exponent()), "1");
  // One byte more: too long, and so said even for a number of zeros.
  EXPECT_EQ(value.read(longest + "0"), DecimalRead::TooLong);
  // The limit counts bytes and not significant digits, so a token of zeros alone is refused for
  // its length although its value would need no digits.
  EXPECT_EQ(value.read(std::string(heldTokenCapacity + 1, '0')), DecimalRead::TooLong);
  // A long token that is no number says so first.
  EXPECT_EQ(value.read(std::string(heldTokenCapacity + 1, 'x')), DecimalRead::NotANumber);
  EXPECT_EQ(value.read(longest + "x"), DecimalRead::NotANumber);
  // The refused reads, whether for length or for grammar, have left the first value as it was.
  EXPECT_EQ(value.digits(), "1" + std::string(heldTokenCapacity - 3, '0') + "1");
}

// An exponent as long as a held token allows is exact: one unit apart in
// its last digit, or one digit more, the values differ.
TEST(Decimal, ExponentAsLongAsTheCapacity) {
  // 10^n - 1, with room for a sign and a second digit before the mark.
  const std::string nines(heldTokenCapacity - 3, '9');
  // With n nines standing for 10^n - 1, this is 10^n - 2, the written exponent one below. It has
  // the same number of digits, so the two differ in the last digit alone.
  const std::string lessOne = nines.substr(1) + "8";
  const std::unique_ptr<Decimal> one = held("1e" + nines);
  // The one digit before the exponent mark adds 1 to 10^n - 1, and the carry runs through all the
  // nines: the exponent becomes a 1 and n zeros, one digit longer than what was written.
  EXPECT_EQ(exponentText(one->exponent()), "1" + std::string(nines.size(), '0'));
  EXPECT_EQ(compare(*one, *held("2e" + nines)), -1);
  EXPECT_EQ(compare(*held("1e" + lessOne), *one), -1);
  EXPECT_EQ(compare(*held("1e1" + nines), *one), 1);
  // The second token writes two digits before the mark and an exponent of 10^n - 2, so both values
  // have the exponent 10^n and the single significant digit 1.
  EXPECT_TRUE(equalValues(*one, *held("10e" + nines.substr(1) + "8")));
  EXPECT_EQ(compare(*held("-1e" + nines), *held("-2e" + nines)), 1);
  // With negative exponents the larger magnitude makes the smaller number, so the order is the
  // reverse of that for positive exponents. A minus before the whole number reverses it once more.
  EXPECT_EQ(compare(*held("1e-" + nines), *held("1e-" + lessOne)), -1);
  EXPECT_EQ(compare(*held("1e-" + nines), *held("-1e" + nines)), 1);
}

// ---- Comparing by value --------------------------------------------------------

struct OrderCase {
  std::string a;
  std::string b;
  // Exactly what compare(a, b) returns: -1 when a is less, 0 when the values are equal and 1 when
  // a is greater. The swapped call is expected to give the negated number.
  int order;
};

// Both the held comparison and the streamed equality test go through this table. It has pairs on
// either side of what a double, a 64-bit integer and a small exponent can hold, and pairs whose
// equal values are split differently between digits and exponent, such as 1e1152921504606846975
// and 10e1152921504606846974.
const std::vector<OrderCase> orderCases = {
    {"0", "-0", 0},
    {"+0", "0.000e-99999999999999999999", 0},
    {"1", "1.0", 0},
    {"1e2", "100", 0},
    {"7", "007", 0},
    {"+7", "7", 0},
    {"0.1", "1e-1", 0},
    {"1", "1.1", -1},
    {"-1", "-1.1", 1},
    {"-5", "3", -1},
    {"999", "1e3", -1},
    {"1e400", "2e400", -1},
    {"1e400", "9e399", 1},
    {"1e-400", "0", 1},
    {"-1e-400", "0", -1},
    {"-1e-400", "-0", -1},
    {"123456789012345678901234567890", "123456789012345678901234567891", -1},
    {"123456789012345678901234567890", "12345678901234567890123456789e1", 0},
    {"1e18446744073709551617", "2e18446744073709551617", -1},
    {"1e18446744073709551617", "1e18446744073709551616", 1},
    {"1e18446744073709551617", "10e18446744073709551616", 0},
    {"1e-18446744073709551617", "1e-18446744073709551616", -1},
    {"-1e-18446744073709551617", "-1e-18446744073709551616", 1},
    {"1e99999999999999999999999", "2e99999999999999999999999", -1},
    {"-1e99999999999999999999999", "-2e99999999999999999999999", 1},
    {"1e99999999999999999999999", "1e-99999999999999999999999", 1},
    {"1e1152921504606846975", "10e1152921504606846974", 0},
    {"1e1152921504606846974", "10e1152921504606846973", 0},
    {"1e1152921504606846974", "1e1152921504606846975", -1},
    {"1e-1152921504606846977", "0.1e-1152921504606846976", 0},
    {"1e-1152921504606846977", "1e-1152921504606846976", -1},
    {"5", "1e18446744073709551617", -1},
    {"5", "1e-18446744073709551617", 1},
    {"-5", "-1e-18446744073709551617", -1},
};

TEST(Decimal, CompareByValue) {
  for (const OrderCase& c : orderCases) {
    const std::string shown = c.a + " vs " + c.b;
    const std::unique_ptr<Decimal> a = held(c.a);
    const std::unique_ptr<Decimal> b = held(c.b);
    EXPECT_EQ(compare(*a, *b), c.order) << shown;
    // Swapping the operands has to negate the result. A comparison that favoured one side, say
    // when one exponent is small and the other is not, would fail in one of the two directions.
    EXPECT_EQ(compare(*b, *a), -c.order) << shown;
    EXPECT_EQ(equalValues(*a, *b), c.order == 0) << shown;
  }
}

// Equality with the second number streamed, as the first's exact interval
// places it; and the other way round.
TEST(Decimal, EqualityStreamed) {
  NumberInterval& interval = sharedInterval();
  for (const OrderCase& c : orderCases) {
    const std::unique_ptr<Decimal> a = held(c.a);
    // An exact interval has the answer as both of its ends, so an output lies within it just when
    // the two values are equal. That is why an order of 0 is the expected verdict.
    interval.setExact(*a);
    expectPlaced(interval, c.b, c.order == 0, "answer " + c.a);
    const std::unique_ptr<Decimal> b = held(c.b);
    // The interval now holds b and a becomes the output, so the token that was streamed before is
    // now the held one. The order of the roles must not change whether they are equal.
    interval.setExact(*b);
    expectPlaced(interval, c.a, c.order == 0, "answer " + c.b);
  }
}

struct IntegerCase {
  std::string answer;
  std::string output;
  // Tells how the output is written, independently of whether it matches. 7.0 has the value 7 but
  // is no integer here, while 8 is an integer with the wrong value.
  bool integer;
  bool equal;
};

// The integers mode: an output equal in value and written as an integer.
TEST(Decimal, IntegersOfAnySize) {
  // 50 digits followed by 350 sevens make an integer of 400 digits, far more than a machine
  // integer or a double can hold exactly. The cases change its last digit, its length or its sign.
  const std::string big = "12345678901234567890123456789012345678901234567890" + std::string(350, '7');
  const std::vector<IntegerCase> cases = {
      {"7", "7", true, true},
      {"7", "+7", true, true},
      {"7", "007", true, true},
      {"0", "-0", true, true},
      {"-0", "+0", true, true},
      {"-0", "0000", true, true},
      {"7", "8", true, false},
      {"7", "-7", true, false},
      {"-7", "-007", true, true},
      {"7", "7.0", false, true},
      {"7", "7e0", false, true},
      {"10", "1e1", false, true},
      {"10", "1", true, false},
      {"1", "10", true, false},
      {big, big, true, true},
      {big, "+000" + big, true, true},
      {big, big.substr(0, big.size() - 1) + "8", true, false},
      {big, big + "0", true, false},
      {"-" + big, "-" + big, true, true},
      {"-" + big, big, true, false},
      {"18446744073709551617", "18446744073709551617", true, true},
      {"18446744073709551617", "18446744073709551616", true, false},
  };
  NumberInterval& interval = sharedInterval();
  for (const IntegerCase& c : cases) {
    const std::unique_ptr<Decimal> answer = held(c.answer);
    // The integers mode presupposes an answer that is itself written as an integer, so a bad row
    // in the table stops the test here.
    ASSERT_TRUE(answer->writtenAsInteger()) << c.answer;
    interval.setExact(*answer);
    for (const std::size_t piece : pieceSizes) {
      const StreamedResult result = streamedResult(interval, c.output, piece);
      const std::string shown = c.answer + " vs " + c.output + " in pieces of " + std::to_string(piece);
      EXPECT_TRUE(result.number) << shown;
      EXPECT_EQ(result.integer, c.integer) << shown;
      EXPECT_EQ(result.within, c.equal) << shown;
    }
    // The held comparison looks at the values alone, so 7 and 7.0 are equal here even though the
    // streamed result says the output isn't written as an integer.
    EXPECT_EQ(equalValues(*answer, *held(c.output)), c.equal) << c.answer << " vs " << c.output;
  }
}

TEST(Decimal, StreamedNonNumbers) {
  NumberInterval& interval = sharedInterval();
  // The answer is 1 because several of the tokens begin with that number, such as "1e", "1 " and
  // "1x". A reader that judged the part read so far, and not the whole token, would call them
  // within.
  const std::unique_ptr<Decimal> answer = held("1");
  interval.setExact(*answer);
  for (const std::string token : {"", "+", "1e", "1e-", "abc", "1.2.3", "0x1", "1,0", "1 ", "1x"}) {
    for (const std::size_t piece : pieceSizes) {
      const StreamedResult result = streamedResult(interval, token, piece);
      EXPECT_FALSE(result.number) << ::testing::PrintToString(token);
      EXPECT_FALSE(result.integer) << ::testing::PrintToString(token);
      EXPECT_FALSE(result.within) << ::testing::PrintToString(token);
    }
  }
}

// ---- Tolerances ----------------------------------------------------------------

struct ToleranceReadCase {
  std::string word;
  ToleranceRead read;
};

// The sign is refused by value: -0 and -0.000e5 are zero and pass, but -1e-400 is negative,
// although as a double it would round to zero. The last word is a 1 and as many zeros as the
// capacity has bytes, so it is one byte too long.
TEST(Decimal, ReadTolerance) {
  const std::vector<ToleranceReadCase> cases = {
      {"0", ToleranceRead::Tolerance},
      {"-0", ToleranceRead::Tolerance},
      {"-0.000e5", ToleranceRead::Tolerance},
      {"0.1", ToleranceRead::Tolerance},
      {"+1e-6", ToleranceRead::Tolerance},
      {"1e-18446744073709551617", ToleranceRead::Tolerance},
      {"-0.1", ToleranceRead::Negative},
      {"-1e-400", ToleranceRead::Negative},
      {"-1e-18446744073709551617", ToleranceRead::Negative},
      {"", ToleranceRead::NotANumber},
      {"abc", ToleranceRead::NotANumber},
      {"1e", ToleranceRead::NotANumber},
      {"0x1", ToleranceRead::NotANumber},
      {"inf", ToleranceRead::NotANumber},
      {"--0", ToleranceRead::NotANumber},
      {"1" + std::string(heldTokenCapacity, '0'), ToleranceRead::TooLong},
  };
  for (const ToleranceReadCase& c : cases) {
    auto epsilon = std::make_unique<Decimal>();
    EXPECT_EQ(readTolerance(c.word, *epsilon), c.read) << ::testing::PrintToString(c.word);
    // The value is looked at only when the word was accepted. An accepted zero that was written
    // with a minus must not come out negative.
    if (c.read == ToleranceRead::Tolerance) {
      EXPECT_FALSE(epsilon->isNegative()) << c.word;
    }
  }
}

// Which allowance an epsilon gives around the answer: Absolute is the epsilon itself, Relative is
// the epsilon times the answer's magnitude, and Either is the wider of the two. For the answer
// 1000 and the epsilon 0.01 these are 0.01, 10 and 10.
enum class Test { Absolute, Relative, Either };

// One epsilon and one output against one answer. The two ends of the allowed interval count as
// within, so an output exactly on an end is expected to pass.
struct ToleranceCase {
  std::string answer;
  std::string epsilon;
  Test test;
  std::string output;
  bool within;
};

// Each case held and streamed in pieces of every size.
void expectTolerances(const std::vector<ToleranceCase>& cases) {
  NumberInterval& interval = sharedInterval();
  for (const ToleranceCase& c : cases) {
    const std::unique_ptr<Decimal> answer = held(c.answer);
    const std::unique_ptr<Decimal> epsilon = held(c.epsilon);
    const ToleranceKind kind = c.test == Test::Absolute   ? ToleranceKind::Absolute
                               : c.test == Test::Relative ? ToleranceKind::Relative
                                                          : ToleranceKind::Either;
    // This replaces what the case before it left in the shared interval, so cases can be put in
    // any order.
    interval.setTolerance(*answer, *epsilon, kind);
    const char* name = c.test == Test::Absolute   ? "absolute"
                       : c.test == Test::Relative ? "relative"
                                                  : "either";
    // Answers and epsilons can have exponents of 60000 digits, so the label shows 40 bytes of
    // each.
    expectPlaced(interval, c.output, c.within,
                 "answer " + c.answer.substr(0, 40) + ", " + name + " " + c.epsilon.substr(0, 40) + ",");
  }
}

// These short names let the case tables below be read as columns of answer, epsilon, test, output
// and verdict.
constexpr bool in = true;
constexpr bool out = false;
constexpr Test absolute = Test::Absolute;
constexpr Test relative = Test::Relative;
constexpr Test either = Test::Either;

// The ends are exact and included, where binary rounding would decide.
TEST(Decimal, AbsoluteToleranceEnds) {
  // The answer 0.3 with the epsilon 0.2 has the ends 0.1 and 0.5. The values near 1e-400 and 1e400
  // lie outside a double's range: as doubles, 1e-400 would be equal to 0 and wrongly pass with a
  // tolerance of 0, and 1e400 and 2e400 would both be infinite.
  expectTolerances({
      {"1", "0.1", absolute, "1.1", in},
      {"1", "0.1", absolute, "0.9", in},
      {"1", "0.1", absolute, "1.10000000000000000000000", in},
      {"1", "0.1", absolute, "1.09999999999999999999999", in},
      {"1", "0.1", absolute, "1.1000000000000000000001", out},
      {"1", "0.1", absolute, "0.8999999999999999999999", out},
      {"0.3", "0.2", absolute, "0.1", in},
      {"0.3", "0.2", absolute, "0.5", in},
      {"0.3", "0.2", absolute, "1e-1", in},
      {"0.3", "0.2", absolute, "0.09999999999999999", out},
      {"0.3", "0.2", absolute, "0.50000000000000001", out},
      {"0", "0", absolute, "1e-400", out},
      {"0", "0", absolute, "-0", in},
      {"0", "-0", absolute, "0e99999", in},
      {"0", "1e-400", absolute, "1e-400", in},
      {"0", "1e-400", absolute, "-1e-400", in},
      {"0", "1e-400", absolute, "1e-401", in},
      {"0", "1e-400", absolute, "1.0000001e-400", out},
      {"1e400", "0", absolute, "1e400", in},
      {"1e400", "0", absolute, "2e400", out},
      {"1e400", "1e399", absolute, "1.1e400", in},
      {"1e400", "1e399", absolute, "1.1000000001e400", out},
  });
}

TEST(Decimal, AbsoluteToleranceAroundZeroAndNegatives) {
  // For a negative answer the end with the larger magnitude is the lower one: -1 within 0.1 runs
  // from -1.1 to -0.9. Where the tolerance exceeds the answer's magnitude the ends have different
  // signs: 0.05 within 0.1 runs from -0.05 to 0.15, and zero lies inside.
  expectTolerances({
      {"-1", "0.1", absolute, "-1.1", in},
      {"-1", "0.1", absolute, "-0.9", in},
      {"-1", "0.1", absolute, "-0.95", in},
      {"-1", "0.1", absolute, "-1.1000001", out},
      {"-1", "0.1", absolute, "-0.8999999", out},
      {"-1", "0.1", absolute, "1", out},
      {"0.05", "0.1", absolute, "-0.05", in},
      {"0.05", "0.1", absolute, "0", in},
      {"0.05", "0.1", absolute, "0.15", in},
      {"0.05", "0.1", absolute, "-0.0500001", out},
      {"-0.05", "0.1", absolute, "0.05", in},
      {"-0.05", "0.1", absolute, "0.0500001", out},
      // The lower end is 0 itself.
      {"0.1", "0.1", absolute, "0", in},
      {"0.1", "0.1", absolute, "-0", in},
      {"0.1", "0.1", absolute, "1e-400", in},
      {"0.1", "0.1", absolute, "-1e-400", out},
      {"0.1", "0.1", absolute, "0.2", in},
      {"-0.1", "0.1", absolute, "1e-400", out},
      {"-0.1", "0.1", absolute, "-0.2", in},
  });
}

// The ends worked out with carries, borrows and cancellation.
TEST(Decimal, AbsoluteToleranceCarriesAndBorrows) {
  // 9.99 + 0.01 carries through all the digits and moves the exponent from 1 to 2. 1.23456 -
  // 1.23455 cancels down to a single digit, 0.00001, with the exponent -4. In the last group the
  // tolerance is larger than the answer, so 0.001 - 5 has to be worked out as -(5 - 0.001), which
  // is -4.999.
  expectTolerances({
      {"9.99", "0.01", absolute, "10", in},
      {"9.99", "0.01", absolute, "1e1", in},
      {"9.99", "0.01", absolute, "10.0000001", out},
      {"9.99", "0.01", absolute, "9.98", in},
      {"9.99", "0.01", absolute, "9.979999", out},
      {"1.23456", "1.23455", absolute, "0.00001", in},
      {"1.23456", "1.23455", absolute, "1e-5", in},
      {"1.23456", "1.23455", absolute, "9.9999e-6", out},
      {"1.23456", "1.23455", absolute, "2.46911", in},
      {"1.23456", "1.23455", absolute, "2.469110001", out},
      {"1", "0.95", absolute, "0.05", in},
      {"1", "0.95", absolute, "5e-2", in},
      {"1", "0.95", absolute, "0.0499999", out},
      {"1", "0.95", absolute, "1.95", in},
      {"1", "0.999", absolute, "0.001", in},
      {"1", "0.999", absolute, "0.000999", out},
      {"1", "1e-10", absolute, "1.0000000001", in},
      {"1", "1e-10", absolute, "1.00000000010", in},
      {"1", "1e-10", absolute, "1.0000000000999", in},
      {"1", "1e-10", absolute, "1.00000000011", out},
      {"1", "1e-10", absolute, "0.9999999999", in},
      {"1", "1e-10", absolute, "0.99999999989", out},
      {"21", "0.5", absolute, "20.5", in},
      {"21", "0.5", absolute, "20.4999", out},
      {"21", "5e-3", absolute, "20.995", in},
      {"21", "5e-3", absolute, "20.9949", out},
      // The tolerance wider than the answer.
      {"0.001", "5", absolute, "-4.999", in},
      {"0.001", "5", absolute, "-4.9990001", out},
      {"0.001", "5", absolute, "5.001", in},
      {"0.001", "5", absolute, "5.0010001", out},
  });
}

// Ends whose digits run far past the held values: a run of zeros or nines
// a million, a billion, or more places long.
TEST(Decimal, AbsoluteToleranceFarBelowTheAnswer) {
  // With 999999 zeros after the point, the next digit is in the millionth place, so "1.", the
  // zeros and a "1" is exactly 1 + 1e-1000000. The lower end is likewise a million nines. One nine
  // fewer gives a number below that end, which is out, though it differs only in the last place.
  const std::string zeros(999999, '0');
  const std::string nines(999999, '9');
  expectTolerances({
      {"1", "1e-1000000", absolute, "1." + zeros + "1", in},
      {"1", "1e-1000000", absolute, "1." + zeros + "10000", in},
      {"1", "1e-1000000", absolute, "1." + zeros + "0" + "1", in},
      {"1", "1e-1000000", absolute, "1." + zeros + "11", out},
      {"1", "1e-1000000", absolute, "1." + zeros + "100001", out},
      {"1", "1e-1000000", absolute, "0." + nines + "9", in},
      {"1", "1e-1000000", absolute, "0." + nines + "98", in},
      {"1", "1e-1000000", absolute, "0." + nines + "8", out},
      {"1", "1e-1000000", absolute, "0." + nines, out},
      {"1", "1e-1000000000", absolute, "1", in},
      {"1", "1e-1000000000", absolute, "1.0", in},
      {"1", "1e-1000000000", absolute, "0.1e1", in},
      {"1", "1e-1000000000", absolute, "0." + std::string(1000, '9'), out},
      {"1", "1e-1000000000", absolute, "1." + std::string(1000, '0') + "1", out},
      {"1", "1e-1000000000", absolute, "-1", out},
      {"1", "1e-18446744073709551617", absolute, "1", in},
      {"1", "1e-18446744073709551617", absolute, "10e-1", in},
      {"1", "1e-18446744073709551617", absolute, "1.000000000000000000000000000001", out},
      {"1", "1e-18446744073709551617", absolute, "0.99999999999999999999999999", out},
      {"-2", "1e-18446744073709551617", absolute, "-2", in},
      {"-2", "1e-18446744073709551617", absolute, "-1.9999999999999", out},
      {"-2", "1e-18446744073709551617", absolute, "-2.0000000000001", out},
  });
}

// The answer far below the tolerance.
TEST(Decimal, AbsoluteToleranceFarAboveTheAnswer) {
  // This is 2^64 + 1, so the exponents don't fit in 64 bits. The small operand still decides at
  // the ends: 1 - 10^x lies just above -10^x, so -1e(x) is out, while 1e(x) is in, since the upper
  // end is 10^x + 1. The same holds for a tiny answer with the tolerance 1, where 1 is in and -1
  // is out.
  const std::string x = "18446744073709551617";
  expectTolerances({
      {"1", "1e" + x, absolute, "1e" + x, in},
      {"1", "1e" + x, absolute, "-0.99e" + x, in},
      {"1", "1e" + x, absolute, "-1e" + x, out},
      {"1", "1e" + x, absolute, "1.0000000000000000000000001e" + x, out},
      {"1", "1e" + x, absolute, "5e" + x, out},
      {"1", "1e" + x, absolute, "-0", in},
      {"1e-" + x, "1", absolute, "1", in},
      {"1e-" + x, "1", absolute, "-1", out},
      {"1e-" + x, "1", absolute, "-0.99999999999999999999", in},
      {"1e-" + x, "1", absolute, "1.00000000000000000001", out},
  });
}

TEST(Decimal, AbsoluteToleranceWithHugeExponents) {
  const std::string x = "99999999999999999999999";
  // The written exponent ending in 8 is x - 1, so the first tolerance is a tenth of the answer,
  // and the ends are 0.9 and 1.1 times 10^x. For -1e-x with a tolerance of the same size the ends
  // are -2e-x and exactly 0.
  expectTolerances({
      {"1e" + x, "1e99999999999999999999998", absolute, "1.1e" + x, in},
      {"1e" + x, "1e99999999999999999999998", absolute, "0.9e" + x, in},
      {"1e" + x, "1e99999999999999999999998", absolute, "9e99999999999999999999998", in},
      {"1e" + x, "1e99999999999999999999998", absolute, "1.10000000001e" + x, out},
      {"1e" + x, "1e99999999999999999999998", absolute, "8.99999e99999999999999999999998", out},
      {"2e" + x, "0", absolute, "2e" + x, in},
      {"2e" + x, "0", absolute, "20e99999999999999999999998", in},
      {"2e" + x, "0", absolute, "1e" + x, out},
      {"-1e-" + x, "1e-" + x, absolute, "0", in},
      {"-1e-" + x, "1e-" + x, absolute, "-2e-" + x, in},
      {"-1e-" + x, "1e-" + x, absolute, "1e-" + x, out},
      {"-1e-" + x, "1e-" + x, absolute, "-2.0000001e-" + x, out},
      // A written exponent of 0 against ends far below 1.
      {"1e-" + x, "1e-" + x, absolute, "1e0", out},
      {"1e-" + x, "1e-" + x, absolute, "0.5e-000", out},
      {"1e-" + x, "1e-" + x, absolute, "0e0", in},
      {"-1e-" + x, "1e-" + x, absolute, "-1e+0", out},
  });
}

// Outputs streamed with exponents of a million digits, against answers
// with exponents of tens of thousands.
TEST(Decimal, StreamedExponentsOfMillionsOfDigits) {
  const std::string million(1000000, '9');
  // Leading zeros of an exponent add nothing to it, however many there are. A million zeros and
  // then a 1 is still an exponent of 1, so 1e- with that exponent equals 0.1.
  const std::string zeros(1000000, '0');
  const std::string nines(60000, '9');  // the answer's written exponent: 10^60000 - 1
  // The same value is written with several shifts: 100e(10^60000 - 3) and 0.1e(10^60000) both
  // equal 1e(10^60000 - 1). A reader has to add the shift to the long exponent exactly, with its
  // borrows and carries, to find them equal. One unit off in the last digit, or one digit more,
  // has to be out.
  expectTolerances({
      {"1", "1", absolute, "1e" + million, out},
      {"1", "1", absolute, "-1e" + million, out},
      {"0", "1e-5", absolute, "1e-" + million, in},
      {"0", "1e-5", absolute, "-1e-" + million, in},
      {"0", "0", absolute, "1e-" + million, out},
      {"0", "0", absolute, "0e" + million, in},
      {"0.1", "0", absolute, "1e-" + zeros + "1", in},
      {"0.1", "0", absolute, "1e+" + zeros + "1", out},
      {"1e" + nines, "0", absolute, "1e" + nines, in},
      {"1e" + nines, "0", absolute, "0.1e1" + std::string(60000, '0'), in},
      {"1e" + nines, "0", absolute, "100e" + nines.substr(1) + "7", in},
      {"1e" + nines, "0", absolute, "1e" + zeros + nines, in},
      {"1e" + nines, "0", absolute, "1e" + nines.substr(1) + "8", out},
      {"1e" + nines, "0", absolute, "1e" + nines + "9", out},
      {"1e" + nines, "0", absolute, "1e" + million, out},
      {"1e" + nines, "0", absolute, "1e-" + nines, out},
      {"-1e-" + nines, "0", absolute, "-1e-" + nines, in},
      {"-1e-" + nines, "0", absolute, "-1e-" + zeros + nines, in},
      {"-1e-" + nines, "0", absolute, "-0.01e-" + nines.substr(1) + "7", in},
      {"-1e-" + nines, "0", absolute, "-1e-" + nines.substr(1) + "8", out},
      {"-1e-" + nines, "0", absolute, "-1e-" + million, out},
      {"1e" + nines, "1e" + nines, absolute, "2e" + nines, in},
      {"1e" + nines, "1e" + nines, absolute, "2.0000000001e" + nines, out},
      {"1e" + nines, "1e" + nines, absolute, "1e-" + million, in},
  });
}

// Exponents on both sides of 2^60, where the answer's stops being a machine
// integer while the output's shift brings it back.
TEST(Decimal, ExponentsAroundTwoToTheSixty) {
  // 1e1152921504606846975 has the exponent 2^60, the first that is not small.
  // 100000e1152921504606846970 gets there from a smaller written exponent, 970 + 6 = 976 in the
  // last digits. The cases near 9223372036854775807 do the same at the top of a signed 64-bit
  // integer, where adding 1 would overflow.
  expectTolerances({
      {"1e1152921504606846975", "0", absolute, "1e1152921504606846975", in},
      {"1e1152921504606846975", "0", absolute, "100000e1152921504606846970", in},
      {"1e1152921504606846975", "0", absolute, "0.1e1152921504606846976", in},
      {"1e1152921504606846975", "0", absolute, "1e1152921504606846974", out},
      {"1e1152921504606846975", "0", absolute, "10e1152921504606846975", out},
      {"1e1152921504606846974", "0", absolute, "0.1e1152921504606846975", in},
      {"1e1152921504606846974", "0", absolute, "1e1152921504606846975", out},
      {"1e-1152921504606846977", "0", absolute, "0.001e-1152921504606846974", in},
      {"1e-1152921504606846977", "0", absolute, "1e-1152921504606846976", out},
      {"1e9223372036854775807", "1e9223372036854775806", absolute, "1.1e9223372036854775807", in},
      {"1e9223372036854775807", "1e9223372036854775806", absolute, "1.11e9223372036854775807", out},
  });
}

// Where the short form (integers of up to 19 digits, ends below 10^38)
// gives way to comparing digits: outputs of 19 and 20 significant digits,
// powers of ten far apart, zeros past the nineteenth digit.
TEST(Decimal, ShortFormEdges) {
  // These 18 digits leave room for one more before the limit of 19. With ".0" the output has 19
  // digits, and with "00e-2" it has 20, though its value is the same. "01e-2" also has 20, but its
  // last digit counts: it is 0.01 above the answer and has to be out.
  const std::string a18 = "123456789012345678";
  expectTolerances({
      {a18, "0", absolute, a18 + ".0", in},
      {a18, "0", absolute, a18 + "0e-1", in},
      {a18, "0", absolute, a18 + "00e-2", in},
      {a18, "0", absolute, a18 + "01e-2", out},
      {a18, "0", absolute, a18 + ".000000000000000000000000", in},
      {a18, "0", absolute, a18 + ".000000000000000000000001", out},
      {a18, "0", absolute, "-" + a18, out},
      {"1", "1e-30", absolute, "1", in},
      {"1", "1e-30", absolute, "1.0000000001", out},
      {"1", "1e-30", absolute, "1.000000000000000000000000000001", in},
      {"1", "1e-30", absolute, "1.0000000000000000000000000000011", out},
      {"1", "1e-30", absolute, "0.999999999999999999999999999999", in},
      {"1", "1e-30", absolute, "0.9999999999999999999999999999989", out},
      {"1", "1e-30", absolute, "0.999999999999999999", out},
      {"1", "1e-30", absolute, "0.9999999999", out},
      {"1", "1e-36", absolute, "1", in},
      {"1", "1e-36", absolute, "1e1", out},
      {"1", "1e-36", absolute, "1e2", out},
      {"1", "1e-36", absolute, "1e-1", out},
      {"1", "1e-36", absolute, "1e-40", out},
      {"1", "1e-40", absolute, "1", in},
      {"1", "1e-40", absolute, "1.0000000000000000000000000000000000000001", in},
      {"1", "1e-40", absolute, "1.0000000000000000000000000000000000000002", out},
      {"1", "1e-40", absolute, "1.0000001", out},
      {"1e10", "0", absolute, "10000000000.0", in},
      {"1e10", "0", absolute, "1.0000000000000000000e10", in},
      {"1e10", "0", absolute, "1.0000000000000000001e10", out},
      {"1e10", "0", absolute, "9.9999999999999999999e9", out},
      {"-5e-20", "1e-20", absolute, "-4e-20", in},
      {"-5e-20", "1e-20", absolute, "-6.0000000000000000000000e-20", in},
      {"-5e-20", "1e-20", absolute, "-6.0000000000000000000001e-20", out},
      {"-5e-20", "1e-20", absolute, "-3.9999999999999999999e-20", out},
      {"999999999999999999", "0.5", relative, "1499999999999999998.5", in},
      {"999999999999999999", "0.5", relative, "1499999999999999998.6", out},
      {"999999999999999999", "0.5", relative, "499999999999999999.5", in},
      {"999999999999999999", "0.5", relative, "499999999999999999.4", out},
      // An exponent that grows too large for the short form on the way.
      {"1", "1", absolute, "1e" + std::string(20, '0') + "1", out},
      {"1", "1", absolute, "1e-" + std::string(20, '0') + "1", in},
      {"1", "1", absolute, "1e1000000000000000", out},
      {"1", "1", absolute, "1e-1000000000000000", in},
      {"1", "1", absolute, "-1e-1000000000000000", out},
  });
}

TEST(Decimal, RelativeTolerance) {
  // The allowance is the epsilon times the answer's magnitude. For 2.5 and 0.4 it is 1, so the
  // ends are 1.5 and 3.5, and for -4 and 0.25 it is 1 again, with the ends -5 and -3. An answer of
  // 0 allows nothing but 0. For 123456789.123456789 and 1e-9 it is 0.123456789123456789, so the
  // ends have twice as many decimals as the answer.
  const std::string x = "18446744073709551617";
  expectTolerances({
      {"1e400", "1e-6", relative, "1.000001e400", in},
      {"1e400", "1e-6", relative, "0.999999e400", in},
      {"1e400", "1e-6", relative, "9.99999e399", in},
      {"1e400", "1e-6", relative, "1.0000010000001e400", out},
      {"1e400", "1e-6", relative, "9.999989999e399", out},
      {"1e400", "1e-6", relative, "-1e400", out},
      {"1e-7", "1e-6", relative, "1.000001e-7", in},
      {"1e-7", "1e-6", relative, "9.99999e-8", in},
      {"1e-7", "1e-6", relative, "1.0000011e-7", out},
      {"1e-7", "1e-6", relative, "9.9999899e-8", out},
      {"0", "0.5", relative, "0", in},
      {"0", "0.5", relative, "-0", in},
      {"0", "0.5", relative, "1e-400", out},
      {"2.5", "0.4", relative, "3.5", in},
      {"2.5", "0.4", relative, "1.5", in},
      {"2.5", "0.4", relative, "3.5000001", out},
      {"2.5", "0.4", relative, "1.4999999", out},
      {"-4", "0.25", relative, "-5", in},
      {"-4", "0.25", relative, "-3", in},
      {"-4", "0.25", relative, "-5.0000001", out},
      {"-4", "0.25", relative, "-2.9999999", out},
      {"1e" + x, "1e-6", relative, "1.000001e" + x, in},
      {"1e" + x, "1e-6", relative, "1.0000011e" + x, out},
      // The exponents of the product cancel: w = 1.
      {"1e-" + x, "1e" + x, relative, "1", in},
      {"1e-" + x, "1e" + x, relative, "-0.9999999", in},
      {"1e-" + x, "1e" + x, relative, "1.0000001", out},
      {"1e-" + x, "1e" + x, relative, "-1", out},
      {"3", "1e-1000000000", relative, "3", in},
      {"3", "1e-1000000000", relative, "3." + std::string(1000, '0') + "1", out},
      {"123456789.123456789", "0.000000001", relative, "123456789.246913578123456789", in},
      {"123456789.123456789", "0.000000001", relative, "123456789.0000000001", in},
      {"123456789.123456789", "0.000000001", relative, "123456789.2469135781234567891", out},
      {"123456789.123456789", "0.000000001", relative, "123456788.999999999876543211", in},
      {"123456789.123456789", "0.000000001", relative, "123456788.9999999998765432109", out},
  });
}

// Within either tolerance is within the wider: the absolute one below an
// answer of magnitude 1, the relative one above.
TEST(Decimal, EitherTolerance) {
  // For 1000 and 0.01 the relative allowance is 10 and wins, for 0.001 the absolute 0.01 wins, and
  // at 1 they are the same. 0.999 is just below that point: the relative one would be 0.00999, so
  // the upper end is 1.009 from the absolute one.
  expectTolerances({
      {"1000", "0.01", either, "1010", in},
      {"1000", "0.01", either, "990", in},
      {"1000", "0.01", either, "1010.0001", out},
      {"-1000", "0.01", either, "-1010", in},
      {"-1000", "0.01", either, "-989.999", out},
      {"0.001", "0.01", either, "0.011", in},
      {"0.001", "0.01", either, "-0.009", in},
      {"0.001", "0.01", either, "0.0110001", out},
      {"1", "0.01", either, "1.01", in},
      {"1", "0.01", either, "1.0100001", out},
      {"0.999", "0.01", either, "1.009", in},
      {"0.999", "0.01", either, "1.0090001", out},
      {"0", "0.5", either, "-0.5", in},
      {"0", "0.5", either, "0.50001", out},
      {"1e-400", "1e-6", either, "1e-6", in},
      {"1e400", "1e-6", either, "1.000001e400", in},
      {"1e400", "1e-6", either, "1.0000011e400", out},
  });
}

// The wider of the two allowances decides. For the answer 100 with 0.5 absolute and 0.1 relative
// they are 0.5 and 10, so 110 is within. For 4 with 1 and 0.25 both are 1. A tolerance of 0 adds
// nothing and leaves the decision to the other one.
struct TwoToleranceCase {
  std::string answer;
  std::string absolute;
  std::string relative;
  std::string output;
  bool within;
};

// An absolute and a relative tolerance of their own.
TEST(Decimal, AbsoluteAndRelativeTolerances) {
  const std::vector<TwoToleranceCase> cases = {
      {"100", "0.5", "0.1", "110", in},
      {"100", "0.5", "0.1", "90", in},
      {"100", "0.5", "0.1", "110.001", out},
      {"1", "0.5", "0.1", "1.5", in},
      {"1", "0.5", "0.1", "0.5", in},
      {"1", "0.5", "0.1", "1.6", out},
      {"0", "0.5", "0.1", "0.5", in},
      {"0", "0.5", "0.1", "0.6", out},
      {"1", "0", "0.1", "1.1", in},
      {"1", "0", "0.1", "1.11", out},
      {"1", "0.1", "0", "1.1", in},
      {"1", "0.1", "0", "1.11", out},
      {"5", "0", "0", "5", in},
      {"5", "0", "0", "5.0000001", out},
      {"4", "1", "0.25", "5", in},
      {"4", "1", "0.25", "5.0000001", out},
  };
  NumberInterval& interval = sharedInterval();
  for (const TwoToleranceCase& c : cases) {
    const std::unique_ptr<Decimal> answer = held(c.answer);
    const std::unique_ptr<Decimal> absoluteEpsilon = held(c.absolute);
    const std::unique_ptr<Decimal> relativeEpsilon = held(c.relative);
    // This overload takes the tolerances as pointers, where null means not set. The values stay
    // owned by the loop body and outlive the checks that follow.
    interval.setTolerance(*answer, absoluteEpsilon.get(), relativeEpsilon.get());
    expectPlaced(interval, c.output, c.within,
                 "answer " + c.answer + ", absolute " + c.absolute + ", relative " + c.relative + ",");
  }
  // Neither set: the answer alone.
  const std::unique_ptr<Decimal> answer = held("2");
  // With both tolerances null the interval is the answer alone, as setExact would make it: 2.0 has
  // the same value and is in, and a difference in the tenth decimal is out.
  interval.setTolerance(*answer, nullptr, nullptr);
  expectPlaced(interval, "2.0", in, "no tolerance");
  expectPlaced(interval, "2.0000000001", out, "no tolerance");
}

// The ends of a billion places: digits on demand, a run between.
TEST(Decimal, EndsRunFarPastTheHeldDigits) {
  NumberInterval& interval = sharedInterval();
  const std::unique_ptr<Decimal> answer = held("1");
  const std::unique_ptr<Decimal> epsilon = held("1e-1000000000");
  interval.setTolerance(*answer, *epsilon, ToleranceKind::Absolute);
  const DecimalBound& lower = interval.lower();
  const DecimalBound& upper = interval.upper();
  EXPECT_FALSE(lower.isNegative());
  // 1 - 10^-1000000000 is 0.99...9 with a billion nines, so the exponent is 0 and the digits have
  // the indexes 0 to 999999999. The digits checked are the first, one in the middle of the run and
  // the last.
  EXPECT_EQ(exponentText(lower.exponent()), "0");
  EXPECT_EQ(lower.digitCount(), 1000000000u);
  EXPECT_EQ(lower.digitAt(0), '9');
  EXPECT_EQ(lower.digitAt(500000000), '9');
  EXPECT_EQ(lower.digitAt(999999999), '9');
  EXPECT_EQ(exponentText(upper.exponent()), "1");
  // The upper end has one digit before the point and a billion after it, which makes 1000000001.
  // Its two ones are at the indexes 0 and 1000000000, with nothing but zeros between.
  EXPECT_EQ(upper.digitCount(), 1000000001u);
  EXPECT_EQ(upper.digitAt(0), '1');
  EXPECT_EQ(upper.digitAt(1), '0');
  EXPECT_EQ(upper.digitAt(999999999), '0');
  EXPECT_EQ(upper.digitAt(1000000000), '1');

  // 25 - 0.0...0125 (a thousand places down): 24.99...9875.
  const std::unique_ptr<Decimal> other = held("25");
  const std::unique_ptr<Decimal> small = held("1.25e-1000");
  interval.setTolerance(*other, *small, ToleranceKind::Absolute);
  EXPECT_EQ(exponentText(interval.lower().exponent()), "2");
  // The last digit of 1.25e-1000 is in decimal place 1002, and with the two digits before the
  // point that makes 1004. The subtraction borrows from 25, leaves 24 and 999 nines, and ends in
  // 1000 - 125 = 875.
  EXPECT_EQ(interval.lower().digitCount(), 1004u);
  std::string digits;
  for (std::uint64_t i = 0; i < interval.lower().digitCount(); ++i)
    digits += interval.lower().digitAt(i);
  EXPECT_EQ(digits, "24" + std::string(999, '9') + "875");

  // Past 2^60 places: no token reaches the end.
  const std::unique_ptr<Decimal> tiny = held("1e-18446744073709551617");
  // The last digit would lie in a place whose number does not fit in 64 bits, so the count is
  // reported as endless. digitAt still has to answer from the run: nines below the answer, and
  // zeros above it after the leading 1.
  interval.setTolerance(*answer, *tiny, ToleranceKind::Absolute);
  EXPECT_EQ(interval.lower().digitCount(), DecimalBound::endless);
  EXPECT_EQ(interval.upper().digitCount(), DecimalBound::endless);
  EXPECT_EQ(interval.lower().digitAt(123456789012345u), '9');
  EXPECT_EQ(interval.upper().digitAt(123456789012345u), '0');
}

// ---- Against the oracle ----------------------------------------------------------

// Random short numbers in every written form, against decimal_oracle.h's
// long arithmetic: outputs at, next to and away from the exact ends.
TEST(Decimal, AgreesWithLongArithmetic) {
  // The seed is fixed, and the standard defines the numbers this engine produces, so a failing
  // round can be repeated. The numbers are reduced with a remainder in pick, because the results
  // of the standard distributions may differ between libraries.
  std::mt19937 random(20240601);
  // Gives 0 to below - 1, so below has to be at least 1. The division is done unsigned and the
  // small remainder then fits in an int.
  const auto pick = [&](int below) { return static_cast<int>(random() % static_cast<unsigned>(below)); };
  // Digits leaning to 0 and 9, where carries and borrows run.
  const auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      // One draw in four is a 0 and one in four is a 9 outright, and the other half is any digit.
      // Together that gives 0 and 9 a chance of 3 in 10 each.
      const int kind = pick(4);
      text += kind == 0 ? '0' : kind == 1 ? '9' : static_cast<char>('0' + pick(10));
    }
    return text;
  };
  const auto token = [&](bool allowNegative) {
    std::string text;
    // Tolerance tokens are asked for without a minus, because readTolerance would refuse a
    // negative one and the assertion on it would end the test. They may still have a plus.
    if (allowNegative && pick(3) == 0) text += '-';
    else if (pick(6) == 0) text += '+';
    const int before = pick(5);
    const int after = pick(5);
    text += digits(before);
    if (after > 0 || pick(4) == 0) text += '.';
    // The grammar wants at least one digit, so when both counts are 0 one digit is written here,
    // giving "7" or ".7". With digits before the point and none after it, the token may end in the
    // point, as in "12.".
    text += digits(before == 0 && after == 0 ? 1 : after);
    if (pick(2) == 0) {
      text += pick(2) == 0 ? 'e' : 'E';
      // The range is -20 to 20. The sign is written separately and std::to_string gets the
      // magnitude, so that up to two zeros can go between them, as in e-007.
      const int exponent = pick(41) - 20;
      text += exponent < 0 ? "-" : (pick(2) == 0 ? "+" : "");
      text += std::string(static_cast<std::size_t>(pick(3)), '0') + std::to_string(exponent < 0 ? -exponent : exponent);
    }
    return text;
  };

  NumberInterval& interval = sharedInterval();
  auto answer = std::make_unique<Decimal>();
  auto epsilon = std::make_unique<Decimal>();
  auto second = std::make_unique<Decimal>();
  int shortlyDecided = 0;
  int pairsDecided = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string answerToken = token(true);
    const std::string epsilonToken = token(false);
    const std::string secondToken = token(false);
    ASSERT_EQ(answer->read(answerToken), DecimalRead::Number) << answerToken;
    // The assertion stops the test on a token that isn't accepted. The objects are reused from
    // round to round, so going on would compare the previous round's value with the oracle's new
    // one.
    ASSERT_EQ(readTolerance(epsilonToken, *epsilon), ToleranceRead::Tolerance) << epsilonToken;
    ASSERT_EQ(readTolerance(secondToken, *second), ToleranceRead::Tolerance) << secondToken;
    const fuzz::OracleNumber a = *fuzz::oracleValue(answerToken);
    const fuzz::OracleNumber e = *fuzz::oracleValue(epsilonToken);
    const fuzz::OracleNumber f = *fuzz::oracleValue(secondToken);

    // The five modes are no tolerance, the first epsilon as absolute, as relative, and as both,
    // and then the first as absolute with the second as relative. Taking them in turn gives each
    // the same number of rounds.
    const int mode = round % 5;
    const fuzz::OracleNumber* absoluteOracle = mode == 1 || mode == 3 || mode == 4 ? &e : nullptr;
    const fuzz::OracleNumber* relativeOracle = mode == 2 || mode == 3 ? &e : (mode == 4 ? &f : nullptr);
    // The held pointers are derived from the oracle's, so both sides agree on which tolerances are
    // set. In mode 4 the relative one has to come from the second token on both sides.
    const Decimal* absoluteValue = absoluteOracle ? epsilon.get() : nullptr;
    const Decimal* relativeValue = mode == 4 ? second.get() : (relativeOracle ? epsilon.get() : nullptr);
    interval.setTolerance(*answer, absoluteValue, relativeValue);

    fuzz::OracleNumber lower;
    fuzz::OracleNumber upper;
    fuzz::oracleEnds(a, absoluteOracle, relativeOracle, lower, upper);
    // A random number, which mostly lies away from the ends, and the answer's own token, which is
    // within whatever the tolerances are. Six more outputs around the two ends follow.
    std::vector<std::string> outputs = {token(true), answerToken};
    const fuzz::OracleInteger none;
    for (const fuzz::OracleNumber& end : {lower, upper}) {
      outputs.push_back(fuzz::oracleToken(end, none, static_cast<std::size_t>(pick(6))));
      // One unit in a place past the end's last digit, either way.
      fuzz::OracleNumber unit;
      unit.mantissa = "1";
      // The unit lies one to three places past the end's last digit. For an end of 1.1 it is 0.01,
      // 0.001 or 0.0001, so with the first of these the outputs are 1.11 and 1.09, close enough
      // that a wrong last digit would show.
      unit.scale = end.scale - 1 - pick(3);
      outputs.push_back(fuzz::oracleToken(fuzz::oracleSum(end, unit), none, 1));
      outputs.push_back(fuzz::oracleToken(fuzz::oracleSum(end, fuzz::oracleNegated(unit)), none, 2));
    }
    // The short path, wherever it decides: the same verdict.
    ShortValue shortAnswer;
    ShortValue shortEpsilon;
    ShortValue shortSecond;
    NumberInterval::ShortEnds shortEnds;
    // The order matters: shortEndsOf works on values that the three reads fill in, so it runs only
    // after they have succeeded. The second epsilon has to be readable even in modes that don't
    // use it, which merely leaves some rounds to the long path.
    const bool shortDecides =
        readShortValue(answerToken, shortAnswer) && readShortValue(epsilonToken, shortEpsilon) &&
        readShortValue(secondToken, shortSecond) &&
        shortEndsOf(shortAnswer, absoluteOracle ? &shortEpsilon : nullptr,
                    mode == 4 ? &shortSecond : (relativeOracle ? &shortEpsilon : nullptr),
                    shortEnds);
    for (const std::string& output : outputs) {
      // The verdict comes from the oracle's arithmetic on the tokens themselves, and the short,
      // held and streamed paths are all compared with this one answer.
      const bool expected = fuzz::oracleWithin(*fuzz::oracleValue(output), a, absoluteOracle, relativeOracle);
      ShortValue shortOutput;
      if (shortDecides && readShortValue(output, shortOutput)) {
        ++shortlyDecided;
        EXPECT_EQ(shortWithin(shortOutput, shortEnds), expected)
            << "short path, mode " << mode << ": answer " << answerToken << ", tolerances "
            << epsilonToken << " " << secondToken << ", output " << output;
        const int pair = shortPairWithin(
            shortAnswer, shortOutput, absoluteOracle ? &shortEpsilon : nullptr,
            mode == 4 ? &shortSecond : (relativeOracle ? &shortEpsilon : nullptr));
        // The pair test has three outcomes: 1 is within, 0 is not within, and a negative number
        // means that it doesn't decide. An undecided pair is passed over here, since it isn't a
        // wrong verdict.
        if (pair >= 0) {
          ++pairsDecided;
          EXPECT_EQ(pair == 1, expected)
              << "pair test, mode " << mode << ": answer " << answerToken << ", tolerances "
              << epsilonToken << " " << secondToken << ", output " << output;
        }
      }
      const std::string label = "mode " + std::to_string(mode) + ": answer " + answerToken +
                                ", tolerances " + epsilonToken + " " + secondToken;
      const std::unique_ptr<Decimal> value = held(output);
      EXPECT_EQ(interval.contains(*value), expected) << label << ", output " << output;
      for (const std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
        const StreamedResult result = streamedResult(interval, output, piece);
        EXPECT_EQ(result.within, expected) << label << ", output " << output << " in pieces of " << piece;
      }
    }
  }
  // Most of these numbers are short: the short path was truly compared.
  EXPECT_GT(shortlyDecided, 3000);
  // The checks of the short paths sit behind conditions, and would pass without comparing anything
  // if those were never met. 3000 rounds of 8 outputs make 24000 chances, of which more than 3000
  // have to be decided.
  EXPECT_GT(pairsDecided, 3000);
}

struct ShortNumberCase {
  const char* bytes;
  std::size_t length;  // 0: not read
  bool negative;
  // The digits as one integer, with trailing zeros kept: 0.50 gives 50 and not 5. An unsigned
  // 64-bit integer holds any 19 digits, but not all numbers of 20.
  std::uint64_t significand;
  // The power of ten that the significand is multiplied by, which is the written exponent less the
  // number of digits after the point. For -2.5e-3 that is -3 - 1 = -4, with the significand 25.
  // This is not the exponent that Decimal reports.
  std::int64_t scale;
};

// The one-pass reader of short numbers: the grammar's edges, the eight-digit
// steps' edges (7, 8, 9, 16, 17 digits), the 19-digit limit with and
// without leading zeros, the exponent's 9 digits, and what may follow.
TEST(Decimal, ReadShortNumber) {
  // The reader takes the number at the start and returns its length, so "1e" gives 1 byte and
  // "1.5.2" gives 3. A number beyond its limits gives 0 and not a shorter prefix: twenty
  // significant digits are not read as nineteen, even when the last one is a 0 after the point.
  const ShortNumberCase cases[] = {
      {"5", 1, false, 5, 0},
      {"-0", 2, true, 0, 0},
      {"+0.50", 5, false, 50, -2},
      {".5", 2, false, 5, -1},
      {"5.", 2, false, 5, 0},
      {"1e5", 3, false, 1, 5},
      {"1E+05", 5, false, 1, 5},
      {"-2.5e-3", 7, true, 25, -4},
      {"1e", 1, false, 1, 0},
      {"1e+", 1, false, 1, 0},
      {"1.5.2", 3, false, 15, -1},
      {"0x10", 1, false, 0, 0},
      {"12 34", 2, false, 12, 0},
      {"inf", 0, false, 0, 0},
      {"", 0, false, 0, 0},
      {".", 0, false, 0, 0},
      {"-", 0, false, 0, 0},
      {"+.e5", 0, false, 0, 0},
      {"1234567", 7, false, 1234567, 0},
      {"12345678", 8, false, 12345678, 0},
      {"123456789", 9, false, 123456789, 0},
      {"1234567890123456", 16, false, 1234567890123456, 0},
      {"12345678901234567", 17, false, 12345678901234567, 0},
      {"12345678.87654321", 17, false, 1234567887654321, -8},
      {"1234567890123456789", 19, false, 1234567890123456789u, 0},
      {"9999999999999999999", 19, false, 9999999999999999999u, 0},
      {"12345678901234567890", 0, false, 0, 0},
      {"1234567890123456789.0", 0, false, 0, 0},
      {"0000000000000000000000001", 25, false, 1, 0},
      {"0001234567890123456789", 22, false, 1234567890123456789u, 0},
      {"00012345678901234567890", 0, false, 0, 0},
      {"0.0000000000000000000000012345", 30, false, 12345, -28},
      {"-000.000", 8, true, 0, 0},
      {"1e123456789", 11, false, 1, 123456789},
      {"1e-123456789", 12, false, 1, -123456789},
      {"1e1234567890", 0, false, 0, 0},
  };
  std::vector<ShortNumberCase> all(std::begin(cases), std::end(cases));
  // Numbers whose digits run to the end of the 32 bytes read at once.
  all.push_back({"12345678901234567890123456789012.5", 0, false, 0, 0});
  // The sign and 31 digits fill the 32 bytes, and the point comes just after them.
  all.push_back({"-1234567890123456789012345678901.", 0, false, 0, 0});
  all.push_back({"1.234567890123456789012345678901", 0, false, 0, 0});
  // This one also has 32 bytes, but its 29 leading decimal zeros are not significant. A single
  // digit is left, so it is read, with the scale -30.
  all.push_back({"0.000000000000000000000000000001", 32, false, 1, -30});
  for (const ShortNumberCase& c : all) {
    ShortValue value;
    const std::size_t length = readShortNumber(c.bytes, value);
    EXPECT_EQ(length, c.length) << c.bytes;
    // The same number with room after it to be read 32 bytes at once.
    ShortValue roomy;
    const std::string padded = std::string(c.bytes) + std::string(64, ' ');
    // The bare text ends right after the number, and the padded one has 64 more bytes. The two may
    // be read by different routes, and have to give the same length and the same value.
    EXPECT_EQ(readShortNumber(padded, roomy), c.length) << c.bytes << " with room after it";
    // A number that was not read has no value to compare, and after a wrong length, already
    // reported, the other fields would only repeat the failure.
    if (length == 0 || length != c.length) continue;
    EXPECT_EQ(value.significand, c.significand) << c.bytes;
    EXPECT_EQ(value.scale, c.scale) << c.bytes;
    EXPECT_EQ(roomy.significand, c.significand) << c.bytes << " with room after it";
    EXPECT_EQ(roomy.scale, c.scale) << c.bytes << " with room after it";
    // The sign of a zero is left unchecked, as it makes no difference to the value.
    if (c.significand != 0) {
      EXPECT_EQ(value.negative, c.negative) << c.bytes;
      EXPECT_EQ(roomy.negative, c.negative) << c.bytes;
    }
    // A whole token that reads as a short number is a number of the grammar.
    const std::string_view token(c.bytes, length);
    // readShortValue wants the whole token to be the number, so it succeeds just when the length
    // found above covers all the bytes: "1.5.2" is read for 3 of its 5 and has to fail here. It
    // writes into value, so it comes after the checks of what readShortNumber stored there.
    EXPECT_EQ(readShortValue(c.bytes, value), length == std::string_view(c.bytes).size());
    EXPECT_TRUE(isNumber(token)) << c.bytes;
  }
}

}  // namespace
}  // namespace intcheck
