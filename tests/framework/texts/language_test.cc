// SPDX-License-Identifier: MIT
#include "framework/texts/language.h"

#include <string>

#include <gtest/gtest.h>

namespace intcheck {
namespace {

// Sets the report language for one test and puts Russian back after it.
class Language : public ::testing::Test {
 protected:
  // Inside the fixture the bare name Language means this class, so the enumeration needs its
  // namespace.
  void TearDown() override { reportLanguage = intcheck::Language::Russian; }
};

// The two sentences use the placeholders in opposite orders, so filling by position instead of by
// number would show.
constexpr Phrase sample = {"Вместо \"{1}\" ожидалось {2}"_cp866, "Expected {2}, got \"{1}\""_cp866};

TEST_F(Language, EachSentenceInItsOwnOrder) {
  EXPECT_EQ(std::string(sayWith(sample, "x", "y").view()),
            std::string("Вместо \"x\" ожидалось y"_cp866.bytes));
  reportLanguage = intcheck::Language::English;
  EXPECT_EQ(std::string(sayWith(sample, "x", "y").view()), "Expected y, got \"x\"");
  EXPECT_EQ(std::string(say(sample).bytes), "Expected {2}, got \"{1}\"");
}

TEST_F(Language, ValuesAreNeverFilledAgain) {
  reportLanguage = intcheck::Language::English;
  // The first value is itself "{2}"; a second pass over the filled text would turn it into "{1}".
  EXPECT_EQ(std::string(sayWith(sample, "{2}", "{1}").view()), "Expected {1}, got \"{2}\"");
  // Braces that name no placeholder stay as they are.
  EXPECT_EQ(std::string(sayWith({"{3}{1}{"_cp866, "{}{1}}"_cp866}, "a").view()), "{}a}");
}

TEST_F(Language, FilledSentenceIsCutToTheLimit) {
  reportLanguage = intcheck::Language::English;
  // The English sentence has 26 characters before the token, so the cut falls inside the 300
  // letters and the expected string has no closing quote.
  const std::string token(300, 't');
  const Text filled = sayWith(sample, token, "an integer");
  EXPECT_EQ(filled.size(), textLimit);
  EXPECT_EQ(std::string(filled.view()),
            ("Expected an integer, got \"" + token).substr(0, textLimit));
}

}  // namespace
}  // namespace intcheck
