// SPDX-License-Identifier: MIT
// The strict readers over real files: what each takes, what it returns, and
// the report of every fault, in both languages and by the stream's role.

#include "framework/streams/strict_reading.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/numbers/strict_number.h"
#include "framework/texts/language.h"
#include "platform/code_page.h"
#include "tests/support/program_run.h"
#include "tests/support/stream_setup.h"

namespace intcheck {
namespace {

using testing::literally;
using testing::openStream;
using testing::TempDir;

using Reads = std::function<std::string(TokenStream&)>;

// The cut to 60 bytes keeps a trace short for contents of 10,000 digits or 100 KB. PrintToString
// adds quotes and escapes unprintable bytes, so a NUL or a byte 26 in a case's content shows up
// readably in the trace.
std::string printed(const std::string& bytes) {
  return ::testing::PrintToString(bytes.substr(0, 60));
}

// Makes a std::string from the view, so that the logs below can append it with +.
std::string shown(const Text& text) { return std::string(text.view()); }

// A control byte as the native protocol's console line shows it (the
// judges' lines show some of them otherwise: see report_line.h).
std::string glyph(unsigned char byte) {
  // Four bytes are enough for any one code point in UTF-8. The array is never terminated:
  // encodeUtf8's result is passed as the length, so the string takes just the bytes that were
  // written.
  char bytes[4];
  return std::string(bytes, platform::encodeUtf8(platform::consoleGlyph(byte), bytes));
}

// A stream of the input a validator checks, every byte data.
auto validated(const std::string& name) {
  // The return type is deduced, so this must stay above its first use. Tests dereference the
  // result and keep it in a local for as long as they read from it.
  return openStream(name, StreamRole::Validated, StreamData::EveryByte);
}

// Each case writes its content to a file, opens it afresh and runs its reader, which logs what
// every call returned. Comparing one log string per case checks the values and their order
// together. A fault in the content would end the process instead of failing the comparison, so
// every content here must be valid for its reader.
TEST(StrictReading, ReadsWhatEachReaderNames) {
  TempDir dir;
  // A 9 and 9,999 zeros make 10,000 digits. The same string serves as the content and as the upper
  // bound, so the value sits exactly on its bound and a comparison that took bounds as exclusive
  // would refuse it.
  const std::string digits10000 = "9" + std::string(9999, '0');
  const struct {
    std::string content;
    Reads reads;
    std::string values;
  } cases[] = {
      {"5 -7\n0\n", [](TokenStream& s) {
         // 5 is the top of [1, 5], -7 the bottom of [-7, 7], and 0 fills [0, 0], so the case also
         // checks that both bounds are inclusive. Value readers leave the separator alone: the
         // space and the newline have to be taken by calls of their own, in the order the file has
         // them.
         std::string log = std::to_string(readInteger(s, 1, 5, "a"));
         readSpace(s);
         log += " " + std::to_string(readInteger(s, -7, 7, "b"));
         readNewline(s);
         log += " " + std::to_string(readInteger(s, 0, 0, "c"));
         readNewline(s);
         readEnd(s);
         return log;
       }, "5 -7 0"},
      // The extremes of 64 bits, and a value of 17 to 19 digits, which the
      // one-pass reading leaves to the streamed one.
      {"-9223372036854775808 9223372036854775807 1000000000000000000",
       [](TokenStream& s) {
         // INT64_MIN has a magnitude one greater than INT64_MAX, so a reader that built the
         // positive number first and negated it afterwards would overflow here.
         std::string log = std::to_string(readInteger(s, INT64_MIN, INT64_MAX, "x"));
         readSpace(s);
         log += " " + std::to_string(readInteger(s, INT64_MIN, INT64_MAX, "x"));
         readSpace(s);
         // 10^18 has 19 digits and the interval holds that one number, so a value off by one would
         // be reported as a fault.
         log += " " + std::to_string(readInteger(s, 1, 1000000000000000000, "x"));
         readEnd(s);
         return log;
       }, "-9223372036854775808 9223372036854775807 1000000000000000000"},
      // A value of 10,000 digits against bounds of 10,000 digits, as text.
      {digits10000 + "\n", [&digits10000](TokenStream& s) {
         // The log shows what remains of a value too big for 64 bits: length counts all 10,000
         // digits, fits is 0, and text holds 255 bytes. Code that needs the whole number cannot
         // take it from text at this size.
         const IntegerText read =
             readInteger(s, "1" + std::string(9999, '0'), digits10000, "big");
         readNewline(s);
         return std::to_string(read.length) + " " + std::to_string(read.fits) + " " +
                std::to_string(read.text.size());
       }, "10000 0 255"},
      {"-12345678901234567890123 17", [](TokenStream& s) {
         // The lower bound is -10^23, and the value of 23 digits lies above it. It does not fit 64
         // bits, so the log takes its text and leaves its value field out.
         const IntegerText big = readInteger(s, "-1" + std::string(23, '0'), "0", "v");
         readSpace(s);
         // fits describes the value and not the bounds: 10^20 is beyond 64 bits, yet 17 is
         // returned with fits 1 and a usable value.
         const IntegerText small = readInteger(s, "-5", "100000000000000000000", "w");
         return shown(big.text) + " " + std::to_string(big.fits) + " " +
                std::to_string(small.value) + " " + std::to_string(small.fits);
       }, "-12345678901234567890123 0 17 1"},
      // Decimals: the fixed form, a number of digits after the point, and
      // the scientific form where it is allowed.
      {"0.000000 1000.000000 -2.5 7 1.5e3 -4E-2", [](TokenStream& s) {
         char log[200];
         // The last argument takes two forms. A plain 6 demands exactly six digits after the
         // point, while {0, 3} accepts from none to three, and a third member of true allows an
         // exponent.
         const double a = readDecimal(s, "0", "1000", "a", 6);
         readSpace(s);
         const double b = readDecimal(s, "0", "1000", "b", 6);
         readSpace(s);
         const double c = readDecimal(s, "-2.5", "-2.5", "c", {0, 3});
         readSpace(s);
         const double d = readDecimal(s, "7", "7", "d", 0);
         readSpace(s);
         const double e = readDecimal(s, "1e3", "2e3", "e", {0, 9, true});
         readSpace(s);
         // No digits after the point are allowed here, but an exponent is, so -4E-2 passes as an
         // integer with an exponent. It also shows that a capital E is accepted.
         const double f = readDecimal(s, "-1", "1", "f", {0, 0, true});
         static_cast<void>(
             std::snprintf(log, sizeof log, "%g %g %g %g %g %g", a, b, c, d, e, f));
         return std::string(log);
       }, "0 1000 -2.5 7 1500 -0.04"},
      // A decimal of 300 digits after the point, exactly above its lower
      // bound, read as it comes.
      {"0." + std::string(299, '0') + "1", [](TokenStream& s) {
         // 299 zeros and a 1 after the point make 10^-300, which is the upper bound written
         // another way, so the digits have to be compared exactly with the bound's exponent form.
         // The result is checked by a narrow range, and the bool is logged as 1.
         const double v = readDecimal(s, "0", "1e-300", "tiny", {0, 400});
         return std::to_string(v > 0 && v < 1.1e-300);
       }, "1"},
      // Tokens and lines of a char set, their text when asked for.
      {"abc xyz\nHello, world\n\n", [](TokenStream& s) {
         Text token;
         // Reading the log from the left: 3 and abc for the first token, 3 for the second, 12 and
         // its text for the line, 0 for the empty line. The token's newline is taken by
         // readNewline, but readLine takes the newline that ends its line, which is why no call
         // stands between the lines or before readEnd.
         std::string log = std::to_string(readToken(s, "a-z", 1, 3, "t", &token));
         log += shown(token);
         readSpace(s);
         log += std::to_string(readToken(s, "a-z", 0, 5, "u"));
         readNewline(s);
         Text line;
         log += std::to_string(readLine(s, "a-zA-Z ,", 1, 20, "line", &line));
         log += shown(line);
         log += std::to_string(readLine(s, "a-z", 0, 0, "empty"));
         readEnd(s);
         return log;
       }, "3abc312Hello, world0"},
      // A token ends at a carriage return, for the newline reader to name.
      {"ab\r\n", [](TokenStream& s) { return std::to_string(readToken(s, "a-z", 1, 5)); }, "2"},
      // An empty token at the end, where the length may be 0.
      {"", [](TokenStream& s) {
         // With a minimum of 0 the reader may return without taking a byte, and the end is still
         // there for readEnd to confirm.
         const std::uint64_t length = readToken(s, "a-z", 0, 5, "t");
         readEnd(s);
         return std::to_string(length);
       }, "0"},
      // Byte 26 is data in a validated input.
      {std::string("a\x1a" "b\n", 4), [](TokenStream& s) {
         // The set must list 26 explicitly, since a-b covers two letters. In the content the
         // literal is split after \x1a because a hex escape would otherwise swallow the b that
         // follows, b being a hex digit too.
         const std::uint64_t length = readLine(s, CharSet("a-b") .insert(26), 3, 3, "l");
         readEnd(s);
         return std::to_string(length);
       }, "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(printed(c.content));
    auto stream = validated(dir.write("f", c.content));
    EXPECT_EQ(c.reads(*stream), c.values);
  }
}

// Values at every place of a buffer: each one crosses the end of the first
// read and of every later block somewhere, and the one-pass reading must
// agree with the streamed one.
TEST(StrictReading, ValuesAcrossBlocksReadAlike) {
  // The numbers come from a formula that the reading loop repeats, so no list of them has to be
  // kept. They stay within the bounds used below: i = 0 gives -1000000, i = 1 gives -992081, and
  // at i = 253 the remainder wraps to 3506, giving -996494. The varying widths shift the values
  // against the ends of the blocks.
  TempDir dir;
  std::string content;
  for (int i = 0; content.size() < 3 * TokenStream::bufferSize; ++i)
    content += std::to_string((i * 7919) % 2000001 - 1000000) + (i % 10 == 9 ? "\n" : " ");
  auto stream = validated(dir.write("f", content));
  std::int64_t sum = 0;
  std::int64_t expected = 0;
  // A separator follows the last value as well, so atEnd becomes true right after a readSpace or
  // readNewline. The test on i % 10 must mirror the one that wrote the content, or the strict
  // blank readers would end the run.
  for (int i = 0; !stream->atEnd(); ++i) {
    sum += readInteger(*stream, -1000000, 1000000, "v");
    expected += (i * 7919) % 2000001 - 1000000;
    if (i % 10 == 9)
      readNewline(*stream);
    else
      readSpace(*stream);
  }
  EXPECT_EQ(sum, expected);
}

// The one-step readings keep every value exact: integers of up to sixteen
// digits, decimals at and near their bounds once the bounds are held (after
// a first read with them), with a point and without, and lines of every
// length from empty to past the step's 31 bytes, at every place of the
// buffer. Each reads as the streamed reading would.
TEST(StrictReading, OneStepValuesReadExactly) {
  TempDir dir;
  // The blanks after the last value leave the stream more than a step's worth of bytes ahead of
  // it. Without them the last values of a file would be read close to its end and might not take
  // the one-step path this test is about.
  const std::string padding(64, ' ');
  {
    // The values sit around the sixteen-digit limit: 1234567890123456 and 9999999999999999 have 16
    // digits, the long negative ones have 15 and a sign, which is 16 bytes again, and
    // 10000000000000000 has 17 and so lies just past the limit.
    const std::vector<std::string> values = {"1234567890123456", "-123456789012345",
                                             "9999999999999999", "-999999999999999", "0",
                                             "-1", "10000000000000000"};
    std::string content;
    for (const std::string& v : values) content += v + " ";
    auto stream = validated(dir.write("i", content + padding));
    for (const std::string& v : values) {
      EXPECT_EQ(readInteger(*stream, INT64_MIN, INT64_MAX, "i"), std::stoll(v)) << v;
      readSpace(*stream);
    }
  }
  // All values of a case go through one stream with the same bounds, since the one-step path needs
  // a first read that makes the bounds held. The intervals are chosen to be awkward: between
  // 0.0015 and 0.0025 the one number of three decimals is 0.002, between -1e-30 and 1e-30 just
  // zero can be written, and 1e30 lies beyond 64 bits.
  const struct {
    std::string min;
    std::string max;
    PointDigits digits;
    std::vector<std::string> values;
  } cases[] = {
      {"0", "1000", 6, {"0.000000", "1000.000000", "999.999999", "0.000001", "298.192681"}},
      {"0.0015", "0.0025", 3, {"0.002", "0.002"}},
      {"-2.5", "7", {0, 2}, {"-2.5", "-2.50", "7", "7.00", "-1", "3.14", "0", "0.0"}},
      {"-1e-30", "1e-30", {0, 3}, {"0", "0.000", "0.0"}},
      {"-123456789012.5", "1e12", {0, 15}, {"-123456789012.5", "999999999999.999", "0.1"}},
      {"-9223372036854775808", "1e30", {0, 1}, {"123456789012345", "-1", "0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.min + " " + c.max);
    std::string content;
    for (const std::string& v : c.values) content += v + " ";
    auto stream = validated(dir.write("d", content + padding));
    for (const std::string& v : c.values) {
      // The comparison is exact, with no tolerance: a result that differs from strtod's in its
      // last bit fails.
      EXPECT_EQ(readDecimal(*stream, c.min, c.max, "d", c.digits), std::strtod(v.c_str(), nullptr))
          << v;
      readSpace(*stream);
    }
  }
  // Lengths run from 0 to 40 and start over, so 31 and 32, on either side of the step, come up in
  // each cycle. A full cycle is 820 letters and 41 line feeds, 861 bytes, an odd number, so the
  // same length falls at a different place of the buffer from cycle to cycle.
  std::string lines;
  for (int i = 0; lines.size() < 2 * TokenStream::bufferSize; ++i)
    lines += std::string(static_cast<std::size_t>(i % 41), static_cast<char>('a' + i % 26)) + "\n";
  auto stream = validated(dir.write("l", lines));
  // ASSERT ends the test at the first wrong length. After one, the stream and i would no longer
  // speak of the same line and all later messages would mislead.
  for (int i = 0; !stream->atEnd(); ++i)
    ASSERT_EQ(readLine(*stream, "a-z", 0, 40, "l"), static_cast<std::uint64_t>(i % 41)) << i;
}

// The edges of the one-step reads: decimals with a fixed count of digits
// after the point up to 16 bytes and past them, lines of up to 32 bytes and
// past them, and sets of several ranges or with the line feed among their
// members, read as the streamed step reads them.
TEST(StrictReading, OneStepEdgesReadAlike) {
  TempDir dir;
  const std::string padding(64, ' ');
  // The widths straddle 16 bytes: 123456789.123456 and -12345678.123456 are exactly 16, one more
  // digit makes 17, and with a sign 18. The last value is 16 bytes as well, but with seven digits
  // after the point.
  const std::vector<std::string> decimals = {
      "123456789.123456", "-12345678.123456", "1234567890.123456", "-1234567890.123456",
      "0.000000",         "-0.000001",        "9.999999",          "99999999.9999999"};
  for (const std::uint32_t count : {6u, 7u}) {
    std::string content;
    // The size less the position of the point less one is the number of digits after it: for
    // 99999999.9999999 that is 16 - 8 - 1 = 7. A reader with a fixed count refuses any other, so
    // the values are split into one file per count, and the loop that reads them must filter by
    // the same expression.
    for (const std::string& v : decimals)
      if (v.size() - v.find('.') - 1 == count) content += v + " ";
    auto stream = validated(dir.write("d", content + padding));
    for (const std::string& v : decimals) {
      if (v.size() - v.find('.') - 1 != count) continue;
      EXPECT_EQ(readDecimal(*stream, "-1e10", "1e10", "d", count),
                std::strtod(v.c_str(), nullptr))
          << v;
      readSpace(*stream);
    }
  }
  std::string lines;
  std::vector<std::uint64_t> lengths;
  for (std::size_t i = 0; i < 80; ++i) {
    // Lengths go from 28 to 35, around the 32 bytes of the step. The five characters used are each
    // the first or last member of their range, where a range test that is off by one would show.
    // As 8 and 5 have no common factor, 40 lines already pair every length with every starting
    // character.
    const std::size_t length = 28 + i % 8;
    std::string line;
    for (std::size_t j = 0; j < length; ++j)
      line += "aZ09z"[(i + j) % 5];
    lines += line + "\n";
    lengths.push_back(length);
  }
  {
    auto stream = validated(dir.write("l", lines + padding));
    for (const std::uint64_t length : lengths)
      ASSERT_EQ(readLine(*stream, "a-zA-Z0-9", 28, 35, "l"), length);
  }
  {
    auto stream = validated(dir.write("f", "abc\nde\n" + padding));
    // A line feed ends the line even when the set contains it. Were it taken as a member, the
    // first call would run on into the second line and return 5 instead of 3.
    EXPECT_EQ(readLine(*stream, "a-z\n", 0, 5, "l"), 3u);
    EXPECT_EQ(readLine(*stream, "a-z\n", 0, 5, "l"), 2u);
  }
}

// With recording on, every named read is counted under its name without
// its indices, and the table says what was read and which bounds were met.
TEST(StrictReading, BoundsTableNamesWhatWasRead) {
  // The expected tables follow from this content: a holds -999999, 1000000000 and 5, so it meets
  // its upper bound and misses the lower one, and the words have lengths 3 and 2, which meet
  // neither end of [1, 20].
  TempDir dir;
  const std::string content =
      "3 200000\n-999999 1000000000 5\n0.500000 1000.000000\nabc\nxy\n7";
  const auto readAll = [&](const std::string& tableName) {
    auto stream = validated(dir.write("f", content));
    // Recording takes no stream or table as an argument: the state is shared by the whole process.
    // It has to be on before the first read, or n would have no row.
    startRecordingBounds();
    const std::int64_t n = readInteger(*stream, 1, 3, "n");
    readSpace(*stream);
    readInteger(*stream, 1, 200000, "m");
    readNewline(*stream);
    // The value just read, 3, sets the number of elements. The three names differ in their index
    // but end up in a single row, a[], with the smallest and largest of them.
    for (std::int64_t i = 0; i < n; ++i) {
      if (i > 0) readSpace(*stream);
      readInteger(*stream, -1000000000, 1000000000, ValueName("a", i));
    }
    readNewline(*stream);
    readDecimal(*stream, "0", "1000", "x", 6);
    readSpace(*stream);
    readDecimal(*stream, "0", "1000", "x", 6);
    readNewline(*stream);
    // The {} marks where the number goes in the name. In the table both lines share the row word,
    // without the placeholder, and what is recorded for a line is its length.
    readLine(*stream, "a-z", 1, 20, ValueName("word {}", 1));
    readLine(*stream, "a-z", 1, 20, ValueName("word {}", 2));
    readInteger(*stream, 0, 9);  // no name: not recorded
    platform::WrittenFile file;
    file.create(dir.file(tableName).c_str(), platform::Links::Follow);
    writeBoundsTable(file);
    file.close();
    // Without this the second call of readAll would add its reads to the first one's rows. failed
    // is asked after close, so a fault found while closing counts too, and the text returned then
    // makes the comparison fail with a readable reason.
    clearBoundsTable();
    return file.failed() ? std::string("not written") : testing::readFile(dir.file(tableName));
  };
  reportLanguage = Language::English;
  const std::string english = readAll("english");
  // Besides choosing the language of the second table, this leaves the global at Russian, which
  // the expectations below for validated and input streams count on without setting it.
  reportLanguage = Language::Russian;
  EXPECT_EQ(english,
            "n: 3 .. 3 of [1, 3], lower bound not reached\n"
            "m: 200000 .. 200000 of [1, 200000], lower bound not reached\n"
            "a[]: -999999 .. 1000000000 of [-10^9, 10^9], lower bound not reached\n"
            "x: 0.500000 .. 1000.000000 of [0, 1000], lower bound not reached\n"
            "word: length 2 .. 3 of [1, 20], neither bound reached\n");
  EXPECT_EQ(readAll("russian"),
            "n: 3 .. 3 из [1, 3], нижняя граница не достигнута\n"
            "m: 200000 .. 200000 из [1, 200000], нижняя граница не достигнута\n"
            "a[]: -999999 .. 1000000000 из [-10^9, 10^9], нижняя граница не достигнута\n"
            "x: 0.500000 .. 1000.000000 из [0, 1000], нижняя граница не достигнута\n"
            "word: длина 2 .. 3 из [1, 20], ни одна граница не достигнута\n");
}

// Faults: each case is run for a validated input in Russian (a wrong
// answer), for the contestant's output in English (a presentation error)
// and for the jury's input in Russian (a checker failure naming the file).
struct FaultCase {
  // The two texts hold just the place and the fault. The verdict in front, the file name for the
  // jury's input and the line end are added by expectFaults, so a case must not contain them. The
  // russian text serves two of the three runs.
  std::string content;
  Reads reads;
  std::string russian;
  std::string english;
};

// Each EXPECT_EXIT runs its statement in a child process and checks the exit code and the error
// output: 1 for a validated input, 2 for the contestant's output, 5 for the jury's input. The
// anchors demand that the report be the entire output. Messages contain brackets, points and plus
// signs, which a regular expression would interpret, so they go through literally first.
void expectFaults(const std::vector<FaultCase>& cases) {
  TempDir dir;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(printed(c.content));
    const std::string name = dir.write("f", c.content);
    EXPECT_EXIT(c.reads(*validated(name)), ::testing::ExitedWithCode(1),
                "^" + literally("WA Неверный ответ " + c.russian + " \r\n") + "$");
    EXPECT_EXIT(
        {
          reportLanguage = Language::English;
          c.reads(*openStream(name, StreamRole::Output, StreamData::EveryByte));
        },
        ::testing::ExitedWithCode(2),
        "^" + literally("PE Presentation error " + c.english + " \r\n") + "$");
    EXPECT_EXIT(c.reads(*openStream(name, StreamRole::Input, StreamData::EveryByte)),
                ::testing::ExitedWithCode(5),
                "^" + literally("ОШИБКА " + c.russian + " (" + name + ") \r\n") + "$");
  }
}

// The reader shared by most integer cases. Its return value is never looked at, since a fault ends
// the process inside readInteger; it is there to fit the type Reads.
std::string integer(TokenStream& s) {
  readInteger(s, 1, 100000, "a[3]");
  return {};
}

TEST(StrictReadingDeathTest, BlanksAndTheEnd) {
  const Reads space = [](TokenStream& s) {
    readInteger(s, 0, 9, "d");
    readSpace(s);
    return std::string();
  };
  const Reads newline = [](TokenStream& s) {
    readInteger(s, 0, 9, "d");
    readNewline(s);
    return std::string();
  };
  // A valid digit comes first so that the fault lies past the start of the file. readNewline takes
  // exactly one line feed, which leaves a second one in the file for readEnd to name as extra
  // data. Of longer extra data just the first word is quoted, junk and not junk more.
  const Reads end = [](TokenStream& s) {
    readInteger(s, 0, 9, "d");
    readNewline(s);
    readEnd(s);
    return std::string();
  };
  expectFaults({
      {"5", space, "строка 1, столбец 2 (байт 1): ожидался пробел, получено: конец файла",
       "line 1, column 2 (byte 1): expected a space, got the end of the file"},
      {"5\n", space, "строка 1, столбец 2 (байт 1): ожидался пробел, получено: перевод строки",
       "line 1, column 2 (byte 1): expected a space, got a newline"},
      {"x y", [](TokenStream& s) {
         readSpace(s);
         return std::string();
       }, "строка 1, столбец 1 (байт 0): ожидался пробел, получено: \"x\"",
       "line 1, column 1 (byte 0): expected a space, got \"x\""},
      {"5  6", [](TokenStream& s) {
         // readSpace takes a single space, so the second one is met by the reader of e. The report
         // therefore names e and column 3 and not the blank before it.
         readInteger(s, 0, 9, "d");
         readSpace(s);
         readInteger(s, 0, 9, "e");
         return std::string();
       }, "строка 1, столбец 3 (байт 2): e: ожидалось целое число в [0, 9], получено: пробел",
       "line 1, column 3 (byte 2): e: expected an integer in [0, 9], got a space"},
      {"5\r\n", newline,
       "строка 1, столбец 2 (байт 1): ожидался перевод строки, получено: конец строки CR",
       "line 1, column 2 (byte 1): expected a newline, got a CR line end"},
      {"5 ", newline, "строка 1, столбец 2 (байт 1): ожидался перевод строки, получено: пробел",
       "line 1, column 2 (byte 1): expected a newline, got a space"},
      {"5", newline,
       "строка 1, столбец 2 (байт 1): ожидался перевод строки, получено: конец файла",
       "line 1, column 2 (byte 1): expected a newline, got the end of the file"},
      {"5\njunk more", end,
       "строка 2, столбец 1 (байт 2): лишние данные после конца: \"junk\"",
       "line 2, column 1 (byte 2): extra data after the end: \"junk\""},
      {"5\n\n", end, "строка 2, столбец 1 (байт 2): лишние данные после конца: перевод строки",
       "line 2, column 1 (byte 2): extra data after the end: a newline"},
  });
}

// A byte 26 far into a validated file, with more after it, is data like any
// other: the inline steps, which run from the buffer only where no 26 lies
// ahead, stop short of it, and the reader that meets it names it rather than
// taking it for the end of the file.
TEST(StrictReadingDeathTest, ByteTwentySixFarIntoTheFile) {
  // A line is nine digits, eight spaces and a line feed, 18 bytes, so 20 of them end at byte 360.
  // That gives the places expected below: the byte 26 stands at byte 360 in the first case, and
  // after the four bytes of "1 2 " at byte 364, column 5, in the second.
  std::string lines;
  for (int i = 0; i < 20; ++i) lines += "1 2 3 4 5 6 7 8 9\n";
  const Reads rows = [](TokenStream& s) {
    // The loop depends on atEnd being false at the byte 26. If it were taken for the end, the loop
    // would stop there, and the integer reader would never get to name it.
    while (!s.atEnd()) {
      for (int i = 0; i < 9; ++i) {
        if (i > 0) readSpace(s);
        readInteger(s, 1, 9, "v");
      }
      readNewline(s);
    }
    readEnd(s);
    return std::string();
  };
  const std::string arrow = glyph(26);
  expectFaults({
      {lines + "\x1a" + lines, rows,
       "строка 21, столбец 1 (байт 360): v: ожидалось целое число в [1, 9], получено: \"" +
           arrow + "1\" (байт 0x1A)",
       "line 21, column 1 (byte 360): v: expected an integer in [1, 9], got \"" + arrow +
           "1\" (a byte 0x1A)"},
      {lines + "1 2 \x1a" "3 4 5 6 7 8 9\n" + lines, rows,
       "строка 21, столбец 5 (байт 364): v: ожидалось целое число в [1, 9], получено: \"" +
           arrow + "3\" (байт 0x1A)",
       "line 21, column 5 (byte 364): v: expected an integer in [1, 9], got \"" + arrow +
           "3\" (a byte 0x1A)"},
  });
}

TEST(StrictReadingDeathTest, IntegerFaults) {
  const std::string bigBound = "1" + std::string(18, '0');  // 10^18
  // The same bounds are given here as text and in big64 as 64-bit numbers. Both reports must read
  // [-10^18, 10^18], so the wording does not depend on which overload a caller picked.
  const Reads big = [bigBound](TokenStream& s) {
    readInteger(s, "-" + bigBound, bigBound, "x");
    return std::string();
  };
  const Reads big64 = [](TokenStream& s) {
    readInteger(s, -1000000000000000000, 1000000000000000000, "x");
    return std::string();
  };
  // The place is the start of the value even where the fault lies inside it: for 12a the report
  // says column 1 and names the byte in the parentheses. All contents below can therefore share
  // one prefix.
  const std::string prefix =
      "строка 1, столбец 1 (байт 0): a[3]: ожидалось целое число в [1, 100000], получено: ";
  const std::string english =
      "line 1, column 1 (byte 0): a[3]: expected an integer in [1, 100000], got ";
  // An out-of-range value is quoted with no reason after it, while a malformed one gets a reason.
  // In "1\0002" the octal escape ends after three digits, leaving the 2 as a character, and the
  // explicit length 3 carries the string past its NUL. "-" and "- 5" differ in what follows the
  // sign: the end of the file or some other byte. The 10,000 sevens are quoted as 36, three points
  // and 36.
  std::vector<FaultCase> cases = {
      {"100001", integer, prefix + "\"100001\"", english + "\"100001\""},
      {"0", integer, prefix + "\"0\"", english + "\"0\""},
      {"-5", integer, prefix + "\"-5\"", english + "\"-5\""},
      {"012", integer, prefix + "\"012\" (ведущий ноль)", english + "\"012\" (a leading zero)"},
      {"+5", integer, prefix + "\"+5\" (знак плюс)", english + "\"+5\" (a plus sign)"},
      {"-0", integer, prefix + "\"-0\" (отрицательный ноль)",
       english + "\"-0\" (a negative zero)"},
      {"-", integer, prefix + "\"-\" (файл кончается посреди числа)",
       english + "\"-\" (the file ends in the middle of the number)"},
      {"- 5", integer, prefix + "\"-\" (нет цифры)", english + "\"-\" (no digit)"},
      {"", integer, prefix + "конец файла", english + "the end of the file"},
      {"\n", integer, prefix + "перевод строки", english + "a newline"},
      {"12a", integer, prefix + "\"12a\" (байт \"a\")", english + "\"12a\" (a byte \"a\")"},
      {"1.5", integer, prefix + "\"1.5\" (точка)", english + "\"1.5\" (a point)"},
      {"1e5", integer, prefix + "\"1e5\" (показатель степени)",
       english + "\"1e5\" (an exponent)"},
      {std::string("1\0002", 3), integer, prefix + "\"1" + glyph(0) + "2\" (байт 0x00)",
       english + "\"1" + glyph(0) + "2\" (a byte 0x00)"},
      {"5\x80", integer, prefix + "\"5А\" (байт 0x80)", english + "\"5А\" (a byte 0x80)"},
      {"\xEF\xBB\xBF" "5", integer, prefix + "\"?5\" (метка порядка байтов UTF-8)",
       english + "\"?5\" (a UTF-8 byte order mark)"},
      {"\xFF", integer, prefix + "\"\u00A0\" (байт 0xFF)", english + "\"\u00A0\" (a byte 0xFF)"},
      // 10^18 + 1 against 10^18, as text and as 64-bit bounds, which show as
      // powers of ten.
      {"1000000000000000001", big,
       "строка 1, столбец 1 (байт 0): x: ожидалось целое число в [-10^18, 10^18], получено: "
       "\"1000000000000000001\"",
       "line 1, column 1 (byte 0): x: expected an integer in [-10^18, 10^18], got "
       "\"1000000000000000001\""},
      {"-1000000000000000001", big64,
       "строка 1, столбец 1 (байт 0): x: ожидалось целое число в [-10^18, 10^18], получено: "
       "\"-1000000000000000001\"",
       "line 1, column 1 (byte 0): x: expected an integer in [-10^18, 10^18], got "
       "\"-1000000000000000001\""},
      // A value of 10,000 digits, shortened in the middle.
      {std::string(10000, '7'), big,
       "строка 1, столбец 1 (байт 0): x: ожидалось целое число в [-10^18, 10^18], получено: \"" +
           std::string(36, '7') + "..." + std::string(36, '7') + "\"",
       "line 1, column 1 (byte 0): x: expected an integer in [-10^18, 10^18], got \"" +
           std::string(36, '7') + "..." + std::string(36, '7') + "\""},
  };
  expectFaults(cases);
}

TEST(StrictReadingDeathTest, DecimalFaults) {
  const Reads six = [](TokenStream& s) {
    readDecimal(s, "0", "1000", "p", 6);
    return std::string();
  };
  // Up to three digits after the point and an exponent are allowed here, and the bounds themselves
  // are written with exponents. The report repeats them as the caller wrote them, 1e5 and not
  // 100000.
  const Reads scientific = [](TokenStream& s) {
    readDecimal(s, "-1e5", "1e5", "q", {0, 3, true});
    return std::string();
  };
  const std::string prefix = "строка 1, столбец 1 (байт 0): p: ожидалось десятичное число в "
                             "[0, 1000], знаков после точки: 6, получено: ";
  const std::string english =
      "line 1, column 1 (byte 0): p: expected a decimal in [0, 1000] with 6 digits after the "
      "point, got ";
  const std::string qPrefix = "строка 1, столбец 1 (байт 0): q: ожидалось десятичное число в "
                              "[-1e5, 1e5], знаков после точки: от 0 до 3, показатель степени "
                              "допустим, получено: ";
  const std::string qEnglish =
      "line 1, column 1 (byte 0): q: expected a decimal in [-1e5, 1e5] with 0 to 3 digits "
      "after the point, an exponent allowed, got ";
  // 1000.000001 passes its bound by one unit in the last digit, which a rough comparison would
  // miss. "5. " and "5." differ in what follows the point: with a space a digit is missing, at the
  // end the file stops inside the number. A minus sign before zero is refused in every form, -0e5
  // included.
  expectFaults({
      {"1000.000001", six, prefix + "\"1000.000001\"", english + "\"1000.000001\""},
      {"1.5", six, prefix + "\"1.5\" (знаков после точки: 1)",
       english + "\"1.5\" (with 1 digit after the point)"},
      {"1.1234567", six, prefix + "\"1.1234567\" (знаков после точки: 7)",
       english + "\"1.1234567\" (with 7 digits after the point)"},
      {"01.000000", six, prefix + "\"01.000000\" (ведущий ноль)",
       english + "\"01.000000\" (a leading zero)"},
      {"+1.000000", six, prefix + "\"+1.000000\" (знак плюс)",
       english + "\"+1.000000\" (a plus sign)"},
      {"-0.000000", six, prefix + "\"-0.000000\" (отрицательный ноль)",
       english + "\"-0.000000\" (a negative zero)"},
      {".500000", six, prefix + "\".500000\" (нет цифры перед точкой)",
       english + "\".500000\" (no digit before the point)"},
      {"5. ", six, prefix + "\"5.\" (нет цифры после точки)",
       english + "\"5.\" (no digit after the point)"},
      {"5.", six, prefix + "\"5.\" (файл кончается посреди числа)",
       english + "\"5.\" (the file ends in the middle of the number)"},
      // 1e5 in the fixed form: an exponent where none is allowed.
      {"1e5", six, prefix + "\"1e5\" (показатель степени)",
       english + "\"1e5\" (an exponent)"},
      {"1.000000e0", six, prefix + "\"1.000000e0\" (показатель степени)",
       english + "\"1.000000e0\" (an exponent)"},
      {"1.5e6", scientific, qPrefix + "\"1.5e6\"", qEnglish + "\"1.5e6\""},
      {"1.5e", scientific, qPrefix + "\"1.5e\" (файл кончается посреди числа)",
       qEnglish + "\"1.5e\" (the file ends in the middle of the number)"},
      {"1e+x", scientific, qPrefix + "\"1e+x\" (нет цифры в показателе степени)",
       qEnglish + "\"1e+x\" (no digit in the exponent)"},
      {"-0e5", scientific, qPrefix + "\"-0e5\" (отрицательный ноль)",
       qEnglish + "\"-0e5\" (a negative zero)"},
      {"1.0000", scientific, qPrefix + "\"1.0000\" (знаков после точки: 4)",
       qEnglish + "\"1.0000\" (with 4 digits after the point)"},
  });
}

// A value outside its bounds read in one step, after a first read that the
// bounds are held from: the same report as the streamed reading's.
TEST(StrictReadingDeathTest, OneStepDecimalsFaultAtTheirBounds) {
  const auto twice = [](const std::string& min, const std::string& max,
                        PointDigits digits) -> Reads {
    // The copies made by [=] matter: min and max are reference parameters bound to temporaries,
    // which are gone by the time the returned function runs.
    return [=](TokenStream& s) {
      // The first value is within the bounds and is there to have them held; the second read is
      // the one expected to fail, which is why the reports point at byte 9, 6 and 2, past the
      // first value and its space.
      readDecimal(s, min, max, "x", digits);
      readSpace(s);
      readDecimal(s, min, max, "x", digits);
      return std::string();
    };
  };
  const std::string padding(64, ' ');
  // The faulty values miss by little. 0.001 is below 0.0015, a bound with more decimals than the
  // values may have, and -2.51 has one digit more than the bound -2.5, so a comparison that
  // rounded either side to the other's digits would accept it.
  expectFaults({
      {"1.000000 1000.000001" + padding, twice("0", "1000", 6),
       "строка 1, столбец 10 (байт 9): x: ожидалось десятичное число в [0, 1000], знаков "
       "после точки: 6, получено: \"1000.000001\"",
       "line 1, column 10 (byte 9): x: expected a decimal in [0, 1000] with 6 digits after "
       "the point, got \"1000.000001\""},
      {"0.002 0.001" + padding, twice("0.0015", "0.0025", 3),
       "строка 1, столбец 7 (байт 6): x: ожидалось десятичное число в [0.0015, 0.0025], "
       "знаков после точки: 3, получено: \"0.001\"",
       "line 1, column 7 (byte 6): x: expected a decimal in [0.0015, 0.0025] with 3 digits "
       "after the point, got \"0.001\""},
      {"0 -2.51" + padding, twice("-2.5", "7", {0, 2}),
       "строка 1, столбец 3 (байт 2): x: ожидалось десятичное число в [-2.5, 7], знаков "
       "после точки: от 0 до 2, получено: \"-2.51\"",
       "line 1, column 3 (byte 2): x: expected a decimal in [-2.5, 7] with 0 to 2 digits "
       "after the point, got \"-2.51\""},
  });
}

TEST(StrictReadingDeathTest, TokenAndLineFaults) {
  const Reads token = [](TokenStream& s) {
    readToken(s, "a-z", 1, 5, "s");
    return std::string();
  };
  // The set is given with its space last but reported as [ a-z], with the space first: the message
  // lists the members by code and not as the caller wrote them.
  const Reads line = [](TokenStream& s) {
    readLine(s, "a-z ", 1, 10, "l");
    return std::string();
  };
  const std::string tokenRussian =
      "s: ожидалось слово длиной от 1 до 5 байт из [a-z], получено: ";
  const std::string tokenEnglish = "s: expected a token of 1 to 5 bytes of [a-z], got ";
  const std::string lineRussian =
      "l: ожидалась строка длиной от 1 до 10 байт из [ a-z], получено: ";
  const std::string lineEnglish = "l: expected a line of 1 to 10 bytes of [ a-z], got ";
  // Used for faults of the whole value, such as a wrong length, or of its first byte. A byte
  // outside the set, or an end that comes too soon, is reported at its own position instead, as in
  // abC, where the C gives column 3.
  const std::string at0 = "строка 1, столбец 1 (байт 0): ";
  const std::string at0e = "line 1, column 1 (byte 0): ";
  // A carriage return is described by what follows it: before a line feed it is a CR line end, in
  // the middle of a line it is a byte 0x0D. A line cut off by the end of the file is a fault even
  // when its bytes and length are right. "ab\x80" is closed before cd because c and d are hex
  // digits and would join the escape.
  expectFaults({
      {"abcdef", token, at0 + tokenRussian + "\"abcdef\" (длина 6)",
       at0e + tokenEnglish + "\"abcdef\" (length 6)"},
      {" ab", token, at0 + tokenRussian + "пробел", at0e + tokenEnglish + "a space"},
      {"abC d", token, "строка 1, столбец 3 (байт 2): " + tokenRussian + "\"abC\" (байт \"C\")",
       "line 1, column 3 (byte 2): " + tokenEnglish + "\"abC\" (a byte \"C\")"},
      {"ab\tc", token,
       "строка 1, столбец 3 (байт 2): " + tokenRussian + "\"ab" + glyph(9) + "c\" (байт 0x09)",
       "line 1, column 3 (byte 2): " + tokenEnglish + "\"ab" + glyph(9) + "c\" (a byte 0x09)"},
      {"ab c\r\n", line, "строка 1, столбец 5 (байт 4): " + lineRussian + "конец строки CR",
       "line 1, column 5 (byte 4): " + lineEnglish + "a CR line end"},
      {"ab c", line,
       "строка 1, столбец 5 (байт 4): " + lineRussian + "\"ab c\" (конец файла до перевода строки)",
       "line 1, column 5 (byte 4): " + lineEnglish +
           "\"ab c\" (the end of the file before the newline)"},
      {"", line, at0 + lineRussian + "конец файла", at0e + lineEnglish + "the end of the file"},
      {"\n", line, at0 + lineRussian + "перевод строки", at0e + lineEnglish + "a newline"},
      {"abcdefghijk\n", line, at0 + lineRussian + "\"abcdefghijk\" (длина 11)",
       at0e + lineEnglish + "\"abcdefghijk\" (length 11)"},
      {"ab\x80" "cd\n", line,
       "строка 1, столбец 3 (байт 2): " + lineRussian + "\"abАcd\" (байт 0x80)",
       "line 1, column 3 (byte 2): " + lineEnglish + "\"abАcd\" (a byte 0x80)"},
      {"a\rb\n", line,
       "строка 1, столбец 2 (байт 1): " + lineRussian + "\"a" + glyph(13) + "b\" (байт 0x0D)",
       "line 1, column 2 (byte 1): " + lineEnglish + "\"a" + glyph(13) + "b\" (a byte 0x0D)"},
  });
}

// The column counts characters of UTF-8, a byte that is no UTF-8 as one,
// across the ends of the stream's blocks; the line counts the line feeds
// taken.
TEST(StrictReadingDeathTest, PlacesCountCharacters) {
  const Reads wordThenInteger = [](TokenStream& s) {
    // A set holds bytes, not characters, so д is put in as D0 and B4 and € as E2, 82 and AC, with
    // 80 for the stray bytes. The length limit counts bytes too: the long token below is 70,000 of
    // them.
    readToken(s, CharSet("a-z").insert(0xD0).insert(0xB4).insert(0xE2).insert(0x82).insert(0xAC)
                     .insert(0x80),
              0, 1000000, "w");
    readSpace(s);
    readInteger(s, 0, 9, "n");
    return std::string();
  };
  const std::string expectedInteger =
      "ожидалось целое число в [0, 9], получено: \"x\" (байт \"x\")";
  const std::string englishInteger = "expected an integer in [0, 9], got \"x\" (a byte \"x\")";
  const auto at = [](const std::string& place, const std::string& text) { return place + text; };
  std::string dd;
  for (int i = 0; i < 35000; ++i) dd += "д";
  // Bytes are counted from 0 and columns from 1. In "дд x" two letters of two bytes and a space
  // put x at byte 5 but column 4. In the third case € occupies bytes 4094 to 4096, so x stands at
  // byte 4094 + 3 + 100 + 1 = 4198 and column 4197, two less than the byte number would suggest.
  expectFaults({
      {"дд x", wordThenInteger, at("строка 1, столбец 4 (байт 5): n: ", expectedInteger),
       at("line 1, column 4 (byte 5): n: ", englishInteger)},
      {"\x80\x80 x", wordThenInteger, at("строка 1, столбец 4 (байт 3): n: ", expectedInteger),
       at("line 1, column 4 (byte 3): n: ", englishInteger)},
      // A three-byte character that the end of the first read cuts.
      {std::string(4094, 'a') + "€" + std::string(100, 'b') + " x", wordThenInteger,
       at("строка 1, столбец 4197 (байт 4198): n: ", expectedInteger),
       at("line 1, column 4197 (byte 4198): n: ", englishInteger)},
      // 35,000 characters of two bytes, across two blocks.
      {dd + " x", wordThenInteger, at("строка 1, столбец 35002 (байт 70001): n: ", expectedInteger),
       at("line 1, column 35002 (byte 70001): n: ", englishInteger)},
      {"1 2\n3 4\n  x", [](TokenStream& s) {
         // The two lines read here take eight bytes, and two spaces follow, one call each, so x is
         // at byte 10. The column starts again after each line feed, which makes it 3.
         for (int i = 0; i < 2; ++i) {
           readInteger(s, 0, 9, "a");
           readSpace(s);
           readInteger(s, 0, 9, "b");
           readNewline(s);
         }
         readSpace(s);
         readSpace(s);
         readInteger(s, 0, 9, "c");
         return std::string();
       }, "строка 3, столбец 3 (байт 10): c: " + expectedInteger,
       "line 3, column 3 (byte 10): c: " + englishInteger},
  });
}

// A rule's own fault is reported at the last value read, which may lie on an
// earlier line or in a block the stream has left.
TEST(StrictReadingDeathTest, InvalidNamesTheLastValue) {
  expectFaults({
      {"3 2\n", [](TokenStream& s) {
         const std::int64_t a = readInteger(s, 1, 9, "a");
         readSpace(s);
         const std::int64_t b = readInteger(s, 1, 9, "b");
         readNewline(s);
         if (a > b) invalid(s, "a > b");
         return std::string();
       }, "строка 1, столбец 3 (байт 2): a > b", "line 1, column 3 (byte 2): a > b"},
      {"7 " + std::string(100000, 'q') + "\n", [](TokenStream& s) -> std::string {
         // The lambda declares that it returns a string and has no return statement: invalid ends
         // the process, so control does not get past it.
         readInteger(s, 1, 9, "a");
         readSpace(s);
         readToken(s, "q", 1, 100000, "t");
         readNewline(s);
         readEnd(s);
         invalid(s, "не то слово");
       }, "строка 1, столбец 3 (байт 2): не то слово", "line 1, column 3 (byte 2): не то слово"},
      {"x", [](TokenStream& s) -> std::string { invalid(s, "nothing read"); },
       "строка 1, столбец 1 (байт 0): nothing read", "line 1, column 1 (byte 0): nothing read"},
  });
}

// Bounds that are no integers or numbers, or an empty interval, are the
// rule's fault: a checker failure whatever the stream.
TEST(StrictReadingDeathTest, FaultyBoundsFailTheRun) {
  // A validated stream gives exit code 1 for bad data, so code 5 here shows that the bounds are
  // blamed and not the file. For the same reason the messages carry a value's name but no line or
  // column. Text bounds obey the rules for data: "01" is refused for its leading zero.
  TempDir dir;
  const std::string name = dir.write("f", "5");
  const struct {
    Reads reads;
    std::string message;
  } cases[] = {
      {[](TokenStream& s) { return std::to_string(readInteger(s, 5, 4, "n")); },
       "Пустые границы [5, 4] значения n"},
      {[](TokenStream& s) { return std::to_string(readInteger(s, "1", "-1", "n").value); },
       "Пустые границы [1, -1] значения n"},
      {[](TokenStream& s) { return std::to_string(readInteger(s, "01", "5", "n").value); },
       "Граница \"01\" значения n не является целым числом"},
      {[](TokenStream& s) { return std::to_string(readDecimal(s, "x", "5", "n", 0)); },
       "Граница \"x\" значения n не является числом"},
      {[](TokenStream& s) { return std::to_string(readDecimal(s, "5.5", "5.4", "n", 0)); },
       "Пустые границы [5.5, 5.4] значения n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(c.reads(*validated(name)), ::testing::ExitedWithCode(5),
                "^" + literally("ОШИБКА " + c.message + " \r\n") + "$");
  }
}

// A line of 64 MiB is judged as it comes: its length against a bound of
// 2^26 - 1, reported at its start, quoting its ends.
TEST(StrictReadingDeathTest, LongLineIsStreamed) {
  TempDir dir;
  const std::string name = dir.file("long");
  {
    // Binary mode keeps the line feeds as single bytes on every platform, which the expected byte
    // 3 relies on.
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string block(1 << 20, 'z');
    bool written = std::fputs("ab\n", file) >= 0;
    for (int i = 0; i < 64; ++i)
      written = written && std::fwrite(block.data(), 1, block.size(), file) == block.size();
    // fputs stands before the && so that it runs whatever came before, and likewise fclose below:
    // the file is closed even after a failed write, and a fault that shows up just when the buffer
    // is flushed still fails the test.
    written = std::fputs("\n", file) >= 0 && written;
    ASSERT_TRUE(std::fclose(file) == 0 && written);
  }
  // 64 blocks of 2^20 bytes make a line of 2^26 = 67108864, one more than the bound allows. The
  // report needs the full length as well as the last 36 bytes, so the reader has to go on to the
  // line's end after the bound is passed. The first line, ab and its newline, moves the start of
  // the second to byte 3.
  EXPECT_EXIT(
      {
        auto stream = validated(name);
        readLine(*stream, "a-z", 1, 2, "first");
        readLine(*stream, "a-z", 1, (std::uint64_t{1} << 26) - 1, "second");
      },
      ::testing::ExitedWithCode(1),
      "^" + literally("WA Неверный ответ строка 2, столбец 1 (байт 3): second: ожидалась строка "
                      "длиной от 1 до 67108863 байт из [a-z], получено: \"" +
                      std::string(36, 'z') + "..." + std::string(36, 'z') +
                      "\" (длина 67108864) \r\n") +
          "$");
}

}  // namespace
}  // namespace intcheck
