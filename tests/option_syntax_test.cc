// SPDX-License-Identifier: MIT
#include "framework/option_syntax.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// Checks how option words are matched against a fixed set of declarations, and which words are
// left over. Each text is split into words, then read() turns the parsed options into a comparable
// Found while undeclared() gathers the remaining words. Both use this one array, and its order
// fixes the positions in Found::values: language, lines, float_tolerance. Reordering it means
// rewriting the expected values below.
constexpr OptionDeclaration declared[] = {
    {"language", true}, {"lines", false}, {"float_tolerance", true}};

struct Found {
  OptionFault::Kind fault = OptionFault::Kind::None;
  std::string faultWord;
  // Per declaration: "-" when not given, else "+" and the value.
  std::vector<std::string> values;

  bool operator==(const Found&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show both sides of a failed
// comparison.
void PrintTo(const Found& found, std::ostream* out) {
  *out << "fault " << static_cast<int>(found.fault) << " '" << found.faultWord << "' values";
  for (const std::string& value : found.values) *out << " [" << value << "]";
}

Found read(const OptionWords& words) {
  OptionValue values[std::size(declared)];
  const OptionFault fault = readDeclaredOptions(words, declared, values);
  Found found{fault.kind, std::string(fault.word), {}};
  // The "+" keeps an option given without a value apart from one not given: "lines" yields "+",
  // and "float_tolerance -0" yields "+-0".
  for (const OptionValue& value : values)
    found.values.push_back(value.given ? "+" + std::string(value.value) : "-");
  return found;
}

std::vector<std::string> undeclared(const OptionWords& words) {
  std::vector<std::string> left;
  forEachUndeclaredWord(words, declared, [&left](std::string_view word) {
    left.emplace_back(word);
    // Returning true keeps the walk going, so "float_tolerance -0 a b" leaves both "a" and "b".
    return true;
  });
  return left;
}

using Kind = OptionFault::Kind;

// A fault still leaves values behind: a missing value reads as given but empty ("+"), and a
// repeated option keeps its first value, "en" rather than "ru".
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
    // Leftover words are compared only for faultless texts, so the "x" listed in the last row is
    // not checked.
    if (c.found.fault == Kind::None) {
      EXPECT_EQ(undeclared(OptionWords::splitText(c.text)), c.left);
    }
  }
}

TEST(OptionSyntax, WordsSplitOnBlanksOnly) {
  // Form feed and vertical tab are no blanks: they stay inside a word.
  EXPECT_EQ(undeclared(OptionWords::splitText("a\fb\vc d")),
            (std::vector<std::string>{"a\fb\vc", "d"}));
  // Blanks alone produce no words, just as a default-constructed OptionWords has none.
  EXPECT_TRUE(OptionWords::splitText(" \t\r\n").empty());
  EXPECT_FALSE(OptionWords::splitText(" x ").empty());
  EXPECT_TRUE(OptionWords().empty());
}

}  // namespace
}  // namespace intcheck
