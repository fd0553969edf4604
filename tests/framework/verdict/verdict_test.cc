// SPDX-License-Identifier: MIT
// finish end to end, through verdict_probe: the exact console bytes (UTF-8 on
// a pipe, no colour), the exact result-file bytes (code page 866) and the exit
// status, for every verdict code and for the ways a result file can fail.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/texts/text.h"
#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace {

using intcheck::operator""_cp866;
using namespace intcheck::testing::checkerText;
using intcheck::testing::bytes;
using intcheck::testing::expectReport;
using intcheck::testing::firstChars;
using intcheck::testing::builtProgram;
using intcheck::testing::canRunAsNobody;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;

// A verdict text as the console shows it and as the result file holds it.
struct VerdictText {
  std::string console;
  std::string file;
};

// The verdict text of a code that is no failure (not 3, 4 or 5), for an
// output with nothing but blanks left.
VerdictText verdictTextOf(int code) {
  std::string text = "PC" + (code == 6 ? std::string() : std::to_string(code - 6)) + partial;
  if (code == 0) text = ok;
  if (code == 1) text = wa;
  if (code == 2) text = pe;
  return {text, toCp866(text)};
}

bool isFailure(int code) { return code == 3 || code == 4 || code == 5; }

// The files of one probe run inside a temporary directory.
class Probe {
 public:
  std::string input() const { return dir_.file("in.txt"); }
  std::string output() const { return dir_.file("out.txt"); }
  std::string answer() const { return dir_.file("ans.txt"); }
  std::string result() const { return dir_.file("result.txt"); }
  const TempDir& dir() const { return dir_; }

  // Runs the probe on `script` with `outputBytes` as the contestant's output
  // and an empty answer; `resultName`, when given, is the fourth argument.
  RunResult run(const std::string& script, const std::string& outputBytes = "",
                const std::optional<std::string>& resultName = std::nullopt,
                bool asNobody = false) const {
    dir_.write("in.txt", script);
    dir_.write("out.txt", outputBytes);
    dir_.write("ans.txt", "");
    RunSetup setup;
    setup.arguments = {input(), output(), answer()};
    if (resultName) setup.arguments.push_back(*resultName);
    setup.asNobody = asNobody;
    return intcheck::testing::runProgram(builtProgram("verdict_probe"), setup);
  }

 private:
  TempDir dir_;
};

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// The console report of a failure to write the result file `name`.
std::string cannotCreateReport(const std::string& name) {
  return consoleReport(failure, cannotCreate + name);
}

const std::string kCommentUtf8 = tooMany;
const std::string kCommentCp866 = bytes("Слишком много!"_cp866);

TEST(Verdict, EveryCodeOnConsole) {
  const Probe probe;
  for (int code = -128; code <= 127; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    const RunResult run = probe.run("F" + std::to_string(code) + " " + kCommentCp866);
    if (code == 3 || code == 4)
      expectReport(run, 5, consoleReport(failure, badCode));
    else if (code == 5)
      expectReport(run, 5, consoleReport(failure, kCommentUtf8));
    else
      expectReport(run,
                   code & 0xFF, verdictTextOf(code).console + " " + kCommentUtf8 + " \r\n");
  }
}

TEST(ResultFile, EveryCodeInFile) {
  const Probe probe;
  for (int code = -128; code <= 127; ++code) {
    SCOPED_TRACE("code " + std::to_string(code));
    std::filesystem::remove(probe.result());
    const RunResult run =
        probe.run("F" + std::to_string(code) + " " + kCommentCp866, "", probe.result());
    if (isFailure(code)) {
      // A failure goes to the console whatever was named, and writes nothing.
      expectReport(run, 5, consoleReport(failure, code == 5 ? kCommentUtf8 : badCode));
      EXPECT_FALSE(exists(probe.result()));
    } else {
      expectReport(run, 0, "");
      bool written = false;
      EXPECT_EQ(readFile(probe.result(), &written),
                resultFileBytes(std::to_string(code), verdictTextOf(code).file, kCommentCp866));
      EXPECT_TRUE(written);
    }
  }
}

// finishPartial judges the whole int: the PC numbers -134 to -7 and 0 to 121
// are verdicts, anything else a failure, in the result file's case too.
TEST(Verdict, PartialNumberSeenWhole) {
  const Probe probe;
  for (const int number : {0, 1, 121, -7, -134}) {
    SCOPED_TRACE("number " + std::to_string(number));
    const int code = number + 6;
    expectReport(probe.run("P" + std::to_string(number) + " " + kCommentCp866), code & 0xFF,
                 verdictTextOf(code).console + " " + kCommentUtf8 + " \r\n");
  }
  for (const long long number : {122LL, 250LL, 256LL, -6LL, -1LL, -135LL, -262LL, 2147483647LL,
                                 -2147483648LL}) {
    SCOPED_TRACE("number " + std::to_string(number));
    const std::string script = "P" + std::to_string(number) + " " + kCommentCp866;
    expectReport(probe.run(script), 5, consoleReport(failure, badCode));
    std::filesystem::remove(probe.result());
    expectReport(probe.run(script, "", probe.result()), 5, consoleReport(failure, badCode));
    EXPECT_FALSE(exists(probe.result()));
  }
}

// An exception that leaves the rule ends the run as a failure with a report,
// not by a signal: expectReport also checks that no signal ended it.
TEST(Verdict, ExceptionFromRuleIsFailure) {
  const Probe probe;
  const std::string thrown = "Проверяющая программа прервана исключением";
  expectReport(probe.run("Tstoi"), 5, consoleReport(failure, thrown + ": stoi"));
  expectReport(probe.run("N"), 5, consoleReport(failure, thrown));
  expectReport(probe.run("Tstoi", "", probe.result()), 5,
               consoleReport(failure, thrown + ": stoi"));
  EXPECT_FALSE(exists(probe.result()));
}

TEST(Verdict, OkChecksWhatIsLeftInOutput) {
  struct Case {
    const char* what;
    std::string output;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {"nothing", "", true},
      {"only blanks", "\t\n\r  \r\n\t", true},
      {"blanks, then the end marker, then text", " \r\n\x1a" "junk", true},
      {"the end marker first", "\x1a" "junk", true},
      {"form feed", "\f", false},
      {"vertical tab", "\v", false},
      {"NUL", std::string(1, '\0'), false},
      {"a letter after blanks", " \r\n x", false},
      {"a letter before the end marker", "x\x1a", false},
      {"byte 128", "\x80", false},
      {"byte 255", "\xff", false},
  };
  const Probe probe;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The caller's comment is dropped when the output holds more than blanks.
    expectReport(probe.run("F0 mine", c.output),
                 c.accepted ? 0 : 2,
                 c.accepted ? consoleReport(ok, "mine") : consoleReport(pe, extraData));

    std::filesystem::remove(probe.result());
    expectReport(probe.run("F0 mine", c.output, probe.result()), 0, "");
    EXPECT_EQ(readFile(probe.result()),
              c.accepted ? resultFileBytes("0", "ok", "mine")
                         : resultFileBytes("2", toCp866(pe), toCp866(extraData)));
  }
}

TEST(Verdict, CommentLineCutAt255) {
  // The line is " ", the comment, " ", CR, LF, cut to 255 characters. The
  // comment is Cyrillic so that the cut counts characters, not UTF-8 bytes;
  // its last character differs so that its loss shows.
  struct Case {
    std::size_t length;  // of the comment
    std::size_t kept;    // characters of the comment on the line
    std::string tail;    // what follows them
  };
  const std::vector<Case> cases = {
      {250, 250, " \r\n"}, {251, 251, " \r\n"}, {252, 252, " \r"},
      {253, 253, " "},     {254, 254, ""},      {255, 254, ""},
  };
  const Probe probe;
  for (const Case& c : cases) {
    SCOPED_TRACE("comment of " + std::to_string(c.length));
    std::string commentUtf8;
    std::string commentCp866;
    for (std::size_t i = 0; i + 1 < c.length; ++i) {
      commentUtf8 += "ж";
      commentCp866 += bytes("ж"_cp866);
    }
    commentUtf8 += "z";
    commentCp866 += "z";

    expectReport(probe.run("F1 " + commentCp866), 1,
                 wa + " " + firstChars(commentUtf8, c.kept) + c.tail);

    std::filesystem::remove(probe.result());
    expectReport(probe.run("F1 " + commentCp866, "", probe.result()), 0, "");
    EXPECT_EQ(readFile(probe.result()),
              resultFileBytes("1", toCp866(wa), commentCp866));
  }
}

TEST(Verdict, EmptyComment) {
  const Probe probe;
  for (const char* script : {"F0", "F0 "}) {
    SCOPED_TRACE(script);
    expectReport(probe.run(script), 0, "ok  \r\n");
    std::filesystem::remove(probe.result());
    expectReport(probe.run(script, "", probe.result()), 0, "");
    EXPECT_EQ(readFile(probe.result()), resultFileBytes("0", "ok", ""));
  }
}

TEST(Verdict, RuleWithoutVerdictIsFailure) {
  const Probe probe;
  const std::string report = consoleReport(failure, silentRule);
  expectReport(probe.run("R"), 5, report);
  expectReport(probe.run("R", "", probe.result()), 5, report);
  EXPECT_FALSE(exists(probe.result()));
}

TEST(ResultFile, ReplacesExistingFile) {
  const Probe probe;
  probe.dir().write("result.txt", std::string(2000, 'x') + "\r\n");
  expectReport(probe.run("F1 " + kCommentCp866, "", probe.result()), 0, "");
  EXPECT_EQ(readFile(probe.result()),
            resultFileBytes("1", toCp866(wa), kCommentCp866));
}

TEST(ResultFile, FailureKeepsExistingFile) {
  struct Case {
    const char* script;
    std::string console;  // after "ОШИБКА "
  };
  const Probe probe;
  const std::vector<Case> cases = {
      {"F5 x", "x"},
      {"F3 x", badCode},
      {"F4 x", badCode},
      {"A", readPastEnd + " (" + probe.answer() + ")"},
      {"R", silentRule},
  };
  const std::string old = "left by an earlier run\r\n\x1a\x80\xff";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    probe.dir().write("result.txt", old);
    expectReport(probe.run(c.script, "", probe.result()), 5, consoleReport(failure, c.console));
    EXPECT_EQ(readFile(probe.result()), old);
  }
}

TEST(ResultFile, CannotBeWritten) {
  struct Case {
    const char* what;
    std::string name;
    bool leavesNothing;  // no file may appear at the name
  };
  const Probe probe;
  const std::vector<Case> cases = {
      {"in a missing directory", probe.dir().file("missing/result.txt"), true},
      {"a device that takes no data", "/dev/full", false},
      {"an existing directory", probe.dir().path(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The verdict itself is not shown: it was held back for the result file.
    expectReport(probe.run("F1 note", "", c.name), 5, cannotCreateReport(c.name));
    if (c.leavesNothing) {
      EXPECT_FALSE(exists(c.name));
    }
  }
  EXPECT_FALSE(exists(probe.dir().file("missing")));
  EXPECT_TRUE(std::filesystem::is_directory(probe.dir().path()));
}

TEST(ResultFile, InReadOnlyDirectory) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::nobody;
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  const Probe probe;
  const std::string locked = probe.dir().file("locked");
  ASSERT_TRUE(std::filesystem::create_directory(locked));
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  const std::string name = locked + "/result.txt";
  expectReport(probe.run("F1 note", "", name, /*asNobody=*/true), 5, cannotCreateReport(name));
  EXPECT_FALSE(exists(name));
}

// A directory path of more than 255 characters made of components that each
// fit a file name, created under `dir`.
std::string longDirectory(const TempDir& dir) {
  std::string path = dir.path();
  for (char letter : {'d', 'e', 'f'}) path += "/" + std::string(100, letter);
  std::filesystem::create_directories(path);
  return path;
}

TEST(ResultFile, LongNameIsUsedWhole) {
  const Probe probe;
  const std::string name = longDirectory(probe.dir()) + "/result.txt";
  ASSERT_GT(name.size(), 255u);
  expectReport(probe.run("F1 " + kCommentCp866, "", name), 0, "");
  EXPECT_EQ(readFile(name), resultFileBytes("1", toCp866(wa), kCommentCp866));
  // Nothing was created under a shortened name.
  for (std::size_t cut : {79u, 255u}) {
    SCOPED_TRACE("cut to " + std::to_string(cut));
    ASSERT_NE(name[cut], '/');  // the shortened name is no existing directory
    EXPECT_FALSE(exists(name.substr(0, cut)));
  }
}

TEST(ResultFile, LongNameThatCannotBeCreated) {
  const Probe probe;
  const std::string name = longDirectory(probe.dir()) + "/missing/result.txt";
  // The comment, the message and the name, is cut to 255 characters, and the
  // line " " + comment + " " + CR LF again to 255: one space and the first
  // 254 characters of the comment remain.
  const std::string comment = cannotCreate + name;
  expectReport(probe.run("F1 note", "", name), 5, failure + " " + firstChars(comment, 254));
  EXPECT_FALSE(exists(name));
}

}  // namespace
