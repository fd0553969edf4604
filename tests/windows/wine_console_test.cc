// SPDX-License-Identifier: MIT
// The Windows programs on a console under Wine, from the Linux side (run by
// tests/wine-e2e, which sets INTCHECK_UNDER_WINE and points the harness at
// the Windows build): what only a Windows console can show. A Windows parent
// program (console_parent.exe) runs intcheck.exe in its own console and
// reads the console back afterwards, background included; on the terminal
// itself the colours arrive as Wine's console draws them, the glyphs as
// UTF-8 and the tone as the bell; Ctrl-C ends a run with 255, also when the
// parent (interrupt_parent.exe) left it ignored; and the usage line names
// the program's own file.

#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace intcheck::testing {
namespace {

// Skips the calling test unless the harness runs the Windows programs.
#define SKIP_UNLESS_UNDER_WINE()                                          \
  do {                                                                    \
    if (!underWine())                                                     \
      GTEST_SKIP() << "only against the Windows programs under Wine "      \
                      "(tests/wine-e2e)";                                 \
  } while (false)

const std::string ok = "ok";
const std::string wa = "WA Неверный ответ";
const std::string pe = "PE Неверный формат вывода";
const std::string failure = "ОШИБКА";
const std::string tooMany = "Слишком много!";
const std::string extraData = "Лишняя информация в выходном файле";
const std::string usageHeader =
    "Тестирующая программа должна вызываться со следующими параметрами:";
const std::string usageArguments = " <input file> <output file> <answer file> [<result file>]";

// Palette indices of the reports.
constexpr unsigned lightGreen = 10;
constexpr unsigned lightCyan = 11;
constexpr unsigned lightRed = 12;

// What console_parent.exe reports of one run (see its source).
struct ConsoleRead {
  int status = -1;
  unsigned before = 0;
  unsigned after = 0;
  std::vector<std::string> lines;    // the text of each line written
  std::vector<std::string> colours;  // its cells' attributes, in runs
};

ConsoleRead parse(const std::string& report) {
  ConsoleRead read;
  std::istringstream in(report);
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    const std::string key = line.substr(0, space);
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    if (key == "status") {
      read.status = std::stoi(rest);
    } else if (key == "attributes") {
      std::sscanf(rest.c_str(), "%x %x", &read.before, &read.after);
    } else if (key == "line") {
      read.lines.push_back(rest);
    } else if (key == "colours") {
      read.colours.push_back(rest);
    } else {
      ADD_FAILURE() << "console_parent said: " << line;
    }
  }
  return read;
}

// Cells in runs as console_parent writes them: "<attribute>x<count>", where
// a run of no cells is left out.
std::string cells(const std::vector<std::pair<unsigned, std::size_t>>& runs) {
  std::string text;
  for (const auto& [attribute, count] : runs) {
    if (count == 0) continue;
    char run[32];
    std::snprintf(run, sizeof run, "%04xx%zu", attribute, count);
    text += (text.empty() ? "" : " ") + std::string(run);
  }
  return text;
}

// The number of console cells of a UTF-8 text: one per character here.
std::size_t width(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// One test's files: an input intcheck never reads, the answer 5, outputs.
class Files {
 public:
  const std::string& input() const { return input_; }
  const std::string& answer() const { return answer_; }
  std::string with(const std::string& bytes) {
    return dir_.write("output" + std::to_string(++count_), bytes);
  }
  std::string missing(const std::string& name) const { return dir_.file(name); }

 private:
  TempDir dir_;
  int count_ = 0;
  std::string input_ = dir_.write("input", "2 3\n");
  std::string answer_ = dir_.write("answer", "5\n");
};

// intcheck.exe run by console_parent.exe in one console whose attributes
// start as `attributes`; standard error is the terminal, so it is a console.
ConsoleRead inConsole(unsigned attributes, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment = {}) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%x", attributes);
  RunSetup setup;
  setup.arguments = {hex, builtProgram("intcheck")};
  setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
  setup.environment = environment;
  setup.errorSink = ErrorSink::Terminal;
  const RunResult result = runProgram(builtProgram("console_parent"), setup);
  EXPECT_EQ(result.exitStatus, 0) << "console_parent could not run intcheck.exe";
  return parse(result.standardOutput);
}

// Start-up attributes of the console: light gray on black (the usual one),
// yellow on blue, black on light gray, bright white on red, green on black.
const unsigned startAttributes[] = {0x07, 0x1E, 0x70, 0x4F, 0x02};

// Each report is drawn in the console's own attributes, but for the verdict
// text, whose foreground is the verdict's colour over the start-up
// background; afterwards the console's attributes are the start-up ones
// again, exactly. The trailing blanks of the comment line are in the
// start-up attributes, so they read as no text.
TEST(WineConsole, AttributesKeptBackgroundIncluded) {
  SKIP_UNLESS_UNDER_WINE();
  Files files;
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    int status;
    unsigned colour;
    std::vector<std::string> lines;  // the verdict text first on the first
    std::size_t verdictWidth;
  } cases[] = {
      {"accepted", {files.input(), files.with("5"), files.answer()}, 0, lightGreen, {ok}, 2},
      {"wrong answer", {files.input(), files.with("6"), files.answer()}, 1, lightRed,
       {wa + " " + tooMany}, width(wa)},
      {"extra data", {files.input(), files.with("5 5"), files.answer()}, 2, lightCyan,
       {pe + " " + extraData}, width(pe)},
      {"failure: the usage report", {files.input()}, 5, lightRed,
       {failure + " " + usageHeader, "intcheck.exe" + usageArguments}, width(failure)},
  };
  for (const unsigned start : startAttributes) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message() << "attributes " << std::hex << start << ", " << c.what);
      const ConsoleRead read = inConsole(start, c.arguments);
      EXPECT_EQ(read.status, c.status);
      EXPECT_EQ(read.before, start);
      EXPECT_EQ(read.after, start);
      ASSERT_EQ(read.lines, c.lines);
      ASSERT_EQ(read.colours.size(), c.lines.size());
      const unsigned verdict = (start & 0xF0) | c.colour;
      EXPECT_EQ(read.colours[0], cells({{verdict, c.verdictWidth},
                                        {start, width(c.lines[0]) - c.verdictWidth}}));
      for (std::size_t line = 1; line < c.lines.size(); ++line)
        EXPECT_EQ(read.colours[line], cells({{start, width(c.lines[line])}}));
    }
  }
}

// NO_COLOR set and not empty: every cell in the start-up attributes. A
// result file named: nothing on the console at all. The console is left as
// found either way.
TEST(WineConsole, NoColourAndResultFileKeepAttributes) {
  SKIP_UNLESS_UNDER_WINE();
  Files files;
  const std::string six = files.with("6");
  for (const unsigned start : startAttributes) {
    SCOPED_TRACE(::testing::Message() << "attributes " << std::hex << start);
    const ConsoleRead plain =
        inConsole(start, {files.input(), six, files.answer()}, {"NO_COLOR=1"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_EQ(plain.after, start);
    const std::string line = wa + " " + tooMany;
    EXPECT_EQ(plain.lines, std::vector<std::string>{line});
    EXPECT_EQ(plain.colours, std::vector<std::string>{cells({{start, width(line)}})});

    const ConsoleRead quiet =
        inConsole(start, {files.input(), six, files.answer(), files.missing("result")});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.after, start);
    EXPECT_TRUE(quiet.lines.empty());
  }
}

// A terminal stream as Wine's console writes it, with what its console adds
// around the program's text taken out: cursor hiding and showing, line ends
// as CR CR LF, and erasing to the end of the line instead of blanks. Blanks
// before a line end are dropped, as that erasing drops them.
std::string normalised(std::string stream) {
  const auto erase = [&](const std::string& piece, const std::string& by) {
    for (std::size_t at = stream.find(piece); at != std::string::npos;
         at = stream.find(piece, at + by.size()))
      stream.replace(at, piece.size(), by);
  };
  erase("\x1b[?25l", "");
  erase("\x1b[?25h", "");
  erase("\x1b[K", "");
  erase("\r\r\n", "\r\n");
  erase(" \r\n", "\r\n");
  return stream;
}

// How Wine's console draws the attributes of a report on the terminal: the
// foreground colours as SGR sequences, the start-up attributes (light gray
// on black) as the terminal's default.
const std::string green = "\x1b[92m";
const std::string cyan = "\x1b[96m";
const std::string red = "\x1b[91m";
const std::string backToDefault = "\x1b[m";

RunResult onTerminal(const std::string& program, const std::vector<std::string>& arguments,
                     const std::vector<std::string>& environment = {}) {
  RunSetup setup;
  setup.arguments = arguments;
  setup.environment = environment;
  setup.errorSink = ErrorSink::Terminal;
  return runProgram(builtProgram(program), setup);
}

std::size_t bells(const std::string& stream) {
  std::size_t count = 0;
  for (const char c : stream) count += c == '\a';
  return count;
}

// Every kind of verdict on the terminal as the console draws it, the tone
// of a failure (Beep) as one bell right after its verdict text, and no
// colour with NO_COLOR set.
TEST(WineConsole, ColoursAndToneOnTheTerminal) {
  SKIP_UNLESS_UNDER_WINE();
  Files files;
  const std::vector<std::string> noColour = {"NO_COLOR=1"};
  const struct {
    std::string what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    int status;
    std::string shown;
  } cases[] = {
      {"accepted", {files.input(), files.with("5"), files.answer()}, {}, 0,
       green + ok + backToDefault + "\r\n"},
      {"wrong answer", {files.input(), files.with("6"), files.answer()}, {}, 1,
       red + wa + backToDefault + " " + tooMany + "\r\n"},
      {"extra data", {files.input(), files.with("5\n5"), files.answer()}, {}, 2,
       cyan + pe + backToDefault + " " + extraData + "\r\n"},
      {"usage", {}, {}, 5,
       red + failure + "\a" + backToDefault + " " + usageHeader + "\r\nintcheck.exe" +
           usageArguments + "\r\n"},
      {"wrong answer without colours", {files.input(), files.with("6"), files.answer()},
       noColour, 1, wa + " " + tooMany + "\r\n"},
      {"usage without colours", {}, noColour, 5,
       failure + "\a " + usageHeader + "\r\nintcheck.exe" + usageArguments + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult result = onTerminal("intcheck", c.arguments, c.environment);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(normalised(result.standardError), c.shown);
    EXPECT_EQ(bells(result.standardError), c.status == 5 ? 1u : 0u);
  }
}

// Code page 866 bytes of a comment reach the console as their glyphs, whatever
// the console's own code page: control codes as the symbols of the table
// (only BEL, BS, LF and CR act), the upper half as Cyrillic letters, box
// drawing and the rest, and an ESC as "←" so that nothing drives the terminal.
TEST(WineConsole, GlyphsOnTheTerminal) {
  SKIP_UNLESS_UNDER_WINE();
  TempDir dir;
  // The probe's comment is the rest of its script; a byte 26 would end it.
  const std::string comment =
      "\x01\x02\x03\x0e\x0f\x10\x1b[2J\x1f\x7f \x80\x9f\xa0\xaf\xb0\xdb\xe0\xef\xf0\xf1\xfc\xfe";
  const std::string shown = "☺☻♥♫☼►←[2J▼⌂ АЯап░█ряЁё№■";
  RunSetup setup;
  setup.arguments = {dir.write("in", "F1 " + comment), dir.write("out", ""),
                     dir.write("ans", "")};
  setup.errorSink = ErrorSink::Terminal;
  setup.environment = {"NO_COLOR=1"};
  const RunResult result = runProgram(builtProgram("verdict_probe"), setup);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(normalised(result.standardError), wa + " " + shown + "\r\n");
}

// Argument 0 is the program's own file as the system names it, whatever
// the caller put there; the usage line shows it after its last backslash.
TEST(WineConsole, UsageNamesTheProgramFile) {
  SKIP_UNLESS_UNDER_WINE();
  for (const std::string program : {"intcheck", "verdict_probe"}) {
    SCOPED_TRACE(program);
    RunSetup setup;
    setup.arguments = {"one"};
    const RunResult result = runProgram(builtProgram(program), setup);
    EXPECT_EQ(result.exitStatus, 5);
    EXPECT_EQ(result.standardError, failure + " " + usageHeader + "\r\n" + program + ".exe" +
                                        usageArguments + " \r\n");
  }
}

// Ctrl-C while the checker waits for the contestant's output on a FIFO that
// stays silent: the control handler ends the run with 255 at once, on a
// console and on a pipe alike, and nothing more is reported.
TEST(WineConsole, InterruptEndsWith255) {
  SKIP_UNLESS_UNDER_WINE();
  for (const ErrorSink sink : {ErrorSink::Terminal, ErrorSink::Pipe}) {
    SCOPED_TRACE(sink == ErrorSink::Terminal ? "console" : "pipe");
    Files files;
    const std::string fifo = files.missing("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    RunSetup setup;
    setup.arguments = {files.input(), fifo, files.answer(), files.missing("result")};
    setup.errorSink = sink;
    // Long after Wine's start-up, which waits asleep for its server too.
    setup.interruptAfterMs = 1000;
    setup.hangGuardMs = 60000;
    const RunResult result = runProgram(builtProgram("intcheck"), setup);
    ::close(writer);
    EXPECT_EQ(result.exitStatus, 255);
    EXPECT_EQ(normalised(result.standardError), "");
    EXPECT_NE(::access(files.missing("result").c_str(), F_OK), 0);
  }
}

// Ctrl-C ends the run with 255 however the judge started it: as a console
// program is normally started, by a parent that ignores Ctrl-C itself (a
// flag the child inherits), or in a process group of its own (which sets
// that flag). interrupt_parent.exe delivers the event once intcheck.exe has
// opened the contestant's output, a pipe that stays silent; nothing is
// written to the result file.
TEST(WineConsole, InterruptEndsWith255WhateverTheParentIgnores) {
  SKIP_UNLESS_UNDER_WINE();
  Files files;
  for (const std::string how : {"plain", "ignoring", "group"}) {
    SCOPED_TRACE(how);
    const std::string result = files.missing("result-" + how);
    RunSetup setup;
    setup.arguments = {how, builtProgram("intcheck"), files.input(), "PIPE", files.answer(),
                       result};
    // On the terminal, so that both programs share a console.
    setup.errorSink = ErrorSink::Terminal;
    setup.hangGuardMs = 120000;
    const RunResult run = runProgram(builtProgram("interrupt_parent"), setup);
    EXPECT_EQ(run.exitStatus, 0) << "interrupt_parent could not do its part";
    EXPECT_EQ(run.standardOutput, "status 255\n");
    EXPECT_EQ(normalised(run.standardError), "");
    EXPECT_NE(::access(result.c_str(), F_OK), 0);
  }
}

}  // namespace
}  // namespace intcheck::testing
