// SPDX-License-Identifier: MIT
#include "verify/utf8.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

TEST(Utf8, WholeTexts) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"plain ASCII\r\n\t", true},
      {std::string("\0nul", 4), true},
      {"Ответ ✓ 𝄞", true},
      {"\xF4\x8F\xBF\xBF", true},  // U+10FFFF, the last code point
      {"\xFF", false},
      {"\x80", false},             // a continuation byte alone
      {"\xC3(", false},            // a lead byte without its continuation
      {"\xC0\xAF", false},         // an overlong form of "/"
      {"\xE0\x80\xAF", false},     // another one
      {"\xED\xA0\x80", false},     // the forms of the first and last surrogates
      {"\xED\xBF\xBF", false},
      {"\xED\x9F\xBF", true},      // U+D7FF, just before them
      {"\xEE\x80\x80", true},      // U+E000, just after them
      {"\xF4\x90\x80\x80", false}, // past U+10FFFF
      {"\xD0", false},             // cut short by the end
      {"ok\xE2\x9C", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(isUtf8(c.text), c.utf8) << ::testing::PrintToString(c.text);
}

TEST(Utf8, TextsCutShortByTheirEnd) {
  // The first part of a longer report: a character the end cuts is whole.
  for (const std::string text : {"ok\xD0", "ok\xE2\x9C", "\xF0\x9D\x84", "\xF0"})
    EXPECT_TRUE(isUtf8(text, true)) << ::testing::PrintToString(text);
  // The narrower second bytes: these can still begin a character...
  for (const std::string text : {"\xE0\xA0", "\xED\x9F", "\xF0\x90", "\xF4\x8F\xBF"})
    EXPECT_TRUE(isUtf8(text, true)) << ::testing::PrintToString(text);
  // ...and these never can: an overlong form, a surrogate, past U+10FFFF.
  for (const std::string text :
       {"\xE0\x80", "\xE0\x9F", "\xED\xA0", "\xF0\x8F", "\xF4\x90", "\xF4\x90\x80"})
    EXPECT_FALSE(isUtf8(text, true)) << ::testing::PrintToString(text);
  // A fault before the end, or a byte that starts no character, stays one.
  for (const std::string text :
       {"\xFF", "\xD0x", "\xC0", "\xF5\x80", "\xFF\xD0", "\xE2\x9C\x93\x80"})
    EXPECT_FALSE(isUtf8(text, true)) << ::testing::PrintToString(text);
}

TEST(Utf8, CharactersThatStartBeforeALimit) {
  struct Case {
    std::string text;
    std::size_t judged;
    bool cutAtEnd;
    bool utf8;
  };
  const std::vector<Case> cases = {
      {"ab\xD0\xB4", 3, false, true},       // д starts before 3, ends after
      {"ab\xD0\xB4\xFF", 3, false, true},   // the fault starts after the limit
      {"ab\xD0x", 3, false, false},         // the bytes past the limit do not end it
      {"ab\xED\xA0\x80", 3, false, false},  // they end it as a surrogate
      {"ab\xE2\x9C", 3, false, false},      // the text ends inside it
      {"ab\xE2\x9C", 3, true, true},        // ... but goes on: a cut
      {"ab\xED\xA0", 3, true, false},       // a cut that no byte can complete
      {"\xFF" "ab", 3, true, false},
      {"ab", 5, false, true},
      {"", 0, false, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(startsAsUtf8(c.text, c.judged, c.cutAtEnd), c.utf8)
        << ::testing::PrintToString(c.text) << " " << c.judged;
}

TEST(Utf8, NextCharacterMovesPastOneCharacterOrOneByte) {
  const std::string text = "a\xD0\xB4\xED\xA0\x80\xF0\x9D\x84\x9E\xFF";
  std::size_t at = 0;
  EXPECT_EQ(nextCharacter(text, at), U'a');
  EXPECT_EQ(at, 1U);
  EXPECT_EQ(nextCharacter(text, at), U'д');
  EXPECT_EQ(at, 3U);
  // A surrogate's form: no character, and only its first byte is taken.
  EXPECT_EQ(nextCharacter(text, at), invalidCharacter);
  EXPECT_EQ(at, 4U);
  EXPECT_EQ(nextCharacter(text, at), invalidCharacter);
  EXPECT_EQ(nextCharacter(text, at), invalidCharacter);
  EXPECT_EQ(at, 6U);
  EXPECT_EQ(nextCharacter(text, at), U'𝄞');
  EXPECT_EQ(at, 10U);
  EXPECT_EQ(nextCharacter(text, at), invalidCharacter);
  EXPECT_EQ(at, text.size());
}

}  // namespace
}  // namespace intcheck::verify
