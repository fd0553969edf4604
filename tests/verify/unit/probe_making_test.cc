// SPDX-License-Identifier: MIT
#include "verify/probe_making.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// The shape of `right` fed to the scanner in pieces of `feedSize` bytes.
RightShape shapeOf(const std::string& right, std::size_t feedSize) {
  // A fresh scanner for each call, because the shape it gathers belongs to one output. An empty
  // `right` never enters the loop, so finish() must also give a valid shape for a scanner that was
  // fed nothing; the {"", ...} cases below rest on that.
  ShapeScanner scanner;
  for (std::size_t at = 0; at < right.size(); at += feedSize)
    scanner.feed(right.data() + at, std::min(feedSize, right.size() - at));
  return scanner.finish();
}

// The probe a recipe makes from `right`, rendered in blocks of `blockSize`.
// Every read must stay within the right output and every write within a
// block; either fault fails the calling test.
std::string rendered(const Recipe& recipe, const std::string& right, std::size_t blockSize) {
  // Gathers the blocks in the order they are written. An empty probe is one for which the writer
  // is never called, since a block of no bytes fails below.
  std::string probe;
  renderRecipe(
      recipe, right.size(),
      [&](std::uint64_t offset, char* into, std::size_t count) {
        // ADD_FAILURE records the fault without stopping, so the return is what keeps copy_n from
        // reading beyond the string. The buffer then stays unfilled, and the test has already
        // failed.
        if (offset + count > right.size()) {
          ADD_FAILURE() << "read of " << count << " bytes at " << offset << " past the end";
          return;
        }
        std::copy_n(right.data() + offset, count, into);
      },
      [&](const char* bytes, std::size_t count) {
        // The last block may be shorter than blockSize but not empty: with blocks of 7 a probe of
        // 10 bytes may come as 7 and 3, but not as 7, 3 and 0.
        EXPECT_LE(count, blockSize);
        EXPECT_GT(count, 0U);
        probe.append(bytes, count);
      },
      blockSize);
  return probe;
}

// The probe `making` makes from `right`, as every way of feeding the
// scanner and every block size gives it: any two that differ fail the
// calling test. Fails it too when the probe means nothing for `right`.
std::string probeOf(Making making, const std::string& right, std::uint64_t bigSize = 0) {
  // The reference: 65536 bytes is more than any output in this suite, so the scanner sees the
  // output in one piece and no token or line end is split.
  const Recipe whole = recipeFor(making, shapeOf(right, 1 << 16), bigSize);
  // An expectation and not an assertion, as this function returns a value. The rendering goes on,
  // and the caller's comparison may fail as well.
  EXPECT_EQ(whole.notApplicable, "") << ::testing::PrintToString(right);
  std::string expected = rendered(whole, right, 1 << 16);
  // Twenty combinations. Feeding single bytes splits every CR from its LF and every sign from its
  // digits, so state the scanner fails to carry from one piece to the next shows up here. The
  // sizes 2, 3 and 7 move the borders to other places.
  for (const std::size_t feed : {1, 2, 3, 7})
    for (const std::size_t block : {1, 2, 3, 7, 64}) {
      // The recipe is made anew from the shape of each feeding, so a wrong shape shows as a wrong
      // probe even where the test looks at no field of the shape.
      const Recipe recipe = recipeFor(making, shapeOf(right, feed), bigSize);
      EXPECT_EQ(rendered(recipe, right, block), expected)
          << ::testing::PrintToString(right) << " fed by " << feed << ", written by " << block;
    }
  return expected;
}

// A right output and the exact bytes the probe made from it must have.
struct Case {
  std::string right;
  std::string probe;
};

// Leaves bigSize at 0, so it suits only the makings whose length follows from the right output or
// is fixed. The patterns of a given size call probeOf themselves.
void expectProbes(Making making, const std::vector<Case>& cases) {
  for (const Case& c : cases)
    EXPECT_EQ(probeOf(making, c.right), c.probe) << ::testing::PrintToString(c.right);
}

// Byte for byte: no final newline is added where there is none, and mixed line ends stay mixed.
TEST(ProbeMaking, RightOutputItself) {
  expectProbes(Making::Right, {{"5\n", "5\n"}, {"", ""}, {"a b\r\nc", "a b\r\nc"}});
}

// All line ends at the end go, not just one, and both kinds count: "1\n\n\r\n\n" leaves "1". The
// cut stops at the first other byte from the end, so the space in "1\n2 \n" stays. An output of
// line ends alone becomes empty.
TEST(ProbeMaking, NoFinalNewline) {
  expectProbes(Making::NoFinalNewline, {
                                           {"1 2\n", "1 2"},
                                           {"1 2\r\n", "1 2"},
                                           {"1\n\n\r\n\n", "1"},
                                           {"1\n2 \n", "1\n2 "},
                                           {"5", "5"},
                                           {"\n\n", ""},
                                           {"", ""},
                                       });
}

// The first line end of the output decides the kind: "a\nb\r\n" gets a bare "\n" although its last
// line ends in "\r\n". An output without any line end gets "\n".
TEST(ProbeMaking, ExtraNewlineInTheRightOutputsOwnLineEnd) {
  expectProbes(Making::ExtraNewline, {
                                         {"5\n", "5\n\n"},
                                         {"5", "5\n"},
                                         {"a\r\nb\r\n", "a\r\nb\r\n\r\n"},
                                         {"a\nb\r\n", "a\nb\r\n\n"},
                                         {"", "\n"},
                                     });
}

// Only a line feed with no CR right before it gains one, so "\r\r\n" stays as it is. A CR that no
// line feed follows is ordinary data, and an unfinished last line is not ended.
TEST(ProbeMaking, Crlf) {
  expectProbes(Making::Crlf, {
                                 {"a\nb\r\nc", "a\r\nb\r\nc"},
                                 {"\n\n", "\r\n\r\n"},
                                 {"a\rb\n", "a\rb\r\n"},
                                 {"\r\r\n", "\r\r\n"},
                                 {"5", "5"},
                             });
}

// The space goes before the whole line end, so before the CR of "\r\n", but only the CR next to
// the line feed belongs to it: "\r\r\n" becomes "\r \r\n". A CR at a block's end therefore can't
// be judged until the next byte is known. An unfinished last line gets its space at the very end,
// and an empty output has no line to put one on.
TEST(ProbeMaking, TrailingSpaceBeforeEachLineEnd) {
  expectProbes(Making::TrailingSpaces, {
                                           {"a\n", "a \n"},
                                           {"a\nb\r\nc", "a \nb \r\nc "},
                                           {"\n\n", " \n \n"},
                                           {"x\ry\n", "x\ry \n"},
                                           {"x\r", "x\r "},
                                           {"\r\r\n", "\r \r\n"},
                                           {"", ""},
                                       });
}

// The added line is a space and a line end. An unfinished last line is ended first, or the space
// would only trail it: "1\r\n2" gains "\r\n" and then " \r\n". An empty output has no line to end
// and gets " \n" alone.
TEST(ProbeMaking, BlankLineAfterTheLastLine) {
  expectProbes(Making::BlankLine, {
                                      {"5\n", "5\n \n"},
                                      {"5", "5\n \n"},
                                      {"5\r\n", "5\r\n \r\n"},
                                      {"1\r\n2", "1\r\n2\r\n \r\n"},
                                      {"", " \n"},
                                  });
}

// Neither probe takes anything over from the right output: the whitespace one is " \n" even where
// the lines end in "\r\n". Each output here has a token, since without one these probes don't
// apply.
TEST(ProbeMaking, EmptyAndWhitespace) {
  expectProbes(Making::Empty, {{"5\n", ""}, {"  a b  ", ""}});
  expectProbes(Making::Whitespace, {{"5\n", " \n"}, {"a\r\nb", " \n"}});
}

TEST(ProbeMaking, NulAfterTheFirstToken) {
  // The length has to be given: built from the bare literal, the string would stop at the leading
  // NUL and be empty.
  const std::string nulJunk("\0junk", 5);
  // The junk goes right at the token's end, before the blank that follows. With no token it goes
  // to the very start, so this probe applies to every right output, the empty one too.
  expectProbes(Making::Nul, {
                                {"12 34\n", "12" + nulJunk + " 34\n"},
                                {"5", "5" + nulJunk},
                                {"  ab\tc", "  ab" + nulJunk + "\tc"},
                                {"\n", nulJunk + "\n"},
                                {"", nulJunk},
                            });
}

TEST(ProbeMaking, NulAfterTheLastToken) {
  const std::string nulJunk("\0junk", 5);
  // Blanks after the last token stay behind the junk. With a single token, as in "5", or with
  // none, the probe has the same bytes as the one made after the first token.
  expectProbes(Making::NulLast, {
                                    {"12 34\n", "12 34" + nulJunk + "\n"},
                                    {"5", "5" + nulJunk},
                                    {"  ab\tc  ", "  ab\tc" + nulJunk + "  "},
                                    {"\n", nulJunk + "\n"},
                                    {"", nulJunk},
                                });
}

// The letters follow the token with no blank between, so the number of tokens stays the same and
// only the last one changes. Line ends and blanks after it are kept.
TEST(ProbeMaking, LettersGluedToTheLastToken) {
  expectProbes(Making::Glued, {
                                  {"1 2 3\n", "1 2 3abc\n"},
                                  {"5", "5abc"},
                                  {"yes\r\n\r\n", "yesabc\r\n\r\n"},
                                  {"  a\tb  ", "  a\tbabc  "},
                              });
}

// The cut runs from the end of the token before to the end of the last one, so what followed the
// last token now follows the one before it: "1\n2\n" becomes "1\n". A lone token is cut together
// with the blanks that lead to it: "  7  \n" keeps just its last three bytes.
TEST(ProbeMaking, LastTokenAndTheBlanksBeforeItRemoved) {
  expectProbes(Making::LastRemoved, {
                                        {"1 2 3\n", "1 2\n"},
                                        {"1\n2\n", "1\n"},
                                        {"1 \t 2", "1"},
                                        {"5\n", "\n"},
                                        {"  7  \n", "  \n"},
                                    });
}

// A space and a 0 go in right after the last token, ahead of any blanks that end the output. With
// no token the 0 goes to the start without the space, as there is nothing to part it from.
TEST(ProbeMaking, ExtraTokenAfterTheLast) {
  expectProbes(Making::ExtraToken, {
                                       {"1 2\n", "1 2 0\n"},
                                       {"5", "5 0"},
                                       {"a\nb  \n", "a\nb 0  \n"},
                                       {"", "0"},
                                       {" \n", "0 \n"},
                                   });
}

// The first digit of the integer part that isn't 0 goes up by one, and a 9 becomes 10, so "0099"
// gives "00109". If all are 0, the last becomes 1; if there are none, as in ".5", a 1 is put
// before the point. The sign stays, so a negative number moves away from zero. The work is on
// digits, not on a parsed value, which is why 300 nines pass. An exponent of zero keeps its minus.
TEST(ProbeMaking, FirstTokenNumberItsLeadingDigitLarger) {
  expectProbes(Making::FirstChanged, {
                                         {"5\n", "6\n"},
                                         {"9 1\n", "10 1\n"},
                                         {"-19\n", "-29\n"},
                                         {"-0\n", "-1\n"},
                                         {"00", "01"},
                                         {"0099", "00109"},
                                         {"999.99 x", "1099.99 x"},
                                         {"+8.5", "+9.5"},
                                         {"  12345678901234567899999\n",
                                          "  22345678901234567899999\n"},
                                         {std::string(300, '9'), "10" + std::string(299, '9')},
                                         // No digit but 0 before the point, or none.
                                         {"0.5", "1.5"},
                                         {".5", "1.5"},
                                         {"-.25 3", "-1.25 3"},
                                         {"+0.000001", "+1.000001"},
                                         {"5.", "6."},
                                         // An exponent: a negative one turns positive.
                                         {"9e9", "10e9"},
                                         {"1e5", "2e5"},
                                         {"1e+5", "2e+5"},
                                         {"1.5e-7", "2.5e+7"},
                                         {"-.5E-3", "-1.5E+3"},
                                         {"0e-5", "1e+5"},
                                         {"7E-01", "8E+01"},
                                         {"1e-0", "2e-0"},
                                         {"1e-00", "2e-00"},
                                     });
}

// Whatever its form, the changed number is one of the grammar and at least
// one away from the right one: a tolerance of 1e-6, absolute or relative,
// takes it for a wrong answer.
TEST(ProbeMaking, FirstChangedNumberIsAtLeastOneAway) {
  // An optional sign, digits with or without a point or a point with digits after it, and an
  // optional exponent. regex_match must take the whole string, so anything left over fails.
  const std::regex grammar("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");
  for (const std::string token :
       {"0", "-0", "7", "123", "0.5", ".5", "5.", "-.001", "999", "1.5e-7", "-1.5e-7", "9e9",
        "0e-3", "0.0e+0", "1e-300", "+4.25E2", "99.99e-1", "0000.0001", "-9.99999E-5",
        "12345678.9", "3.14159265358979", "1e-0"}) {
    // The newline ends the token as in a real output. FirstChanged copies it through, and it is
    // taken off again below before the number is parsed.
    const std::string changed = probeOf(Making::FirstChanged, token + "\n");
    // Stops the test here, since size() - 1 would wrap around for an empty probe.
    ASSERT_FALSE(changed.empty());
    const std::string number = changed.substr(0, changed.size() - 1);
    EXPECT_TRUE(std::regex_match(number, grammar)) << token << " became " << number;
    // Both are parsed from text, so the distance is between the values a reader would see,
    // whatever their notation.
    const long double before = std::strtold(token.c_str(), nullptr);
    const long double after = std::strtold(number.c_str(), nullptr);
    const long double distance = after > before ? after - before : before - after;
    // This is why a negative exponent has to turn: 1.5e-7 changed to 2.5e-7 would be only 1e-7
    // away, while 2.5e+7 is far off.
    EXPECT_GE(distance, 1.0L) << token << " became " << number;
    // And this is why the leading digit changes and not the last: for 12345678.9 the relative
    // tolerance is about 12.3, so adding one would pass as right, while 22345678.9 is ten million
    // away.
    EXPECT_GT(distance, 1e-6L * (before < 0 ? -before : before))
        << token << " became " << number;
  }
}

// The first ASCII letter or digit moves on to the next, wrapping within its kind: z to a, Z to A
// and, unlike in a number, 9 to 0, so the length stays the same. Other bytes before it are
// skipped, as in "(a)". Where there is none, an x is put in front; the bytes of Cyrillic letters
// don't count as letters.
TEST(ProbeMaking, FirstTokenOtherwiseALetterChanged) {
  expectProbes(Making::FirstChanged, {
                                         {"abc def\n", "bbc def\n"},
                                         {"z\n", "a\n"},
                                         {"Zebra", "Aebra"},
                                         {"(a)", "(b)"},
                                         // Not numbers of the grammar: their
                                         // first digit or letter changes.
                                         {"9a", "0a"},
                                         {"+-1", "+-2"},
                                         {"1e", "2e"},
                                         {"1e+", "2e+"},
                                         {"1.2.3", "2.2.3"},
                                         {"e5", "f5"},
                                         {"1e5x", "2e5x"},
                                         {".", "x."},
                                         // No letter or digit at all.
                                         {"--", "x--"},
                                         {" да\n", " xда\n"},
                                     });
}

// The copy goes right after the token with a single space between. The blanks before the token and
// the rest of the output stay as they were.
TEST(ProbeMaking, FirstTokenDoubled) {
  expectProbes(Making::Doubled, {
                                    {"1 2\n", "1 1 2\n"},
                                    {"  ab\n", "  ab ab\n"},
                                    {"x", "x x"},
                                });
}

// A sum and not digits put in front: -5 gives 4294967291. Adding 2^32 leaves the low 32 bits
// alone, so a reader that keeps only those sees the right value again. A plus sign and leading
// zeros are dropped, and zero has no minus. Carries and borrows may run through all the digits:
// -10000000004294967295 loses a digit and becomes -9999999999999999999.
TEST(ProbeMaking, OverflowAddsTwoToThe32ExactlyToTheFirstIntegerToken) {
  expectProbes(Making::Overflow, {
                                     {"5\n", "4294967301\n"},
                                     {"-5\n", "4294967291\n"},
                                     {"0", "4294967296"},
                                     {"-0", "4294967296"},
                                     {"+7", "4294967303"},
                                     {"-4294967296", "0"},
                                     {"-4294967297", "-1"},
                                     {"-9999999999", "-5705032703"},
                                     {"9999999999", "14294967295"},
                                     {"99999999999", "104294967295"},
                                     {"9999999999999", "10004294967295"},
                                     {"-10000000000", "-5705032704"},
                                     {"-20000000000", "-15705032704"},
                                     {"-100000000000000000000", "-99999999995705032704"},
                                     {"-10000000004294967295", "-9999999999999999999"},
                                     {"-10000000004294967297", "-10000000000000000001"},
                                     {"18446744073709551615", "18446744078004518911"},
                                     {"123456789012345678901234567890",
                                      "123456789012345678905529535186"},
                                     {"0000000000000000000005", "4294967301"},
                                     {"-00000000004294967297", "-1"},
                                     {"000123456789012", "127751756308"},
                                     {"-" + std::string(41, '9'),
                                      "-" + std::string(31, '9') + "5705032703"},
                                     // Not the first token: the first integer one.
                                     {"abc 12 x", "abc 4294967308 x"},
                                     {"1.5 7\n", "1.5 4294967303\n"},
                                     {"+-5 3", "+-5 4294967299"},
                                     {"- 3", "- 4294967299"},
                                 });
}

// value + 2^32 by schoolbook arithmetic on the digits: the reference for
// long random integers.
std::string plusTwoTo32(const std::string& token) {
  // Expects an optional sign and then digits only, which is what the test below builds.
  const bool negative = token[0] == '-';
  std::string digits = token.substr(token[0] == '-' || token[0] == '+' ? 1 : 0);
  // For all zeros find_first_not_of gives npos, and min turns that into erasing everything. Zero
  // is therefore the empty string here, which combine reads as zero.
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string k = "4294967296";
  // The longer number is the larger, and at equal length the order of the characters is the order
  // of the values. That holds only without leading zeros.
  const auto less = [](const std::string& a, const std::string& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
  };
  // a - b for a >= b, and a + b, on digits without leading zeros.
  const auto combine = [](std::string a, std::string b, bool subtract) {
    // Units first, so that the same index is the same place in both numbers.
    std::reverse(a.begin(), a.end());
    std::reverse(b.begin(), b.end());
    std::string out;
    int carry = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
      const int x = i < a.size() ? a[i] - '0' : 0;
      const int y = i < b.size() ? b[i] - '0' : 0;
      // Subtracting gives -10 to 9 and adding 0 to 19, so a carry or borrow of one is enough. For
      // 3 - 7 the digit is -4: it becomes 6 and one is borrowed from the next place.
      int digit = subtract ? x - y - carry : x + y + carry;
      carry = subtract ? digit < 0 : digit > 9;
      digit = subtract ? (digit + 10) % 10 : digit % 10;
      out += static_cast<char>('0' + digit);
    }
    // Only a sum can grow by a digit. A difference ends without a borrow because a >= b, but it
    // can have zeros at the top, which the next line drops down to a single digit.
    if (carry != 0 && !subtract) out += '1';
    while (out.size() > 1 && out.back() == '0') out.pop_back();
    std::reverse(out.begin(), out.end());
    return out;
  };
  if (!negative) return combine(digits, k, false);
  // The magnitude is at most 2^32, so the sum is zero or more and has no minus: -4294967296 gives
  // 0 and not -0.
  if (!less(k, digits)) return combine(k, digits, true);
  return "-" + combine(digits, k, true);
}

TEST(ProbeMaking, OverflowMatchesSchoolbookArithmeticOnLongIntegers) {
  // A fixed seed, so a failing token comes up again in the next run.
  std::mt19937 random(7);
  const std::string runs[] = {"0", "9", "1", "5"};
  for (int round = 0; round < 400; ++round) {
    // The three signs take turns, so borrowing, plain adding and a dropped plus are all met over
    // the rounds.
    std::string token = round % 3 == 0 ? "-" : round % 3 == 1 ? "" : "+";
    // Runs of zeros and nines around the last ten digits make carries and
    // borrows cross them.
    const int length = 1 + static_cast<int>(random() % 40);
    // Up to 40 digits, more than a 128-bit integer holds. Two digits in three come from 0, 9, 1
    // and 5, the rest from all ten.
    for (int i = 0; i < length; ++i) {
      const std::string& run = runs[random() % 4];
      token += random() % 3 == 0 ? std::to_string(random() % 10) : run;
    }
    // Through probeOf each token is also scanned and rendered in every combination of piece and
    // block size.
    EXPECT_EQ(probeOf(Making::Overflow, token + "\n"), plusTwoTo32(token) + "\n") << token;
  }
}

// Calls recipeFor directly, as probeOf takes a reason for not applying as a failure. Nul, NulLast
// and ExtraToken are left out because they do apply without a token.
TEST(ProbeMaking, ProbesThatNeedATokenMeanNothingWithoutOne) {
  for (const std::string right : {"", "\n", " \t\r\n"}) {
    const RightShape shape = shapeOf(right, 1);
    for (const Making making : {Making::Empty, Making::Whitespace, Making::LastRemoved,
                                Making::Glued, Making::FirstChanged, Making::Doubled,
                                Making::Overflow}) {
      const Recipe recipe = recipeFor(making, shape, 0);
      EXPECT_NE(recipe.notApplicable, "") << ::testing::PrintToString(right);
      // A recipe that doesn't apply carries a reason and no pieces, so there is nothing of it to
      // render by mistake.
      EXPECT_TRUE(recipe.pieces.empty());
    }
  }
  // There are tokens here, but none is an integer: 1.5 has a point and "+x" has no digit. The
  // reason must say so and not claim that there is no token. Both texts are compared in full, so
  // rewording one means changing it here too.
  EXPECT_EQ(recipeFor(Making::Overflow, shapeOf("abc 1.5 +x\n", 1), 0).notApplicable,
            "the right output has no integer token");
  EXPECT_EQ(recipeFor(Making::Empty, shapeOf("\n", 1), 0).notApplicable,
            "the right output has no token");
}

TEST(ProbeMaking, BigPatternsFillTheirLengthExactly) {
  struct PatternCase {
    Making making;
    Pattern pattern;
    // The first bytes of the pattern, written out by hand as a check that doesn't go through
    // patternByte.
    std::string start;
  };
  const std::vector<PatternCase> cases = {
      {Making::Digits, Pattern::Digits, "123456789012"},
      {Making::Blanks, Pattern::Blanks, " \t\r\n \t"},
      {Making::Tokens, Pattern::Tokens, "1 2 3 4 5 6 7 8\n1 2"},
      {Making::Line, Pattern::Line, "1 1 1 "},
      {Making::Bytes, Pattern::Bytes, std::string("\0\1\2\3", 4)},
  };
  for (const PatternCase& c : cases) {
    // The sizes reach from a single byte to 600, more than twice the 256 values after which Bytes
    // starts over.
    for (const std::uint64_t size : {1, 2, 17, 600}) {
      const std::string probe = probeOf(c.making, "5\n", size);
      // Must stop the test on a mismatch, because the loop below indexes the probe up to `size`.
      ASSERT_EQ(probe.size(), size);
      for (std::uint64_t i = 0; i < size; ++i)
        ASSERT_EQ(probe[i], patternByte(c.pattern, i, size)) << i << " of " << size;
      // Compared only where the probe is longer than the start: the 19 bytes of Tokens are checked
      // at 600 but not at 17. Line needs this as well, for its last byte is a line feed whatever
      // the size.
      if (size > c.start.size()) {
        EXPECT_EQ(probe.substr(0, c.start.size()), c.start);
      }
    }
  }
  // One line: no line feed but the very last byte.
  const std::string line = probeOf(Making::Line, "5\n", 600);
  // The first line feed is at index 599, the last of 600, so none comes before it.
  EXPECT_EQ(line.find('\n'), 599U);
  const std::string bytes = probeOf(Making::Bytes, "5\n", 600);
  // The cast matters where char is signed: byte 200 would otherwise compare as a negative number.
  for (std::size_t i = 0; i < bytes.size(); ++i)
    ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 256);
  const std::string digits = probeOf(Making::Digits, "5\n", 600);
  EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos);
  const std::string blanks = probeOf(Making::Blanks, "5\n", 600);
  EXPECT_EQ(blanks.find_first_not_of(" \t\r\n"), std::string::npos);
}

TEST(ProbeMaking, BomBeforeTheRightOutput) {
  // The mark comes before everything, even when nothing follows. The escape takes exactly four hex
  // digits, so the 5 after it is the right output's own.
  expectProbes(Making::Bom, {{"5\n", "\uFEFF5\n"}, {"", "\uFEFF"}});
}

TEST(ProbeMaking, RandomBytesRepeatFromTheirSeed) {
  // The length is fixed and the right output plays no part: "5\n" and "anything else" must give
  // the same bytes.
  const std::string probe = probeOf(Making::Random, "5\n");
  EXPECT_EQ(probe.size(), 1024U);
  EXPECT_EQ(probe, randomBytes(1024, randomSeed));
  EXPECT_EQ(probe, probeOf(Making::Random, "anything else"));
  EXPECT_NE(randomBytes(1024, randomSeed + 1), probe);
  // A shorter request is the beginning of a longer one, so the bytes don't depend on how many are
  // asked for.
  EXPECT_EQ(randomBytes(5, randomSeed), probe.substr(0, 5));
  // SplitMix64's first two outputs for the seed, low byte first: the bytes
  // are the same on every machine and in every release.
  const unsigned char first[16] = {0xf8, 0xf2, 0x3c, 0x7c, 0x76, 0x65, 0x87, 0x06,
                                   0x6b, 0x7e, 0x3f, 0xea, 0xd8, 0x9e, 0x53, 0xa2};
  // Sixteen bytes are two whole 64-bit outputs, enough to pin both the byte order and the step
  // from one output to the next.
  for (std::size_t i = 0; i < sizeof first; ++i)
    EXPECT_EQ(static_cast<unsigned char>(probe[i]), first[i]) << i;
}

TEST(ProbeMaking, ShapeOfTheRightOutput) {
  // The offsets below count from 0: the minus is at 2, "ab9" takes 8 to 10, the CR is at 11 and
  // the x at 13. Each end is one past the last byte, so the first token is 2 to 7.
  const RightShape shape = shapeOf("  -0012 ab9\r\nx \n\n", 1);
  EXPECT_EQ(shape.size, 17U);
  ASSERT_TRUE(shape.firstToken);
  EXPECT_EQ(shape.firstToken->start, 2U);
  EXPECT_EQ(shape.firstToken->end, 7U);
  ASSERT_TRUE(shape.lastToken);
  EXPECT_EQ(shape.lastToken->start, 13U);
  // The end of "ab9", where removing the last token starts to cut: the line end between the two
  // goes as well.
  EXPECT_EQ(shape.lastTokenCut, 11U);
  // Where the run of line ends at the end begins. The space at 14 is not part of it.
  EXPECT_EQ(shape.trailingLineEnds, 15U);
  EXPECT_TRUE(shape.endsWithLineFeed);
  // True although the last two line feeds are bare, since the first line end is "\r\n".
  EXPECT_TRUE(shape.crlf);
  ASSERT_TRUE(shape.firstNumber);
  // The digits without their sign, which is at 2.
  EXPECT_EQ(shape.firstNumber->integerStart, 3U);
  EXPECT_EQ(shape.firstNumber->integerEnd, 7U);
  ASSERT_TRUE(shape.firstInteger);
  EXPECT_EQ(shape.firstInteger->sign, '-');
  // Past the two leading zeros at 3 and 4, while lowDigits below still has them.
  EXPECT_EQ(shape.firstInteger->significantStart, 5U);
  EXPECT_EQ(shape.firstInteger->lowDigits, "0012");
  EXPECT_EQ(lineEndOf(shape), "\r\n");

  const RightShape plain = shapeOf("a\r\n", 1);
  EXPECT_TRUE(plain.crlf);
  EXPECT_FALSE(shapeOf("a\nb\r\n", 1).crlf);
  EXPECT_EQ(lineEndOf(shapeOf("a\nb\r\n", 1)), "\n");
  EXPECT_FALSE(shapeOf("x", 1).endsWithLineFeed);
  // With no line end at the end this is the size, so cutting there removes nothing.
  EXPECT_EQ(shapeOf("x", 1).trailingLineEnds, 1U);
}

}  // namespace
}  // namespace intcheck::verify
