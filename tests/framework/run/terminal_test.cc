// SPDX-License-Identifier: MIT
// intcheck as a person at a terminal sees it, byte for byte on a real
// pseudo-terminal: every verdict's colour sequences, glyphs and tone, the
// terminal left in its own foreground after each report, escape sequences
// from a contestant's token or a file name defused into glyphs, and the
// switches (NO_COLOR, TERM=dumb) that turn colours off but keep the tone.

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::ErrorSink;
using namespace intcheck::testing::checkerText;
using intcheck::testing::expectReport;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using namespace intcheck::testing::colour;

const std::string kIntcheck = builtProgram("intcheck");

// The failure's verdict text with the tone right after it.
const std::string failureTone = failure + "\a";

// The comment line as the terminal gets it: in the default foreground, the
// comment between two blanks, then CR LF.
std::string commentLine(const std::string& comment) {
  return normal + " " + comment + " \r\n";
}

// A byte string made of escape sequences a contestant might plant: a colour
// change, a window title ended by BEL, clearing the screen, moving the cursor
// home, and the one-byte CSI 0x9B of 8-bit terminals starting a colour. It
// holds no blank and no slash, so it is one token and one file-name part.
const std::string hostile =
    "\x1b[31mred\x1b]0;title\a\x1b[2J\x1b[H\x9b" "31m";
// How the console shows it: each ESC as "←", BEL acting as itself, and 0x9B
// as the code page 866 letter it is.
const std::string hostileShown = "←[31mred←]0;title\a←[2J←[HЫ31m";
constexpr std::size_t hostileEscapes = 4;

// The folder of one test's files, each file under a name of its own.
class TestFiles {
 public:
  // The input file, which intcheck opens but has no use for.
  const std::string& input() const { return input_; }
  // A new file holding `bytes`.
  std::string with(const std::string& bytes) {
    return dir_.write("file" + std::to_string(++count_), bytes);
  }
  // A path in the folder that names nothing yet.
  std::string missing(const std::string& name) const { return dir_.file(name); }
  const std::string& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  int count_ = 0;
  std::string input_ = dir_.write("input", "2 3\n");
};

RunResult onTerminal(const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}) {
  RunSetup setup;
  setup.arguments = arguments;
  setup.environment = environment;
  setup.errorSink = ErrorSink::Terminal;
  return intcheck::testing::runProgram(kIntcheck, setup);
}

// The same, started under the program name `name`.
RunResult onTerminalAs(const std::string& name, const std::vector<std::string>& arguments,
                       const std::vector<std::string>& environment = {}) {
  RunSetup setup;
  setup.setProgramName = true;
  setup.programName = name;
  setup.arguments = arguments;
  setup.environment = environment;
  setup.errorSink = ErrorSink::Terminal;
  return intcheck::testing::runProgram(kIntcheck, setup);
}

// The report's own SGR sequences: every colour a report of intcheck sets.
const std::string* const reportColours[] = {&normal, &green, &cyan, &red, &yellow};

// The report's own SGR sequences in `stream`, in the order they arrive;
// escapes that start none of them are not listed.
std::vector<std::string> coloursIn(const std::string& stream) {
  std::vector<std::string> found;
  for (std::size_t at = stream.find('\x1b'); at != std::string::npos;
       at = stream.find('\x1b', at + 1)) {
    for (const std::string* colour : reportColours)
      if (stream.compare(at, colour->size(), *colour) == 0) found.push_back(*colour);
  }
  return found;
}

// `stream` with every one of the report's own SGR sequences taken out: what
// is left must hold no ESC at all.
std::string withoutReportColours(std::string stream) {
  for (const std::string* colour : reportColours) {
    for (std::size_t at = stream.find(*colour); at != std::string::npos;
         at = stream.find(*colour, at))
      stream.erase(at, colour->size());
  }
  return stream;
}

// True when every byte from 0x80 up belongs to a well-formed UTF-8 character
// (the console's glyphs take two or three bytes), so that no lone byte can
// act as an 8-bit control code such as CSI 0x9B.
bool wellFormedUtf8(const std::string& stream) {
  for (std::size_t at = 0; at < stream.size();) {
    const unsigned char lead = static_cast<unsigned char>(stream[at]);
    const std::size_t length = lead < 0x80               ? 1
                               : (lead & 0xE0) == 0xC0 ? 2
                               : (lead & 0xF0) == 0xE0 ? 3
                                                       : 0;
    if (length == 0 || at + length > stream.size()) return false;
    for (std::size_t follow = 1; follow < length; ++follow)
      if ((static_cast<unsigned char>(stream[at + follow]) & 0xC0) != 0x80) return false;
    at += length;
  }
  return true;
}

std::size_t occurrences(const std::string& stream, const std::string& piece) {
  std::size_t count = 0;
  for (std::size_t at = stream.find(piece); at != std::string::npos;
       at = stream.find(piece, at + piece.size()))
    ++count;
  return count;
}

// Checks that a coloured report leaves the terminal as it found it: the
// report's own colours are the only escapes, the last one set is the default
// foreground, and after it comes the comment line alone, ending in `ending`
// (" \r\n" unless the line was cut).
void expectLeftAsFound(const std::string& stream, const std::string& ending = " \r\n") {
  const std::vector<std::string> colours = coloursIn(stream);
  ASSERT_FALSE(colours.empty()) << "no colour at all";
  EXPECT_EQ(colours.back(), normal);
  EXPECT_EQ(withoutReportColours(stream).find('\x1b'), std::string::npos);
  const std::size_t lastColour = stream.rfind(normal);
  EXPECT_EQ(stream.rfind('\x1b'), lastColour);
  EXPECT_EQ(stream.compare(lastColour + normal.size(), 1, " "), 0)
      << "the comment line starts right after the default foreground";
  ASSERT_GE(stream.size(), ending.size());
  EXPECT_EQ(stream.substr(stream.size() - ending.size()), ending);
}

// Checks a run on the terminal: exit `status`, exactly `console` received,
// nothing on standard output, only well-formed UTF-8; when `coloured`, the
// terminal left in its default colour, otherwise no ESC at all.
void expectTerminal(const RunResult& result, int status, const std::string& console,
                    bool coloured = true) {
  expectReport(result, status, console);
  EXPECT_TRUE(wellFormedUtf8(result.standardError));
  if (console.empty()) return;
  if (coloured) {
    expectLeftAsFound(result.standardError);
  } else {
    EXPECT_EQ(result.standardError.find('\x1b'), std::string::npos);
  }
}

// Every verdict intcheck gives, as the terminal receives it: the verdict text
// in its colour (the failure's followed by the bell), then the comment line
// in the default foreground, glyphs as UTF-8. With a result file that is
// written the terminal gets nothing; one that cannot be created turns any
// verdict into a failure on the terminal.
TEST(Terminal, EveryVerdict) {
  TestFiles files;
  const std::string input = files.input();
  const std::string five = files.with("5\n");
  const std::string missingOutput = files.missing("no-output.txt");
  const std::string missingAnswer = files.missing("no-answer.txt");
  const std::string wordAnswer = files.with("five");
  const std::string emptyAnswer = files.with(" \r\n");
  const std::string longAnswer = files.with(std::string(256, '1'));
  const std::string uncreatable = files.missing("no-folder/result.txt");
  const std::string written = files.missing("result.txt");
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    int status;
    std::string console;
  } cases[] = {
      {"accepted", {input, files.with("5"), five}, 0, green + ok + commentLine("")},
      {"accepted among blanks", {input, files.with("\r\n\t 5 \r\n"), five}, 0,
       green + ok + commentLine("")},
      {"too many", {input, files.with("6"), five}, 1, red + wa + commentLine(tooMany)},
      {"too few", {input, files.with("-5"), five}, 1, red + wa + commentLine(tooFew)},
      {"extra data", {input, files.with("5 5"), five}, 2, cyan + pe + commentLine(extraData)},
      {"malformed token", {input, files.with("5.0"), five}, 2,
       red + pe + commentLine(notAnInteger("5.0"))},
      {"malformed token of control codes", {input, files.with("5\x01\x0b\x7f"), five}, 2,
       red + pe + commentLine(notAnInteger("5☺♂⌂"))},
      {"malformed token of code page 866 letters",
       {input, files.with("\x8f\xef\xe2\xec\xf1\xf0"), five}, 2,
       red + pe + commentLine(notAnInteger("ПятьёЁ"))},
      {"empty output", {input, files.with(""), five}, 2, red + pe + commentLine(endOfData)},
      {"missing output file", {input, missingOutput, five}, 2,
       red + pe + commentLine(missingFile + missingOutput)},
      {"too-long token", {input, files.with(std::string(256, '5')), five}, 2,
       red + pe + commentLine(tooLong)},
      {"answer not an integer", {input, files.with("5"), wordAnswer}, 5,
       red + failureTone + commentLine(notAnInteger("five") + " (" + wordAnswer + ")")},
      {"answer only blanks", {input, files.with("5"), emptyAnswer}, 5,
       red + failureTone + commentLine(endOfData + " (" + emptyAnswer + ")")},
      {"missing answer file", {input, files.with("5"), missingAnswer}, 5,
       red + failureTone + commentLine(endOfData + " (" + missingAnswer + ")")},
      {"too-long answer token", {input, files.with("5"), longAnswer}, 5,
       red + failureTone + commentLine(tooLong + " (" + longAnswer + ")")},
      {"uncreatable result file after a wrong answer",
       {input, files.with("6"), five, uncreatable}, 5,
       red + failureTone + commentLine(cannotCreate + uncreatable)},
      {"uncreatable result file after extra data",
       {input, files.with("5 5"), five, uncreatable}, 5,
       red + failureTone + commentLine(cannotCreate + uncreatable)},
      {"uncreatable result file after accepted", {input, files.with("5"), five, uncreatable},
       5, red + failureTone + commentLine(cannotCreate + uncreatable)},
      {"bad answer with a result file", {input, files.with("5"), wordAnswer, written}, 5,
       red + failureTone + commentLine(notAnInteger("five") + " (" + wordAnswer + ")")},
      {"result file written", {input, files.with("6"), five, written}, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectTerminal(onTerminal(c.arguments), c.status, c.console);
  }
}

// A wrong command line is a failure whose usage line holds a line end of its
// own: the terminal gets it as CR LF, still inside the default foreground,
// and the program name shown whole with its slashes.
TEST(Terminal, UsageReport) {
  const std::string name = "/opt/judge/intcheck";
  const std::string console =
      red + failureTone + commentLine(usage(name));
  const std::vector<std::string> argumentLists[] = {
      {}, {"in"}, {"in", "out"}, {"in", "out", "ans", "result", "extra"}};
  for (const auto& arguments : argumentLists) {
    SCOPED_TRACE(arguments.size());
    const RunResult result = onTerminalAs(name, arguments);
    expectTerminal(result, 5, console);
    EXPECT_EQ(occurrences(result.standardError, "\r\n"), 2u);
  }
}

// A report line longer than 255 characters loses its end, the line end with
// it: the terminal is still left in its default foreground, with the cursor
// after the last character kept.
TEST(Terminal, CutLineStillEndsInDefaultColour) {
  TestFiles files;
  std::string token(250, 'x');
  token.front() = '1';
  const std::string five = files.with("5");
  const std::string longAnswer = files.with(token);
  // " " and "Вместо \"" leave room for the token's first 246 characters.
  const std::string kept = " Вместо \"" + token.substr(0, 246);
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    int status;
    std::string verdict;
  } cases[] = {
      {"output token", {files.input(), files.with(token), five}, 2, red + pe},
      {"answer token", {files.input(), files.with("5"), longAnswer}, 5, red + failureTone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = onTerminal(c.arguments);
    expectReport(result, c.status, c.verdict + normal + kept);
    expectLeftAsFound(result.standardError, token.substr(240, 6));
  }
}

// Checks that a stream carrying `hostile` reached the terminal defused: no
// ESC but the report's own colours, every planted ESC shown as "←", and no
// lone 8-bit control byte.
void expectDefused(const std::string& stream) {
  EXPECT_EQ(withoutReportColours(stream).find('\x1b'), std::string::npos);
  EXPECT_EQ(occurrences(stream, "←"), hostileEscapes);
  EXPECT_EQ(occurrences(stream, hostileShown), 1u);
  EXPECT_TRUE(wellFormedUtf8(stream));
}

// A contestant's token (or the jury's) full of escape sequences is quoted
// with each ESC as its glyph, on a coloured terminal and a plain one alike.
TEST(Terminal, EscapeSequencesInTokenDefused) {
  TestFiles files;
  const std::string five = files.with("5");
  const std::string hostileAnswer = files.with(hostile + "\n");
  const std::string quoted = notAnInteger(hostileShown);
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string console;
    bool coloured;
  } cases[] = {
      {"output token", {files.input(), files.with(hostile), five}, {}, 2,
       red + pe + commentLine(quoted), true},
      {"output token among blanks", {files.input(), files.with("\r\n " + hostile + "\t6"), five},
       {}, 2, red + pe + commentLine(quoted), true},
      {"answer token", {files.input(), files.with("5"), hostileAnswer}, {}, 5,
       red + failureTone + commentLine(quoted + " (" + hostileAnswer + ")"), true},
      {"output token without colours", {files.input(), files.with(hostile), five},
       {"NO_COLOR=1"}, 2, pe + " " + quoted + " \r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = onTerminal(c.arguments, c.environment);
    expectTerminal(result, c.status, c.console, c.coloured);
    expectDefused(result.standardError);
  }
}

// A name quoted on the console goes through the same glyphs: a missing output
// or answer file, a result file that cannot be created, the program name of
// the usage line.
TEST(Terminal, EscapeSequencesInNamesDefused) {
  TestFiles files;
  const std::string five = files.with("5");
  const std::string output = files.missing("out" + hostile);
  const std::string answer = files.missing("ans" + hostile);
  const std::string result = files.missing(hostile + "/result");
  const std::string folder = files.path() + "/";
  const struct {
    std::string what;
    std::string programName;  // empty: the program's own path
    std::vector<std::string> arguments;
    int status;
    std::string console;
  } cases[] = {
      {"missing output file", "", {files.input(), output, five}, 2,
       red + pe + commentLine(missingFile + folder + "out" + hostileShown)},
      {"missing answer file", "", {files.input(), files.with("5"), answer}, 5,
       red + failureTone +
           commentLine(endOfData + " (" + folder + "ans" + hostileShown + ")")},
      {"uncreatable result file", "", {files.input(), files.with("5"), five, result}, 5,
       red + failureTone +
           commentLine(cannotCreate + folder + hostileShown + "/result")},
      {"program name", "judge" + hostile, {}, 5,
       red + failureTone + commentLine(usage("judge" + hostileShown))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = c.programName.empty() ? onTerminal(c.arguments)
                                                : onTerminalAs(c.programName, c.arguments);
    expectTerminal(run, c.status, c.console);
    expectDefused(run.standardError);
  }
}

// NO_COLOR set to anything but the empty string, or TERM=dumb, gives plain
// text with no ESC at all; NO_COLOR set but empty keeps the colours. The
// tone of a failure is no colour: its bell arrives either way, and no other
// verdict rings.
TEST(Terminal, ColourSwitchesKeepTheTone) {
  TestFiles files;
  const std::string five = files.with("5");
  const std::string missingAnswer = files.missing("no-answer.txt");
  const struct {
    std::vector<std::string> environment;
    bool coloured;
  } environments[] = {
      {{}, true},
      {{"NO_COLOR="}, true},
      {{"TERM=xterm-256color"}, true},
      {{"NO_COLOR=1"}, false},
      {{"NO_COLOR= "}, false},
      {{"TERM=dumb"}, false},
      {{"NO_COLOR=", "TERM=dumb"}, false},
  };
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    int status;
    const std::string& colour;
    std::string verdict;
    std::string comment;
  } verdicts[] = {
      {"accepted", {files.input(), files.with("5"), five}, 0, green, ok, ""},
      {"extra data", {files.input(), files.with("5\n5"), five}, 2, cyan, pe, extraData},
      {"wrong answer", {files.input(), files.with("6"), five}, 1, red, wa, tooMany},
      {"failure", {files.input(), files.with("5"), missingAnswer}, 5, red, failureTone,
       endOfData + " (" + missingAnswer + ")"},
  };
  for (const auto& e : environments) {
    std::string environment;
    for (const std::string& entry : e.environment) environment += "[" + entry + "]";
    for (const auto& v : verdicts) {
      SCOPED_TRACE(environment + " " + v.what);
      const std::string console =
          e.coloured ? v.colour + v.verdict + commentLine(v.comment)
                     : v.verdict + " " + v.comment + " \r\n";
      const RunResult result = onTerminal(v.arguments, e.environment);
      expectTerminal(result, v.status, console, e.coloured);
      EXPECT_EQ(occurrences(result.standardError, "\a"), v.status == 5 ? 1u : 0u);
    }
  }
}

}  // namespace
