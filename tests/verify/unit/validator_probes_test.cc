// SPDX-License-Identifier: MIT
#include "verify/validator_probes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// The shape of `file` fed to the scanner in pieces of `feedSize` bytes.
InputShape shapeOf(const std::string& file, std::size_t feedSize) {
  InputScanner scanner;
  for (std::size_t at = 0; at < file.size(); at += feedSize)
    scanner.feed(file.data() + at, std::min(feedSize, file.size() - at));
  return scanner.finish();
}

// The bytes a recipe makes from `file`, rendered in blocks of `blockSize`;
// a read past the file fails the calling test.
std::string rendered(const Recipe& recipe, const std::string& file, std::size_t blockSize) {
  std::string probe;
  renderRecipe(
      recipe, file.size(),
      [&](std::uint64_t offset, char* into, std::size_t count) {
        if (offset + count > file.size()) {
          ADD_FAILURE() << "read of " << count << " bytes at " << offset << " past the end";
          return;
        }
        std::copy_n(file.data() + offset, count, into);
      },
      [&](const char* bytes, std::size_t count) { probe.append(bytes, count); }, blockSize);
  return probe;
}

constexpr std::uint64_t seed = 20240601;

// The probe `making` makes from `file`, or why it cannot, the same however
// the scanner is fed and the recipe written: any two that differ fail the
// calling test.
std::string probeOf(InputMaking making, const std::string& file) {
  const Recipe whole = inputRecipeFor(making, shapeOf(file, 1 << 16), seed);
  std::string expected =
      whole.notApplicable.empty() ? rendered(whole, file, 1 << 16) : "skip: " + whole.notApplicable;
  for (const std::size_t feed : {1, 2, 3, 7})
    for (const std::size_t block : {1, 3, 64}) {
      const Recipe recipe = inputRecipeFor(making, shapeOf(file, feed), seed);
      EXPECT_EQ(recipe.notApplicable, whole.notApplicable);
      if (recipe.notApplicable.empty()) {
        EXPECT_EQ(rendered(recipe, file, block), expected)
            << ::testing::PrintToString(file) << " fed by " << feed << ", written by " << block;
      }
    }
  return expected;
}

struct Case {
  InputMaking making;
  std::string file;
  std::string probe;  // "skip: why" when it cannot be made
};

// Each probe's bytes from a small valid file, and where the file cannot
// give it, why.
TEST(ValidatorProbes, EachProbesBytes) {
  const std::string two = "1 2\n";
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {InputMaking::Empty, two, ""},
      {InputMaking::Crlf, two, "1 2\r\n"},
      {InputMaking::Crlf, "1\n2\n", "1\r\n2\r\n"},
      {InputMaking::Crlf, "1 2", "skip: the file has no line feed"},
      {InputMaking::TrailingSpace, two, "1 2 \n"},
      {InputMaking::TrailingSpace, "1\n2\n", "1 \n2\n"},
      // The line end is CR LF: the space goes before both.
      {InputMaking::TrailingSpace, "1\r\n2\r\n", "1 \r\n2\r\n"},
      {InputMaking::TrailingSpace, "1 2", "skip: the file has no line feed"},
      {InputMaking::DoubleSpace, two, "1  2\n"},
      // The first single space: a run of two is none.
      {InputMaking::DoubleSpace, "1  2 3\n", "1  2  3\n"},
      {InputMaking::DoubleSpace, "1  2\n", "skip: the file has no single space"},
      {InputMaking::DoubleSpace, "1 ", "1  "},
      {InputMaking::DoubleSpace, " 1", "  1"},
      {InputMaking::DoubleSpace, "1\n2\n", "skip: the file has no single space"},
      {InputMaking::BlankLine, two, "1 2\n\n"},
      {InputMaking::BlankLine, "1\n2\n", "1\n\n2\n"},
      {InputMaking::BlankLine, "1\r\n2", "1\r\n\r\n2"},
      {InputMaking::BlankLine, "1 2", "skip: the file has no line feed"},
      {InputMaking::NoFinalNewline, two, "1 2"},
      {InputMaking::NoFinalNewline, "1\n2\n\n", "1\n2\n"},
      {InputMaking::NoFinalNewline, "1\n2", "skip: the file does not end in a line feed"},
      {InputMaking::Nul, two, "1" + nul + " 2\n"},
      {InputMaking::Nul, "  ab cd", "  ab" + nul + " cd"},
      {InputMaking::Nul, " \n", "skip: the file has no token"},
      {InputMaking::Bom, two, "\xEF\xBB\xBF" "1 2\n"},
      {InputMaking::Bom, "", "\xEF\xBB\xBF"},
      {InputMaking::LeadingZero, two, "01 2\n"},
      // After the minus sign; the first integer, whatever comes before it.
      {InputMaking::LeadingZero, "x -5 3\n", "x -05 3\n"},
      {InputMaking::LeadingZero, "0\n", "00\n"},
      {InputMaking::LeadingZero, "a b-1 1.5\n", "skip: the file has no integer"},
      {InputMaking::Plus, two, "+1 2\n"},
      {InputMaking::Plus, "-5 3\n", "-5 +3\n"},
      {InputMaking::Plus, "-5 -3\n", "skip: the file has no integer without a minus sign"},
      {InputMaking::NegativeZero, "1 0 0\n", "1 -0 0\n"},
      {InputMaking::NegativeZero, "00 0.0 -0\n", "skip: the file has no token 0"},
      {InputMaking::TrailingZero, "1 2.5 3.75\n", "1 2.50 3.75\n"},
      {InputMaking::TrailingZero, "-0.5\n", "-0.50\n"},
      {InputMaking::TrailingZero, "5. .5 1e5 1.5.5\n",
       "skip: the file has no decimal (digits, a point and digits)"},
      // The largest by value, the first of equal ones, in place.
      {InputMaking::Bound, two, "1 3\n"},
      {InputMaking::Bound, "7 -12 5\n", "8 -12 5\n"},
      {InputMaking::Bound, "3 10 9 010\n", "3 11 9 010\n"},
      {InputMaking::Bound, "-7 -3 -10\n", "-7 -2 -10\n"},
      {InputMaking::Bound, "x -1 y\n", "x 0 y\n"},
      {InputMaking::Bound, "99\n", "100\n"},
      {InputMaking::Bound, "-0 -5\n", "1 -5\n"},
      {InputMaking::Bound, "a 1.5\n", "skip: the file has no integer"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(probeOf(c.making, c.file), c.probe)
        << static_cast<int>(c.making) << " " << ::testing::PrintToString(c.file);
}

// The random probes: 1 KiB drawn from the seed, the same on every run and
// another for another seed; the printable one and the junk after the end
// within space to tilde, the junk the printable probe's first bytes.
TEST(ValidatorProbes, RandomBytesComeFromTheSeed) {
  const std::string file = "1 2\n";
  const std::string random = probeOf(InputMaking::Random, file);
  EXPECT_EQ(random, randomBytes(1024, seed));
  EXPECT_EQ(rendered(inputRecipeFor(InputMaking::Random, shapeOf(file, 4), seed + 1), file, 64)
                .size(),
            1024U);
  EXPECT_NE(rendered(inputRecipeFor(InputMaking::Random, shapeOf(file, 4), seed + 1), file, 64),
            random);
  const std::string printable = probeOf(InputMaking::Printable, file);
  ASSERT_EQ(printable.size(), 1024U);
  EXPECT_TRUE(std::all_of(printable.begin(), printable.end(),
                          [](char c) { return c >= ' ' && c <= '~'; }));
  // Nearly every printable byte is drawn in 1 KiB: the modulo spans them.
  std::vector<bool> seen(128, false);
  for (const char c : printable) seen[static_cast<unsigned char>(c)] = true;
  EXPECT_GT(std::count(seen.begin(), seen.end(), true), 90);
  EXPECT_EQ(probeOf(InputMaking::JunkAfter, file), file + printable.substr(0, junkSize));
  EXPECT_EQ(printableBytes(junkSize, seed), printable.substr(0, junkSize));
}

TEST(ValidatorProbes, PlusOneIsExactAtAnyLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "1"},
      {"-1", "0"},
      {"99", "100"},
      {"9", "10"},
      {"-10", "-9"},
      {"-100", "-99"},
      {"-0", "1"},
      {"007", "8"},
      {"-010", "-9"},
      {"1000000000", "1000000001"},
      {"-1000000000", "-999999999"},
      {"9223372036854775807", "9223372036854775808"},
      {"123456789012345678901234567890", "123456789012345678901234567891"},
      {"999999999999999999999999999999", "1000000000000000000000000000000"},
      {"-100000000000000000000000000000", "-99999999999999999999999999999"},
  };
  for (const auto& [integer, next] : cases) EXPECT_EQ(plusOne(integer), next) << integer;
}

TEST(ValidatorProbes, IntegersCompareByValue) {
  const std::vector<std::pair<std::string, std::string>> ascending = {
      {"-10", "-9"},  {"-1", "0"},  {"-0", "1"},    {"9", "10"},
      {"099", "100"}, {"12", "21"}, {"-21", "-12"}, {"-100", "-99"},
      {"99999999999999999999", "100000000000000000000"},
  };
  for (const auto& [low, high] : ascending) {
    EXPECT_EQ(compareIntegers(low, high), -1) << low << " < " << high;
    EXPECT_EQ(compareIntegers(high, low), 1) << high << " > " << low;
  }
  for (const auto& [a, b] : {std::pair{"0", "-0"}, std::pair{"007", "7"}, std::pair{"-05", "-5"}})
    EXPECT_EQ(compareIntegers(a, b), 0) << a << " = " << b;
}

// survive:huge: the first token repeated to the size, the last copy cut
// where the size ends, from a held token or from the file itself.
TEST(ValidatorProbes, HugeRepeatsTheFirstToken) {
  const InputShape shape = shapeOf(" -12 5\n", 2);
  ASSERT_TRUE(shape.firstToken);
  EXPECT_EQ(shape.firstTokenBytes, "-12");
  const std::string unit = hugeUnit(shape);
  ASSERT_GE(unit.size(), heldTokenLimit);
  EXPECT_LT(unit.size(), heldTokenLimit + 3);
  EXPECT_EQ(unit.size() % 3, 0U);
  EXPECT_EQ(unit.substr(0, 9), "-12-12-12");
  EXPECT_EQ(rendered(repeatedRange(Span{0, unit.size()}, 10), unit, 4), "-12-12-12-");
  EXPECT_EQ(rendered(repeatedRange(*shape.firstToken, 8), " -12 5\n", 64), "-12-12-1");
  EXPECT_EQ(repeatedRange(*shape.firstToken, hugeSize).pieces.size(), (hugeSize + 2) / 3);
  EXPECT_TRUE(repeatedRange(Span{3, 3}, 10).pieces.empty());
  EXPECT_EQ(hugeSize, std::uint64_t{64} << 20);

  // A token longer than heldTokenLimit is repeated from the file.
  const std::string longToken(heldTokenLimit + 1, '7');
  const InputShape longShape = shapeOf(longToken + "\n", 4096);
  EXPECT_EQ(longShape.firstTokenBytes, "");
  EXPECT_EQ(hugeUnit(longShape), "");
  const std::string atLimit(heldTokenLimit, '7');
  EXPECT_EQ(shapeOf(atLimit + " 1", 4096).firstTokenBytes, atLimit);
  EXPECT_EQ(hugeUnit(shapeOf(" \n", 1)), "");
}

// The probes of two valid files, in order: the first file's made probes
// without a number, the second's with ":2", and the families that make an
// accepted probe a FAIL or a WARN.
TEST(ValidatorProbes, ListNamesEachFilesProbes) {
  const std::vector<InputProbe> probes = validatorProbeList(2);
  std::vector<std::string> names;
  names.reserve(probes.size());
  for (const InputProbe& probe : probes) names.push_back(probe.name);
  const std::vector<std::string> made = {
      "reject:crlf",          "reject:trailing-space", "reject:double-space",
      "reject:blank-line",    "reject:no-final-newline", "reject:junk-after",
      "reject:nul",           "reject:bom",            "reject:leading-zero",
      "reject:plus",          "reject:negative-zero",  "reject:trailing-zero",
      "reject:bound",         "survive:huge"};
  std::vector<std::string> expected = {"accept:file:1", "accept:file:2", "reject:empty",
                                       "reject:random", "reject:printable"};
  for (const std::string& name : made) expected.push_back(name);
  for (const std::string& name : made) expected.push_back(name + ":2");
  expected.emplace_back("steady");
  EXPECT_EQ(names, expected);

  const std::vector<std::string> warnWhenAccepted = {
      "reject:empty", "reject:printable", "reject:no-final-newline", "reject:leading-zero",
      "reject:plus", "reject:negative-zero", "reject:trailing-zero", "reject:bound"};
  for (const InputProbe& probe : probes) {
    std::string base = probe.name;
    if (base.size() > 2 && base.compare(base.size() - 2, 2, ":2") == 0)
      base.resize(base.size() - 2);
    const bool second = base != probe.name;
    EXPECT_EQ(probe.file, second ? 1U : probe.name == "accept:file:2" ? 1U : 0U) << probe.name;
    Family family = Family::MustReject;
    if (base.rfind("accept:", 0) == 0) family = Family::MustAccept;
    if (base == "survive:huge") family = Family::MustSurvive;
    if (base == "steady") family = Family::Steady;
    if (std::find(warnWhenAccepted.begin(), warnWhenAccepted.end(), base) !=
        warnWhenAccepted.end())
      family = Family::ShouldReject;
    EXPECT_EQ(probe.family, family) << probe.name;
  }
  EXPECT_EQ(validatorProbeList(1).size(), 1 + 3 + made.size() + 1);
}

}  // namespace
}  // namespace intcheck::verify
