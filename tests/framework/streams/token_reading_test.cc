// SPDX-License-Identifier: MIT
// The token readers over real files: what readToken and readLongint take from
// a stream, what they leave in its lookahead, and how their errors end the
// run by the stream's role.

#include <string>

#include <gtest/gtest.h>

#include "framework/streams/token_stream.h"
#include "tests/support/program_run.h"
#include "tests/support/stream_setup.h"

namespace intcheck {
namespace {

using testing::literally;
using testing::openStream;
using testing::TempDir;

std::string printed(const std::string& bytes) { return ::testing::PrintToString(bytes); }

TEST(TokenReading, ReadTokenStopsBeforeTheStopCharacter) {
  TempDir dir;
  // Blanks that end 6 bytes before the first read of the file does.
  const std::string blanks(TokenStream::firstReadSize - 6, ' ');
  const std::string longest(255, 'z');
  const struct {
    std::string content;
    CharSet skipChars;
    CharSet stopChars;
    std::string token;
    unsigned char lookahead;  // afterwards
  } cases[] = {
      {"  ab cd", {' '}, {' '}, "ab", ' '},
      {"ab", {}, {' '}, "ab", EndMarker},
      // A skip character inside the token belongs to it.
      {"xxaxb;c", {'x'}, {';'}, "axb", ';'},
      // A code in both sets is skipped before the token and ends it after.
      {"aab a", {'a'}, {'a'}, "b ", 'a'},
      // Empty tokens: at the end, or on a stop character, after skipping.
      {"", {}, {}, "", EndMarker},
      {"   ", {' '}, {}, "", EndMarker},
      {";x", {}, {';'}, "", ';'},
      {"  ;x", {' '}, {';'}, "", ';'},
      // The end of data ends a token too, and a byte 26 is never taken.
      {"ab\x1a" "cd", {}, {}, "ab", EndMarker},
      // Every other code is an ordinary token character.
      {std::string("\0\x0c\x1b\xff ", 5), {}, {' '}, std::string("\0\x0c\x1b\xff", 4), ' '},
      // A token across the end of the file's first read.
      {blanks + "0123456789abc", {' '}, {}, "0123456789abc", EndMarker},
      // 255 characters is the longest token.
      {longest, {}, {' '}, longest, EndMarker},
      {longest + " ", {}, {' '}, longest, ' '},
      {"  " + longest + "\n", {' '}, {'\n'}, longest, '\n'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printed(c.content));
    auto stream = openStream(dir.write("f", c.content), StreamRole::Output);
    EXPECT_EQ(std::string(stream->readToken(c.skipChars, c.stopChars).view()), c.token);
    EXPECT_EQ(stream->lookahead, c.lookahead);
  }
}

TEST(TokenReading, ReadLongintLeavesTheCharacterAfterTheToken) {
  TempDir dir;
  const struct {
    std::string content;
    std::int32_t value;
    unsigned char lookahead;  // afterwards
    bool onlyBlanksLeft;      // then
  } cases[] = {
      {"5", 5, EndMarker, true},
      {"\r\n\r\n  \t42\r\n", 42, '\r', true},
      {"1 2", 1, ' ', false},
      {"12\x1a" "34", 12, EndMarker, true},
      {"-7\t\t", -7, '\t', true},
      {std::string(254, '0') + "7", 7, EndMarker, true},
      {"$FFFFFFFF\n", -1, '\n', true},
      {"0 \x0c", 0, ' ', false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printed(c.content));
    auto stream = openStream(dir.write("f", c.content), StreamRole::Answer);
    EXPECT_EQ(stream->readLongint(), c.value);
    EXPECT_EQ(stream->lookahead, c.lookahead);
    EXPECT_EQ(stream->onlyBlanksLeft(), c.onlyBlanksLeft);
  }
}

TEST(TokenReading, ReadLongintReadsTokenAfterToken) {
  TempDir dir;
  auto stream = openStream(dir.write("f", "1 -2\t$ff\r\n+007\n"), StreamRole::Output);
  EXPECT_EQ(stream->readLongint(), 1);
  EXPECT_EQ(stream->readLongint(), -2);
  EXPECT_EQ(stream->readLongint(), 255);
  EXPECT_EQ(stream->readLongint(), 7);
  EXPECT_TRUE(stream->onlyBlanksLeft());
}

// Errors of the readers, each for the output (a presentation error with the
// message) and for the answer (a checker failure naming the file).
TEST(TokenReadingDeathTest, ErrorsAreRoutedByRole) {
  TempDir dir;
  const struct {
    std::string content;
    std::string message;
  } cases[] = {
      {"", "Неожиданный конец файла, ожидалось целое число"},
      {" \t\r\n \n", "Неожиданный конец файла, ожидалось целое число"},
      {"\x1a" "5", "Неожиданный конец файла, ожидалось целое число"},
      {"  abc 5", "Вместо \"abc\" ожидалось целое число"},
      {"5x", "Вместо \"5x\" ожидалось целое число"},
      {"2147483648", "Вместо \"2147483648\" ожидалось целое число"},
      {"12\x0c", "Вместо \"12♀\" ожидалось целое число"},  // a form feed, as its glyph
      {std::string(256, '1'), "Слишком длинная строка во входном файле"},
      {std::string(100000, '1'), "Слишком длинная строка во входном файле"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printed(c.content.substr(0, 20)));
    const std::string name = dir.write("f", c.content);
    EXPECT_EXIT(openStream(name, StreamRole::Output)->readLongint(),
                ::testing::ExitedWithCode(2),
                "^" + literally("PE Неверный формат вывода " + c.message + " \r\n") + "$");
    EXPECT_EXIT(openStream(name, StreamRole::Answer)->readLongint(),
                ::testing::ExitedWithCode(5),
                "^" + literally("ОШИБКА " + c.message + " (" + name + ") \r\n") + "$");
  }
  // A missing answer is at its end from the start.
  const std::string missing = dir.file("absent");
  EXPECT_EXIT(openStream(missing, StreamRole::Answer)->readLongint(),
              ::testing::ExitedWithCode(5),
              literally("ОШИБКА Неожиданный конец файла, ожидалось целое число (" + missing +
                        ") \r\n"));
}

TEST(TokenReadingDeathTest, ReadTokenRefusesThe256thCharacter) {
  TempDir dir;
  // The stop set does not matter while no stop character comes.
  const std::string name = dir.write("f", "  " + std::string(256, 'q') + " ");
  EXPECT_EXIT(openStream(name, StreamRole::Output)->readToken({' '}, {' '}),
              ::testing::ExitedWithCode(2),
              "^" + literally("PE Неверный формат вывода Слишком длинная строка во входном файле \r\n") + "$");
  EXPECT_EXIT(openStream(name, StreamRole::Input)->readToken({' '}, {'\n'}),
              ::testing::ExitedWithCode(5),
              literally("ОШИБКА Слишком длинная строка во входном файле (" + name + ") \r\n"));
}

}  // namespace
}  // namespace intcheck
