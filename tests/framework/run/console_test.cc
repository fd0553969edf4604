// SPDX-License-Identifier: MIT
// The console as a judge or a person sees it: the report's colours and tone
// on a terminal, plain text elsewhere, and every code page 866 byte of a
// comment turned into its glyph so that no comment can drive the terminal.

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace intcheck {
namespace {

using testing::builtProgram;
using testing::ErrorSink;
using testing::expectReport;
using testing::RunResult;
using testing::RunSetup;
using testing::TempDir;

using namespace testing::checkerText;
using namespace testing::colour;

// Runs verdict_probe with `script` as its input file, `output` as the
// contestant's output and an empty answer.
RunResult runProbe(const std::string& script, const std::string& output = "",
                   ErrorSink sink = ErrorSink::Terminal,
                   const std::vector<std::string>& environment = {}) {
  TempDir dir;
  RunSetup setup;
  setup.arguments = {dir.write("in", script), dir.write("out", output),
                    dir.write("ans", "")};
  setup.errorSink = sink;
  setup.environment = environment;
  return testing::runProgram(builtProgram("verdict_probe"), setup);
}

// Every kind of verdict, byte for byte on a raw terminal: the verdict text in
// its colour, the tone (BEL) right after "ОШИБКА", and the comment line in the
// default foreground, which is the last colour set, so the terminal is left as
// it was found.
TEST(Console, VerdictColoursOnTerminal) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  const struct {
    std::string script;
    std::string output;
    int status;
    std::string console;
  } cases[] = {
      {"F0 fine", " \r\n", 0, green + "ok" + normal + " fine \r\n"},
      {"F0 ", "", 0, green + "ok" + normal + "  \r\n"},
      {"F0 fine", "42", 2,
       cyan + pe + normal + " " + extraData + " \r\n"},
      {"F1 wrong", "", 1, red + wa + normal + " wrong \r\n"},
      {"F2 format", "", 2, red + pe + normal + " format \r\n"},
      {"F6 half", "", 6, yellow + "PC" + partial + normal + " half \r\n"},
      {"F7 part", "", 7, yellow + "PC1" + partial + normal + " part \r\n"},
      {"F127 most", "", 127, yellow + "PC121" + partial + normal + " most \r\n"},
      {"F-1 less", "", 255, yellow + "PC-7" + partial + normal + " less \r\n"},
      {"F-128 least", "", 128, yellow + "PC-134" + partial + normal + " least \r\n"},
      {"F5 broken", "", 5, red + failure + "\a" + normal + " broken \r\n"},
      {"F3 dropped", "", 5, red + failure + "\a" + normal + " " + badCode + " \r\n"},
      {"F4 dropped", "", 5, red + failure + "\a" + normal + " " + badCode + " \r\n"},
      {"R", "", 5, red + failure + "\a" + normal + " " + silentRule + " \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    expectReport(runProbe(c.script, c.output), c.status, c.console);
  }
}

// With a result file named the terminal gets nothing, not even a colour; a
// failure still reports there in colour with the tone, also when it is the
// result file itself that cannot be written.
TEST(Console, ResultFileOnTerminal) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  TempDir dir;
  const std::string unwritable = dir.file("missing/result");
  const struct {
    std::string script;
    std::string result;
    int status;
    std::string console;
  } cases[] = {
      {"F1 wrong", dir.file("result"), 0, ""},
      {"F0 fine", dir.file("result"), 0, ""},
      {"F5 broken", dir.file("result"), 5,
       red + failure + "\a" + normal + " broken \r\n"},
      {"F1 wrong", unwritable, 5,
       red + failure + "\a" + normal + " " + cannotCreate + unwritable + " \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script + " " + c.result);
    RunSetup setup;
    setup.arguments = {dir.write("in", c.script), dir.write("out", ""),
                      dir.write("ans", ""), c.result};
    setup.errorSink = ErrorSink::Terminal;
    expectReport(testing::runProgram(builtProgram("verdict_probe"), setup),
                 c.status, c.console);
  }
}

// The usage report of start-up on a terminal: its comment holds a line end
// of its own, which reaches the terminal as CR LF.
TEST(Console, UsageOnTerminal) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  RunSetup setup;
  setup.setProgramName = true;
  setup.programName = "intcheck";
  setup.errorSink = ErrorSink::Terminal;
  expectReport(testing::runProgram(builtProgram("intcheck"), setup), 5,
               red + failure + "\a" + normal + " " + usage("intcheck") + " \r\n");
}

// Colours need a terminal whose user has not opted out: NO_COLOR set to
// anything but the empty string, or TERM=dumb, gives plain text. The tone is
// no colour, so a failure keeps its BEL either way.
TEST(Console, ColourSwitches) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  const struct {
    std::vector<std::string> environment;
    bool colours;
  } cases[] = {
      {{}, true},
      {{"NO_COLOR="}, true},
      {{"TERM=xterm-256color"}, true},
      {{"TERM=linux"}, true},
      {{"NO_COLOR=1"}, false},
      {{"NO_COLOR=0"}, false},
      {{"TERM=dumb"}, false},
      {{"NO_COLOR=", "TERM=dumb"}, false},
      {{"NO_COLOR=1", "TERM=xterm"}, false},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& entry : c.environment) trace += entry + " ";
    SCOPED_TRACE(trace);
    const std::string on = c.colours ? red : "";
    const std::string off = c.colours ? normal : "";
    expectReport(runProbe("F1 wrong", "", ErrorSink::Terminal, c.environment),
                 1, on + wa + off + " wrong \r\n");
    expectReport(runProbe("F5 broken", "", ErrorSink::Terminal, c.environment),
                 5, on + failure + "\a" + off + " broken \r\n");
  }
}

// A pipe is no terminal: no SGR sequence and no BEL tone, whatever TERM says.
TEST(Console, PipeGetsPlainText) {
  const std::vector<std::string> environments[] = {
      {}, {"TERM=xterm-256color"}, {"NO_COLOR="}};
  for (const auto& environment : environments) {
    SCOPED_TRACE(environment.empty() ? "" : environment[0]);
    expectReport(runProbe("F0 fine", "", ErrorSink::Pipe, environment), 0,
                 "ok fine \r\n");
    expectReport(runProbe("F0 fine", "x", ErrorSink::Pipe, environment), 2,
                 consoleReport(pe, extraData));
    expectReport(runProbe("F-1 less", "", ErrorSink::Pipe, environment), 255,
                 "PC-7" + partial + " less \r\n");
    expectReport(runProbe("F5 broken", "", ErrorSink::Pipe, environment), 5,
                 failure + " broken \r\n");
    expectReport(runProbe("F4 x", "", ErrorSink::Pipe, environment), 5,
                 consoleReport(failure, badCode));
  }
}

// The glyph of every control code and of 0x7F. Only BEL, BS, LF and CR stand
// for themselves; 0x00 is a blank.
// A byte and the UTF-8 of the glyph that stands for it on the console.
struct Glyph {
  unsigned char code;
  const char* glyph;
};

// Spells `glyphs` out as a comment of their bytes and as the console text
// expected for it, each byte followed by "|".
void spellOut(const Glyph* begin, const Glyph* end, std::string& comment,
              std::string& shown) {
  for (const Glyph* entry = begin; entry != end; ++entry) {
    comment += static_cast<char>(entry->code);
    comment += '|';
    shown += entry->glyph;
    shown += '|';
  }
}

constexpr Glyph controlGlyphs[] = {
    {0x00, " "},  {0x01, "☺"},  {0x02, "☻"},  {0x03, "♥"},  {0x04, "♦"},
    {0x05, "♣"},  {0x06, "♠"},  {0x07, "\a"}, {0x08, "\b"}, {0x09, "○"},
    {0x0A, "\n"}, {0x0B, "♂"},  {0x0C, "♀"},  {0x0D, "\r"}, {0x0E, "♫"},
    {0x0F, "☼"},  {0x10, "►"},  {0x11, "◄"},  {0x12, "↕"},  {0x13, "‼"},
    {0x14, "¶"},  {0x15, "§"},  {0x16, "▬"},  {0x17, "↨"},  {0x18, "↑"},
    {0x19, "↓"},  {0x1A, "→"},  {0x1B, "←"},  {0x1C, "∟"},  {0x1D, "↔"},
    {0x1E, "▲"},  {0x1F, "▼"},  {0x7F, "⌂"},
};

// A comment holding every control code shows each as its glyph, on a pipe
// and on a terminal alike. The byte 26 ends the probe's script, so it is left
// to the file-name test below.
TEST(Console, ControlBytesShownAsGlyphs) {
  std::string comment;
  std::string shown;
  static_assert(controlGlyphs[0x1A].code == 0x1A);  // the table runs in code order
  const Glyph* endMarker = controlGlyphs + 0x1A;
  spellOut(std::begin(controlGlyphs), endMarker, comment, shown);
  spellOut(endMarker + 1, std::end(controlGlyphs), comment, shown);
  expectReport(runProbe("F1 " + comment, "", ErrorSink::Pipe), 1,
               wa + " " + shown + " \r\n");
  if (testing::underWine()) return;  // wineSkip::terminal
  expectReport(runProbe("F1 " + comment, "", ErrorSink::Terminal), 1,
               red + wa + normal + " " + shown + " \r\n");
}

// A file name quoted in a comment goes through the same glyphs, the byte 26
// included (a file name may hold it, a test file's data cannot).
TEST(Console, FileNameBytesShownAsGlyphs) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  TempDir dir;
  RunSetup setup;
  setup.arguments = {dir.write("in", "F0 "), dir.file("a\x1a\x1b[2J\x7f" "b"),
                    dir.write("ans", "")};
  setup.errorSink = ErrorSink::Terminal;
  expectReport(testing::runProgram(builtProgram("verdict_probe"), setup), 2,
               red + pe + normal + " " + missingFile + dir.path() + "/a→←[2J⌂b \r\n");
}

// A contestant-like comment full of escape sequences (a colour, a window
// title ended by BEL, clearing the screen, moving the cursor) reaches the
// terminal with every ESC shown as "←": the only ESC bytes left are the
// report's own two SGR sequences.
TEST(Console, EscapeSequencesInCommentDefused) {
  if (testing::underWine()) GTEST_SKIP() << testing::wineSkip::terminal;
  const std::string comment =
      "\x1b[31mred\x1b]0;title\a\x1b[2J\x1b[H\x1b" "c\x1b[0m";
  const RunResult result =
      runProbe("F1 " + comment, "", ErrorSink::Terminal);
  expectReport(result, 1,
               red + wa + normal + " ←[31mred←]0;title\a←[2J←[H←c←[0m \r\n");
  std::size_t escapes = 0;
  for (char byte : result.standardError) escapes += byte == '\x1b';
  EXPECT_EQ(escapes, 2u);
}

// The upper half by the code page 866 table, a few landmarks of it.
TEST(CodePage, HighBytesOnConsole) {
  const Glyph cases[] = {
      {0x80, "А"}, {0x9F, "Я"}, {0xA0, "а"}, {0xAF, "п"},      {0xB0, "░"},
      {0xDB, "█"}, {0xE0, "р"}, {0xEF, "я"}, {0xF0, "Ё"},      {0xF1, "ё"},
      {0xFC, "№"}, {0xFE, "■"}, {0xFF, "\u00A0"},
  };
  std::string comment;
  std::string shown;
  spellOut(std::begin(cases), std::end(cases), comment, shown);
  expectReport(runProbe("F1 " + comment, "", ErrorSink::Pipe), 1,
               wa + " " + shown + " \r\n");
}

// Decodes one UTF-8 character that fills `bytes` exactly; U+FFFF when it
// does not.
char32_t decodeWhole(const std::string& bytes) {
  const auto at = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
  };
  if (bytes.size() == 1 && at(0) < 0x80) return at(0);
  if (bytes.size() == 2 && (at(0) & 0xE0) == 0xC0)
    return ((at(0) & 0x1F) << 6) | (at(1) & 0x3F);
  if (bytes.size() == 3 && (at(0) & 0xF0) == 0xE0)
    return ((at(0) & 0x0F) << 12) | ((at(1) & 0x3F) << 6) | (at(2) & 0x3F);
  return 0xFFFF;
}

// The platform's table of the upper half agrees with the system's own CP866
// converter, byte for byte.
TEST(CodePage, AgreesWithSystemConverter) {
  const iconv_t converter = ::iconv_open("UTF-8", "CP866");
  if (converter == reinterpret_cast<iconv_t>(-1))
    GTEST_SKIP() << "the C library has no CP866 converter here";
  for (unsigned code = 0x80; code <= 0xFF; ++code) {
    char in[1] = {static_cast<char>(code)};
    char out[8] = {};
    char* inAt = in;
    char* outAt = out;
    std::size_t inLeft = sizeof in;
    std::size_t outLeft = sizeof out;
    const std::size_t converted = ::iconv(converter, &inAt, &inLeft, &outAt, &outLeft);
    ASSERT_NE(converted, static_cast<std::size_t>(-1)) << "byte " << code;
    const char32_t expected =
        decodeWhole(std::string(out, static_cast<std::size_t>(outAt - out)));
    EXPECT_EQ(static_cast<std::uint32_t>(platform::cp866High[code - 0x80]),
              static_cast<std::uint32_t>(expected))
        << "byte 0x" << std::hex << code;
  }
  ::iconv_close(converter);
}

}  // namespace
}  // namespace intcheck
