// SPDX-License-Identifier: MIT
#include "framework/options/option_syntax.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// Checks how option words are read against declarations, at two levels. At the first,
// readDeclaredOptions fills one value per declaration and returns a fault, and
// forEachUndeclaredWord passes on the words no declaration took. At the second, readRuleOptions
// reads a comparator's words next to a framework list, and also gives the mode and checks how
// words combine. The helpers read, undeclared and readRule turn the results into values that the
// tables can compare.
constexpr OptionDeclaration declared[] = {
    {"language", true}, {"lines", false}, {"float_tolerance", true}};

// The values are compared on a fault too, so the tables also fix what had been read by then:
// "lines float_tolerance" must report the missing value and still show lines as given.
struct Found {
  OptionFault::Kind fault = OptionFault::Kind::None;
  std::string faultWord;
  // Per declaration: "-" when not given, else "+" and the value.
  std::vector<std::string> values;

  bool operator==(const Found&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in Found's namespace;
// otherwise a mismatch would be printed as raw bytes.
void PrintTo(const Found& found, std::ostream* out) {
  *out << "fault " << static_cast<int>(found.fault) << " '" << found.faultWord << "' values";
  for (const std::string& value : found.values) *out << " [" << value << "]";
}

// The slots follow the order of declared, so slot 1 is lines. A bare "+" means given with an empty
// value, which is how lines, a word without a value, and language with its value missing both
// appear.
Found read(const OptionWords& words) {
  OptionValue values[std::size(declared)];
  const OptionFault fault = readDeclaredOptions(words, declared, values);
  Found found{fault.kind, std::string(fault.word), {}};
  for (const OptionValue& value : values)
    found.values.push_back(value.given ? "+" + std::string(value.value) : "-");
  return found;
}

std::vector<std::string> undeclared(const OptionWords& words) {
  std::vector<std::string> left;
  forEachUndeclaredWord(words, declared, [&left](std::string_view word) {
    // The words are copied into strings, so the result does not depend on how long the words or
    // their text live.
    left.emplace_back(word);
    return true;
  });
  return left;
}

using Kind = OptionFault::Kind;

// Names match by exact case, so "Language en" leaves both words undeclared. When a word with a
// value comes twice, the first value stays: "language en x language ru" reports GivenTwice and
// keeps en.
TEST(OptionSyntax, DeclaredWordsAndTheirValues) {
  const struct {
    std::string text;
    Found found;
    std::vector<std::string> left;
  } cases[] = {
      {"", {Kind::None, "", {"-", "-", "-"}}, {}},
      {"  \t\r\n ", {Kind::None, "", {"-", "-", "-"}}, {}},
      {"language en", {Kind::None, "", {"+en", "-", "-"}}, {}},
      {" language\ten\n", {Kind::None, "", {"+en", "-", "-"}}, {}},
      {"lines language ru x", {Kind::None, "", {"+ru", "+", "-"}}, {"x"}},
      // A word without a value counts once however often it is given.
      {"lines lines", {Kind::None, "", {"-", "+", "-"}}, {}},
      // The value is the next word whatever it is, a declared word too.
      {"language lines", {Kind::None, "", {"+lines", "-", "-"}}, {}},
      {"float_tolerance -0 a b", {Kind::None, "", {"-", "-", "+-0"}}, {"a", "b"}},
      {"Language en", {Kind::None, "", {"-", "-", "-"}}, {"Language", "en"}},
      {"language", {Kind::MissingValue, "language", {"+", "-", "-"}}, {}},
      {"lines float_tolerance", {Kind::MissingValue, "float_tolerance", {"-", "+", "+"}}, {}},
      {"language en language en", {Kind::GivenTwice, "language", {"+en", "-", "-"}}, {}},
      {"language en x language ru", {Kind::GivenTwice, "language", {"+en", "-", "-"}}, {"x"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.text));
    EXPECT_EQ(read(OptionWords::splitText(c.text)), c.found);
    // Undeclared words are compared only for rows whose reading ended without a fault.
    if (c.found.fault == Kind::None) {
      EXPECT_EQ(undeclared(OptionWords::splitText(c.text)), c.left);
    }
  }
}

TEST(OptionSyntax, WordsSplitOnBlanksOnly) {
  // Form feed and vertical tab are no blanks: they stay inside a word.
  EXPECT_EQ(undeclared(OptionWords::splitText("a\fb\vc d")),
            (std::vector<std::string>{"a\fb\vc", "d"}));
  EXPECT_TRUE(OptionWords::splitText(" \t\r\n").empty());
  EXPECT_FALSE(OptionWords::splitText(" x ").empty());
  EXPECT_TRUE(OptionWords().empty());
}

// An empty argument is no word. The suite's process records no command line,
// so every argument it asks for is past the end and reads as empty
// (platform/process.h): three empty arguments.
TEST(OptionSyntax, EmptyArgumentsAreNoWords) {
  const OptionWords emptyArguments = OptionWords::arguments(1, 3);
  EXPECT_TRUE(emptyArguments.empty());
  EXPECT_EQ(read(emptyArguments), (Found{Kind::None, "", {"-", "-", "-"}}));
  EXPECT_EQ(undeclared(emptyArguments), std::vector<std::string>{});
}

}  // namespace
}  // namespace intcheck

namespace intcheck {
namespace {

// A comparator's options: five modes, two case words that exclude each
// other, tolerances (float_tolerance excludes the other two), a word that
// needs a tolerance, and words meaningful in some modes only.
enum : std::uint8_t { tokens = 1, lines = 2, bytes = 3 };
// Each mode has the bit numbered by its own value: tokens is 1, so inTokens is 2; lines is 2, so
// inLines is 4.
constexpr std::uint32_t inTokens = 1u << tokens;
constexpr std::uint32_t inLines = 1u << lines;
// Words that share a group bit exclude each other. float_tolerance carries 2 | 4 = 6 and so
// clashes with both other tolerances, while those two, with 2 and 4, share no bit and may be given
// together.
constexpr std::uint32_t caseGroup = 1u << 0;
constexpr std::uint32_t absoluteGroup = 1u << 1;
constexpr std::uint32_t relativeGroup = 1u << 2;
// After the name and the flag for taking a value come the flag for a numeric value, the mode the
// word selects (0 for none), the modes it has meaning in, its exclusion groups and the groups it
// needs. exact_integers is in no group but needs a tolerance one, so alone it is a Needs fault,
// and "float_tolerance 1e-6" satisfies it.
constexpr OptionDeclaration comparator[] = {
    {"tokens", false, false, tokens},
    {"lines", false, false, lines},
    {"bytes", false, false, bytes},
    {"case_sensitive", false, false, 0, inTokens | inLines, caseGroup},
    {"case_insensitive", false, false, 0, inTokens | inLines, caseGroup},
    {"float_absolute_tolerance", true, true, 0, inTokens, absoluteGroup},
    {"float_relative_tolerance", true, true, 0, inTokens, relativeGroup},
    {"float_tolerance", true, true, 0, inTokens, absoluteGroup | relativeGroup},
    {"exact_integers", false, false, 0, inTokens, 0, absoluteGroup | relativeGroup},
    {"ignore_blank_lines", false, false, 0, inLines},
};
// Words declared here are accepted next to the comparator's own: "language en bytes" selects
// bytes, and neither language nor en is Unknown.
constexpr OptionDeclaration framework[] = {{"language", true}};

struct RuleRead {
  OptionFault::Kind fault = OptionFault::Kind::None;
  std::string word, other;
  // 0 stands for a fault, and no mode can be mistaken for it because their values start at 1.
  int mode = 0;

  bool operator==(const RuleRead&) const = default;
};

void PrintTo(const RuleRead& read, std::ostream* out) {
  *out << "fault " << static_cast<int>(read.fault) << " '" << read.word << "' '" << read.other
       << "' mode " << read.mode;
}

RuleRead readRule(const std::string& text) {
  OptionValue values[std::size(comparator)];
  // The variable starts at 0, so the tokens mode expected for an empty text must come from the
  // default passed in the call.
  std::uint8_t mode = 0;
  const OptionFault fault = readRuleOptions(OptionWords::splitText(text), comparator, framework,
                                            tokens, values, mode);
  return {fault.kind, std::string(fault.word), std::string(fault.other),
          fault.kind == OptionFault::Kind::None ? mode : 0};
}

// Together names the two words in declaration order, not in the order given: "float_tolerance 1
// float_relative_tolerance 1" reports float_relative_tolerance first. Meaningless names the word
// and the mode in force, which for ignore_blank_lines alone is the default, tokens. A tolerance
// must not be below zero, yet a minus sign by itself is no fault: -0 and -0.000e7 pass, -1e-9 does
// not.
TEST(OptionSyntax, RuleOptionsAndTheirFaults) {
  const struct {
    std::string text;
    RuleRead read;
  } cases[] = {
      {"", {Kind::None, "", "", tokens}},
      {"lines", {Kind::None, "", "", lines}},
      {"lines lines ignore_blank_lines", {Kind::None, "", "", lines}},
      {"language en bytes", {Kind::None, "", "", bytes}},
      {"float_tolerance 1e-6 exact_integers", {Kind::None, "", "", tokens}},
      {"float_absolute_tolerance .5 float_relative_tolerance 5.", {Kind::None, "", "", tokens}},
      {"float_tolerance -0", {Kind::None, "", "", tokens}},
      {"float_tolerance -0.000e7", {Kind::None, "", "", tokens}},
      {"tokens case_sensitive", {Kind::None, "", "", tokens}},
      // An unknown word, also one that only looks like a value.
      {"tokns", {Kind::Unknown, "tokns", "", 0}},
      {"lines 5", {Kind::Unknown, "5", "", 0}},
      {"float_tolerance", {Kind::MissingValue, "float_tolerance", "", 0}},
      {"float_tolerance 1 float_tolerance 1", {Kind::GivenTwice, "float_tolerance", "", 0}},
      {"float_tolerance 0x10", {Kind::NotANumber, "float_tolerance", "0x10", 0}},
      {"float_tolerance -1e-9", {Kind::NotANumber, "float_tolerance", "-1e-9", 0}},
      {"float_absolute_tolerance inf", {Kind::NotANumber, "float_absolute_tolerance", "inf", 0}},
      {"float_relative_tolerance 1,5", {Kind::NotANumber, "float_relative_tolerance", "1,5", 0}},
      {"lines bytes", {Kind::Together, "lines", "bytes", 0}},
      {"case_sensitive case_insensitive",
       {Kind::Together, "case_sensitive", "case_insensitive", 0}},
      {"float_tolerance 1 float_relative_tolerance 1",
       {Kind::Together, "float_relative_tolerance", "float_tolerance", 0}},
      {"bytes case_sensitive", {Kind::Meaningless, "case_sensitive", "bytes", 0}},
      {"lines float_tolerance 1", {Kind::Meaningless, "float_tolerance", "lines", 0}},
      {"ignore_blank_lines", {Kind::Meaningless, "ignore_blank_lines", "tokens", 0}},
      {"exact_integers", {Kind::Needs, "exact_integers", "", 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readRule(c.text), c.read);
  }
}

}  // namespace
}  // namespace intcheck
