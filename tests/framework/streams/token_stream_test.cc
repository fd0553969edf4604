// SPDX-License-Identifier: MIT
#include "framework/streams/token_stream.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/streams/strict_reading.h"
#include "tests/support/program_run.h"
#include "tests/support/stream_setup.h"

namespace intcheck {
namespace {

using testing::literally;
using testing::openStream;
using testing::TempDir;

// Everything the stream delivers up to its end.
std::string drain(TokenStream& stream) {
  std::string taken;
  while (!stream.atEnd()) taken += static_cast<char>(stream.next());
  return taken;
}

// Where the first and the second read of a file end.
constexpr std::size_t firstRead = TokenStream::firstReadSize;
constexpr std::size_t secondRead = firstRead + TokenStream::bufferSize;

// Turns allowReadPastEnd on for one test.
class ReadPastEnd {
 public:
  ReadPastEnd() { allowReadPastEnd = true; }
  ~ReadPastEnd() { allowReadPastEnd = false; }
};

TEST(TokenStream, DeliversBytesUpToTheEndOfData) {
  TempDir dir;
  const std::string big(70000, 'x');
  const struct {
    std::string content;
    std::string delivered;
  } cases[] = {
      {"", ""},
      {"7", "7"},
      {"7\x1a" "8", "7"},  // a byte 26 ends the data and is never delivered
      {"\x1a" "12", ""},
      {std::string("\r\n\0\t\x0c\xff", 6), std::string("\r\n\0\t\x0c\xff", 6)},
      {big, big},  // more than one buffer
      // A byte 26 last in a read and first in the next, at the end of the
      // first read and of the second.
      {std::string(firstRead - 1, 'a') + "\x1a" "b", std::string(firstRead - 1, 'a')},
      {std::string(firstRead, 'a') + "\x1a" "b", std::string(firstRead, 'a')},
      {std::string(secondRead - 1, 'a') + "\x1a" "b", std::string(secondRead - 1, 'a')},
      {std::string(secondRead, 'a') + "\x1a" "b", std::string(secondRead, 'a')},
  };
  for (const auto& c : cases) {
    auto stream = openStream(dir.write("f", c.content), StreamRole::Answer);
    EXPECT_TRUE(stream->opened);
    EXPECT_EQ(drain(*stream), c.delivered) << "content of " << c.content.size() << " bytes";
    EXPECT_TRUE(stream->atEnd());
    EXPECT_EQ(stream->size, static_cast<std::int64_t>(c.content.size()));
  }
}

TEST(TokenStream, OpensWithTheFirstCharacterInTheLookahead) {
  TempDir dir;
  auto stream = openStream(dir.write("f", "42"), StreamRole::Input);
  EXPECT_EQ(stream->lookahead, '4');
  EXPECT_EQ(stream->name.view(), dir.file("f"));
  EXPECT_EQ(stream->role, StreamRole::Input);
  EXPECT_EQ(stream->current(), '4');  // current does not advance
  EXPECT_EQ(stream->next(), '4');
  EXPECT_EQ(stream->lookahead, '2');
}

TEST(TokenStream, MissingInputOrAnswerReadsAsEmpty) {
  TempDir dir;
  for (const std::string& name : {dir.file("absent"), dir.path(), std::string()}) {
    for (StreamRole role : {StreamRole::Input, StreamRole::Answer}) {
      auto stream = openStream(name, role);
      EXPECT_FALSE(stream->opened) << name;
      EXPECT_TRUE(stream->atEnd()) << name;
      EXPECT_EQ(stream->size, 0);
    }
  }
}

TEST(TokenStream, NameIsQuotedWithinTheTextLimit) {
  const std::string longName = "/nonexistent/" + std::string(300, 'n');
  auto stream = openStream(longName, StreamRole::Answer);
  EXPECT_EQ(std::string(stream->name.view()), longName.substr(0, 255));
}

TEST(TokenStreamDeathTest, MissingOutputIsAPresentationError) {
  TempDir dir;
  const std::string name = dir.file("absent");
  EXPECT_EXIT(openStream(name, StreamRole::Output), ::testing::ExitedWithCode(2),
              literally("PE Неверный формат вывода Отсутствует файл " + name + " \r\n"));
}

TEST(TokenStreamDeathTest, ReadingPastTheEndIsACheckerFailure) {
  TempDir dir;
  const std::string name = dir.write("f", "7");
  const struct {
    StreamRole role;
    std::string comment;
  } cases[] = {
      {StreamRole::Output, "Чтение после конца файла"},
      {StreamRole::Input, "Чтение после конца файла (" + name + ")"},
      {StreamRole::Answer, "Чтение после конца файла (" + name + ")"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          auto stream = openStream(name, c.role);
          stream->next();
          stream->next();
        },
        ::testing::ExitedWithCode(5), literally("ОШИБКА " + c.comment + " \r\n"));
  }
  // A missing answer is at its end from the start.
  EXPECT_EXIT(openStream(dir.file("absent"), StreamRole::Answer)->current(),
              ::testing::ExitedWithCode(5),
              literally("ОШИБКА Чтение после конца файла (" + dir.file("absent") + ") \r\n"));
}

TEST(TokenStream, ReadPastEndYields26AndStays) {
  ReadPastEnd allowed;
  TempDir dir;
  auto stream = openStream(dir.write("f", "7"), StreamRole::Answer);
  EXPECT_EQ(stream->next(), '7');
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stream->current(), EndMarker);
    EXPECT_EQ(stream->next(), EndMarker);
    EXPECT_TRUE(stream->atEnd());
  }
  auto missing = openStream(dir.file("absent"), StreamRole::Input);
  EXPECT_EQ(missing->next(), EndMarker);
  EXPECT_TRUE(missing->atEnd());
}

// A stream read past its end stays at its end when the file grows
// afterwards: the bytes that come later are never delivered, and the file is
// not read again.
TEST(TokenStream, ReadPastEndIgnoresLaterBytes) {
  ReadPastEnd allowed;
  TempDir dir;
  const std::string name = dir.write("f", "7");
  auto stream = openStream(name, StreamRole::Output);
  EXPECT_EQ(stream->next(), '7');
  EXPECT_TRUE(stream->atEnd());
  {
    std::ofstream more(name, std::ios::binary | std::ios::app);
    more << "89 10";
    more.close();
    ASSERT_TRUE(more) << "cannot append to " << name;
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(stream->next(), EndMarker);
    EXPECT_EQ(stream->lookahead, EndMarker);
  }
}

TEST(TokenStream, ClosedStreamKeepsItsLookahead) {
  TempDir dir;
  auto stream = openStream(dir.write("f", "abc"), StreamRole::Input);
  closeStream(*stream);
  EXPECT_FALSE(stream->opened);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(stream->next(), 'a');
  closeStream(*stream);  // closing again does nothing
  TokenStream neverOpened;
  closeStream(neverOpened);
  EXPECT_FALSE(neverOpened.opened);
  EXPECT_EQ(neverOpened.lookahead, 0);
}

TEST(TokenStream, OnlyBlanksLeftTakesTheBlanks) {
  TempDir dir;
  // Blank runs that fill a buffer, end on its last byte or run on into the
  // next one, made of all four blanks.
  const auto blanks = [](std::size_t count) {
    std::string run;
    for (std::size_t i = 0; i < count; ++i) run += " \t\r\n"[i % 4];
    return run;
  };
  const struct {
    std::string content;
    bool onlyBlanks;
    std::string rest;  // what the stream delivers afterwards, lookahead first
  } cases[] = {
      {"", true, ""},
      {" \t\r\n \n", true, ""},
      {"  \x1a junk", true, ""},
      {" \x0c", false, "\x0c"},   // form feed is no blank
      {std::string("\n\0", 2), false, std::string(1, '\0')},
      {"\v", false, "\v"},
      {"\r\n2", false, "2"},
      {" \xff", false, "\xff"},
      {" \xa0\x89\x8a\x8d", false, "\xa0\x89\x8a\x8d"},  // blanks with the top bit set
      {blanks(firstRead - 1) + "x1", false, "x1"},  // x is the first read's last byte
      {blanks(firstRead) + "x1", false, "x1"},      // x opens the second read
      {blanks(firstRead) + "\x1a" "x", true, ""},
      {blanks(firstRead + 1), true, ""},
      {blanks(secondRead - 1) + "x1", false, "x1"},  // the second read's end
      {blanks(secondRead) + "x1", false, "x1"},
      {blanks(secondRead) + "\x1a" "x", true, ""},
      {blanks(200003) + "y \t", false, "y \t"},
      {blanks(2 * TokenStream::bufferSize) + "\x1a", true, ""},
      {"z" + blanks(70000), false, "z" + blanks(70000)},  // nothing to take
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.content.substr(0, 12)) + " of " +
                 std::to_string(c.content.size()));
    auto stream = openStream(dir.write("f", c.content), StreamRole::Output);
    EXPECT_EQ(stream->onlyBlanksLeft(), c.onlyBlanks);
    EXPECT_EQ(drain(*stream), c.rest);
  }
}

TEST(TokenStream, SkipTakesMembersOnly) {
  TempDir dir;
  auto stream = openStream(dir.write("f", "aab\x1a" "a"), StreamRole::Input);
  stream->skip(CharSet{'a'});
  EXPECT_EQ(stream->lookahead, 'b');
  stream->skip(CharSet{'a'});
  EXPECT_EQ(stream->lookahead, 'b');
  // The end marker stops a skip even when 26 is in the set.
  stream->skip(CharSet{'b', EndMarker});
  EXPECT_TRUE(stream->atEnd());
  stream->skip(CharSet{'a', EndMarker});
  EXPECT_TRUE(stream->atEnd());
}

}  // namespace
}  // namespace intcheck

namespace intcheck {
namespace {

// With every byte data, 26 is delivered like any byte, first, inside and
// last; only the file's end ends the data. The default stops at the first 26.
TEST(TokenStream, EveryByteIsDataWhenAsked) {
  TempDir dir;
  const struct {
    std::string bytes;
    std::string endsAt26;
    std::string everyByte;
  } cases[] = {
      {"", "", ""},
      {"a\x1a" "b", "a", "a\x1a" "b"},
      {"\x1a", "", "\x1a"},
      {"\x1a\x1a" "x", "", "\x1a\x1a" "x"},
      {std::string("\0\x1a\0", 3), std::string("\0", 1), std::string("\0\x1a\0", 3)},
      {std::string(firstRead - 1, 'y') + "\x1a" + "z", std::string(firstRead - 1, 'y'),
       std::string(firstRead - 1, 'y') + "\x1a" + "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 8)));
    const std::string name = dir.write("f", c.bytes);
    auto text = openStream(name, StreamRole::Output);
    EXPECT_EQ(drain(*text), c.endsAt26);
    auto data = openStream(name, StreamRole::Output, StreamData::EveryByte);
    EXPECT_EQ(drain(*data), c.everyByte);
    EXPECT_TRUE(data->atEnd());
  }
}

// buffered() shows what follows the lookahead in the buffer, and
// takeBuffered(n) takes the lookahead and n of those, as next() would, also
// where the buffer runs out and the next read begins.
TEST(TokenStream, BufferedBytesTakenInWideSteps) {
  TempDir dir;
  auto stream = openStream(dir.write("f", "abcdef"), StreamRole::Output);
  EXPECT_EQ(stream->lookahead, 'a');
  EXPECT_EQ(stream->buffered(), "bcdef");
  stream->takeBuffered(2);
  EXPECT_EQ(stream->lookahead, 'd');
  EXPECT_EQ(stream->buffered(), "ef");
  stream->takeBuffered(1);
  EXPECT_EQ(stream->lookahead, 'f');
  EXPECT_EQ(stream->buffered(), "");
  stream->takeBuffered(0);
  EXPECT_TRUE(stream->atEnd());
  EXPECT_EQ(stream->buffered(), "");

  // Not past a 26 that ends the data; past it when every byte is data.
  const std::string stopped = dir.write("g", "ab\x1a" "cd");
  auto text = openStream(stopped, StreamRole::Output);
  EXPECT_EQ(text->buffered(), "b");
  text->takeBuffered(1);
  EXPECT_TRUE(text->atEnd());
  auto data = openStream(stopped, StreamRole::Output, StreamData::EveryByte);
  EXPECT_EQ(data->buffered(), "b\x1a" "cd");

  // The first read holds one page: taking all of it reads on.
  const std::string big = std::string(firstRead, 'p') + "q" + std::string(10, 'r');
  auto across = openStream(dir.write("h", big), StreamRole::Output);
  EXPECT_EQ(across->buffered().size(), firstRead - 1);
  across->takeBuffered(firstRead - 1);
  EXPECT_EQ(across->lookahead, 'q');
  EXPECT_EQ(across->buffered(), std::string(10, 'r'));
}

}  // namespace
}  // namespace intcheck

namespace intcheck {
namespace {

// A source that serves its pieces one read at a time and counts the reads.
std::vector<std::string> sourcePieces;
std::size_t sourceReads = 0;

std::ptrdiff_t servePiece(unsigned char* buffer, std::size_t capacity) {
  if (sourceReads >= sourcePieces.size()) return sourceReads++ == sourcePieces.size() ? 0 : -1;
  const std::string& piece = sourcePieces[sourceReads++];
  const std::size_t count = std::min(capacity, piece.size());
  std::copy_n(piece.data(), count, buffer);
  return static_cast<std::ptrdiff_t>(count);
}

std::unique_ptr<TokenStream> streamOnSource(std::vector<std::string> pieces, StreamData data) {
  sourcePieces = std::move(pieces);
  sourceReads = 0;
  auto stream = std::make_unique<TokenStream>();
  stream->openSource("source", StreamRole::Output, data, servePiece);
  return stream;
}

TEST(TokenStream, SourceIsReadOnlyWhenACharacterIsAskedFor) {
  auto stream = streamOnSource({"? 5\n", "! 7\n"}, StreamData::EndsAt26);
  EXPECT_EQ(sourceReads, 0u) << "opening reads nothing";
  EXPECT_TRUE(stream->buffered().empty());
  EXPECT_EQ(stream->readToken(BlankChars, BlankChars).view(), "?");
  EXPECT_EQ(stream->readLongint(), 5);
  EXPECT_EQ(stream->lookahead, '\n');
  EXPECT_EQ(sourceReads, 1u);
  // Taking the line feed, the last byte read, asks for nothing more yet: the
  // other side may be waiting for the answer to this line.
  EXPECT_EQ(stream->next(), '\n');
  EXPECT_EQ(sourceReads, 1u);
  EXPECT_FALSE(stream->atEnd());
  EXPECT_EQ(sourceReads, 2u);
  EXPECT_EQ(stream->lookahead, '!');
  EXPECT_EQ(drain(*stream), "! 7\n");
  EXPECT_TRUE(stream->atEnd());
  EXPECT_EQ(sourceReads, 3u) << "the end is read once";
  EXPECT_TRUE(stream->atEnd());
  EXPECT_EQ(sourceReads, 3u) << "and never asked for again";
}

TEST(TokenStream, SourceTakesItsBytesAsDeclared) {
  auto ending = streamOnSource({std::string("a\x1a" "b", 3)}, StreamData::EndsAt26);
  EXPECT_EQ(drain(*ending), "a");
  auto every = streamOnSource({std::string("a\x1a", 2), "b"}, StreamData::EveryByte);
  EXPECT_EQ(drain(*every), std::string("a\x1a" "b", 3));
}

TEST(TokenStream, StrictReadersOnASourceTakeNoByteTooMany) {
  // A value split across reads is whole; the line feed that ends a query is
  // taken without asking the source for the next line, which the other side
  // writes only after its answer.
  auto stream = streamOnSource({"? 12", "34\n", "! 7\n"}, StreamData::EveryByte);
  EXPECT_EQ(stream->readToken(BlankChars, BlankChars).view(), "?");
  readSpace(*stream);
  EXPECT_EQ(readInteger(*stream, 1, 100000, "x"), 1234);
  readNewline(*stream);
  EXPECT_EQ(sourceReads, 2u);
  EXPECT_EQ(stream->next(), '!');
  readSpace(*stream);
  EXPECT_EQ(readInteger(*stream, 1, 100000, "x"), 7);
  readNewline(*stream);
  EXPECT_EQ(sourceReads, 3u);
  readEnd(*stream);
}

TEST(TokenStreamDeathTest, SourceEndingWhereMoreIsExpectedIsAWrongAnswer) {
  // The same fault before the end stays the reader's presentation error.
  EXPECT_EXIT(
      {
        auto stream = streamOnSource({"x\n"}, StreamData::EndsAt26);
        stream->readLongint();
      },
      ::testing::ExitedWithCode(2), "");
  EXPECT_EXIT(
      {
        auto stream = streamOnSource({"\n"}, StreamData::EndsAt26);
        stream->readLongint();
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace intcheck
