// SPDX-License-Identifier: MIT
#include "framework/texts/text.h"

#include <string>

#include <gtest/gtest.h>

#include "framework/texts/char_set.h"

namespace intcheck {
namespace {

// The conversion runs while compiling: these hold before any test runs.
static_assert(std::string_view("ОШИБКА"_cp866) == "\x8E\x98\x88\x81\x8A\x80");
// These two letters stand apart from the alphabetical runs of code page 866, so a fixed offset per
// run would miss them.
static_assert(std::string_view("Ёё"_cp866) == "\xF0\xF1");
static_assert(std::string_view("ok\r\n"_cp866) == "ok\r\n");

// The letter pairs are the ends of three runs, since the lower case is split in two: а to п at A0
// to AF, р to я at E0 to EF.
TEST(Text, LiteralsBecomeCodePage866) {
  const struct {
    std::string_view converted;
    std::string expected;
  } cases[] = {
      {"АЯ"_cp866, "\x80\x9F"},
      {"ап"_cp866, "\xA0\xAF"},
      {"ря"_cp866, "\xE0\xEF"},
      {"№°"_cp866, "\xFC\xF8"},
      {"░▒▓│"_cp866, "\xB0\xB1\xB2\xB3"},
      {"Вместо \""_cp866, "\x82\xAC\xA5\xE1\xE2\xAE \""},
      {""_cp866, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(std::string(c.converted), c.expected);
}

TEST(Text, BuildingKeepsTheFirstCharacters) {
  const std::string long300(300, 'x');
  Text text(long300);
  EXPECT_EQ(text.size(), 255u);
  EXPECT_EQ(std::string(text.view()), std::string(255, 'x'));

  // Narrowing to three characters keeps the front. The text is then full, so both appends leave it
  // unchanged.
  BoundedText<3> shorter(Text("abcdef"));
  EXPECT_EQ(shorter.view(), "abc");
  shorter.append("zz").append(static_cast<unsigned char>('q'));
  EXPECT_EQ(shorter.view(), "abc");
}

TEST(Text, JoinsKeepTheFirst255Characters) {
  const Text left(std::string(250, 'a'));
  // 250 + 7 = 257 characters, two over the limit, so g and h are lost.
  const Text joined = left + "bcdefgh";
  EXPECT_EQ(joined.size(), 255u);
  EXPECT_EQ(std::string(joined.view()), std::string(250, 'a') + "bcdef");

  // A join starting from a literal, and one of two texts.
  EXPECT_EQ(("Файл "_cp866 + Text("x")).view(), "\x94\xA0\xA9\xAB x");
  EXPECT_EQ((Text("ab") + Text("cd")).view(), "abcd");
  EXPECT_EQ((Text(std::string(255, 'z')) + Text("y")).size(), 255u);
}

TEST(Text, HoldsEveryByte) {
  std::string all;
  for (int code = 0; code < 256; ++code) all += static_cast<char>(code);
  Text text(all);
  // The 256 codes are one more than a text holds: code 255 is dropped and positions 0 to 254 each
  // hold their own number. The leading NUL must not end the text.
  ASSERT_EQ(text.size(), 255u);
  for (std::size_t i = 0; i < text.size(); ++i) EXPECT_EQ(text[i], i);
}

TEST(CharSet, BlanksAreExactlyTabLineFeedReturnAndSpace) {
  for (int code = 0; code < 256; ++code) {
    const bool blank = code == 9 || code == 10 || code == 13 || code == 32;
    EXPECT_EQ(BlankChars.contains(static_cast<unsigned char>(code)), blank) << code;
  }
}

TEST(CharSet, EveryCodeCanBeAMember) {
  CharSet set;
  // Only even codes go in, so a neighbour set by mistake shows. 255 is odd and stays out here,
  // hence its own check below.
  for (int code = 0; code < 256; code += 2) set.insert(static_cast<unsigned char>(code));
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(set.contains(static_cast<unsigned char>(code)), code % 2 == 0) << code;
  EXPECT_TRUE(CharSet{255}.contains(255));
  EXPECT_FALSE(CharSet{255}.contains(254));
}

}  // namespace
}  // namespace intcheck
