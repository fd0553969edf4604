// SPDX-License-Identifier: MIT
// Start-up end to end: the command line of intcheck and of verdict_probe, the
// usage report, and how each test file is opened by its role.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace {

using namespace intcheck::testing::checkerText;
using intcheck::testing::expectReport;
using intcheck::testing::builtProgram;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;

const std::string kIntcheck = builtProgram("intcheck");
const std::string kProbe = builtProgram("verdict_probe");

// intcheck's report on an accepted answer: its rule ran.
const std::string kAccepted = consoleReport(ok, "");

RunResult run(const std::string& program, const std::vector<std::string>& arguments,
              const std::optional<std::string>& programName = std::nullopt) {
  RunSetup setup;
  setup.arguments = arguments;
  if (programName) {
    setup.setProgramName = true;
    setup.programName = *programName;
  }
  return intcheck::testing::runProgram(program, setup);
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

// The usage report when the program's name, stripped through its last
// backslash, is `shown`.
std::string usageReport(const std::string& shown) { return consoleReport(failure, usage(shown)); }

// Test files of one run: a probe script as the input, an output, an answer.
struct Files {
  TempDir dir;
  std::string input = dir.file("in.txt");
  std::string output = dir.file("out.txt");
  std::string answer = dir.file("ans.txt");
  std::string result = dir.file("result.txt");

  explicit Files(const std::string& script = "F1 x", const std::string& outputBytes = "",
        const std::string& answerBytes = "") {
    dir.write("in.txt", script);
    dir.write("out.txt", outputBytes);
    dir.write("ans.txt", answerBytes);
  }
};

TEST(StartUp, UsageForWrongArgumentCount) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::programName;
  const Files files;
  const std::vector<std::vector<std::string>> commandLines = {
      {},
      {files.input},
      {files.input, files.output},
      {files.input, files.output, files.answer, files.result, "extra"},
      {files.input, files.output, files.answer, files.result, "extra", "more"},
  };
  for (const auto& arguments : commandLines) {
    SCOPED_TRACE(std::to_string(arguments.size()) + " arguments");
    for (const std::string& program : {kIntcheck, kProbe}) {
      SCOPED_TRACE(program);
      // The program's path has slashes only, so it is shown whole.
      expectReport(run(program, arguments), 5, usageReport(program));
      EXPECT_FALSE(exists(files.result));
    }
  }
}

TEST(StartUp, UsageShowsProgramNameAfterLastBackslash) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::programName;
  struct Case {
    std::string argv0;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"/usr/local/judge/intcheck", "/usr/local/judge/intcheck"},
      {"C:\\judge\\bin\\intcheck.exe", "intcheck.exe"},
      {"D:intcheck", "D:intcheck"},
      {"D:\\intcheck", "intcheck"},
      {"a\\b/c\\d/e", "d/e"},
      {"judge\\", ""},
      {"", ""},
      // argv[0] is cut to 255 first, then stripped: a backslash past the cut
      // no longer counts.
      {std::string(300, 'a'), std::string(255, 'a')},
      {std::string(270, 'a') + "\\tail", std::string(255, 'a')},
      {std::string(100, 'b') + "\\" + std::string(199, 'c'), std::string(154, 'c')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("argv[0] \"" + c.argv0 + "\"");
    expectReport(run(kIntcheck, {"one", "two"}, c.argv0), 5, usageReport(c.shown));
  }
}

TEST(StartUp, UsageWithLongProgramNameIsCut) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::programName;
  // The header has 66 characters; with CR LF and the leading space of the
  // line, 255 - 1 - 66 - 2 = 186 characters of the program's name are left
  // and the whole " <input file> ..." part is gone.
  expectReport(run(kIntcheck, {}, std::string(300, 'a')), 5,
               failure + " " + usageHeader + "\r\n" + std::string(186, 'a'));
}

TEST(StartUp, ThreeOrFourArguments) {
  const Files files("F1 x", "5", "5");
  // Three: the report goes to the console.
  expectReport(run(kProbe, {files.input, files.output, files.answer}), 1,
               consoleReport(wa, "x"));
  EXPECT_FALSE(exists(files.result));
  // Four: the fourth names the result file.
  expectReport(run(kProbe, {files.input, files.output, files.answer, files.result}), 0, "");
  EXPECT_EQ(readFile(files.result), resultFile(1, wa, "x"));
  // The same for intcheck.
  std::filesystem::remove(files.result);
  expectReport(run(kIntcheck, {files.input, files.output, files.answer}), 0, kAccepted);
  EXPECT_FALSE(exists(files.result));
  expectReport(run(kIntcheck, {files.input, files.output, files.answer, files.result}), 0, "");
  EXPECT_EQ(readFile(files.result), resultFile(0, ok, ""));
}

TEST(StartUp, NamesAreTakenAsGiven) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::names;
  // Spaces, tabs and quotation marks are part of a name. Each run has all
  // three such files read: the script from the input, blanks from the
  // output (else "Отсутствует файл"), and the verdict lands in the result.
  for (const std::string& stem : {std::string("a b \"c\""), std::string("\"quoted\""),
                                  std::string("tab\there  'two'")}) {
    SCOPED_TRACE(stem);
    const TempDir dir;
    const std::string input = dir.write(stem + " in", "F0 x");
    const std::string output = dir.write(stem + " out", " \r\n");
    const std::string answer = dir.write(stem + " ans", "");
    const std::string result = dir.file(stem + " result");
    expectReport(run(kProbe, {input, output, answer, result}), 0, "");
    EXPECT_EQ(readFile(result), resultFile(0, ok, "x"));
  }
}

TEST(StartUp, EmptyArgumentCannotBeOpened) {
  const Files files("A", "5", "5");
  // As the output: a presentation error quoting the empty name.
  expectReport(run(kIntcheck, {files.input, "", files.answer}), 2,
               consoleReport(pe, missingFile));
  // As the input: nothing is reported and the rule runs.
  expectReport(run(kIntcheck, {"", files.output, files.answer}), 0, kAccepted);
  // As the answer: at its end from the start.
  expectReport(run(kProbe, {files.input, files.output, ""}), 5, fileFailure(readPastEnd, ""));
  // As the result file: a name was given, and no file can be created by it,
  // so a judge that meant to read a result file learns of it at once.
  const Files wrong("F1 x");
  expectReport(run(kProbe, {wrong.input, wrong.output, wrong.answer, ""}), 5,
               consoleReport(failure, cannotCreate));
}

TEST(StartUp, MissingOutputIsPresentationError) {
  // The output is opened before the answer, so what the answer is does not
  // matter: /proc/self/mem opens but fails its first read, which would be a
  // checker failure had it been opened.
  const Files files;
  const std::string missing = files.dir.file("no-output.txt");
  const std::string report = consoleReport(pe, missingFile + missing);
  for (const std::string& answer :
       {files.answer, files.dir.file("no-answer.txt"), std::string("/proc/self/mem")}) {
    SCOPED_TRACE("answer " + answer);
    for (const std::string& program : {kIntcheck, kProbe})
      expectReport(run(program, {files.input, missing, answer}), 2, report);
  }
  // With a result file the presentation error is written there.
  expectReport(run(kIntcheck, {files.input, missing, files.answer, files.result}), 0, "");
  EXPECT_EQ(readFile(files.result), resultFile(2, pe, missingFile + missing));
}

TEST(StartUp, InputIsOpenedBeforeOutput) {
  // A failing first read of the input comes before the missing output.
  const Files files;
  expectReport(run(kIntcheck, {"/proc/self/mem", files.dir.file("no-output.txt"), files.answer}), 5,
               fileFailure(readError, "/proc/self/mem"));
}

TEST(StartUp, MissingInputOrAnswerGoesOn) {
  const Files files("F1 x", "5", "5");
  const std::string missing = files.dir.file("missing.txt");
  // The probe's script is its input, so a missing input is shown with
  // intcheck: only its rule gives this report.
  expectReport(run(kIntcheck, {missing, files.output, files.answer}), 0, kAccepted);
  // A missing answer changes nothing until it is read...
  expectReport(run(kProbe, {files.input, files.output, missing}), 1, consoleReport(wa, "x"));
  // ...and then it is at its end.
  files.dir.write("in.txt", "A");
  expectReport(run(kProbe, {files.input, files.output, missing}), 5,
               fileFailure(readPastEnd, missing));
}

TEST(StartUp, ReadPastEndByRole) {
  struct Case {
    const char* script;
    std::string comment;  // after "ОШИБКА "
  };
  const Files files("", "12 3\r\n", "45\r\n");
  const std::vector<Case> cases = {
      {"I", readPastEnd + " (" + files.input + ")"},
      {"Ixyz", readPastEnd + " (" + files.input + ")"},
      {"O", readPastEnd},
      {"A", readPastEnd + " (" + files.answer + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    files.dir.write("in.txt", c.script);
    const std::string report = consoleReport(failure, c.comment);
    expectReport(run(kProbe, {files.input, files.output, files.answer}), 5, report);
    // A failure goes to the console even with a result file named.
    expectReport(run(kProbe, {files.input, files.output, files.answer, files.result}), 5, report);
    EXPECT_FALSE(exists(files.result));
  }
}

TEST(StartUp, EndMarkerEndsFileData) {
  // Input: the probe's comment runs to the end of the script's data.
  {
    const Files files("F1 abc\x1a" "def");
    expectReport(run(kProbe, {files.input, files.output, files.answer}), 1,
                 consoleReport(wa, "abc"));
  }
  // Output: what follows the byte 26 is not left over.
  {
    const Files files("F0 x", " \r\n\x1a" "junk");
    expectReport(run(kProbe, {files.input, files.output, files.answer}), 0, consoleReport(ok, "x"));
  }
  // Answer: only its end can be seen, which is the same as for a plain "7"
  // and for an empty file.
  {
    const Files files("A");
    const std::string report = fileFailure(readPastEnd, files.answer);
    for (const std::string& answer : {std::string("7\x1a" "8"), std::string("7"),
                                      std::string("\x1a" "78"), std::string("")}) {
      SCOPED_TRACE(answer);
      files.dir.write("ans.txt", answer);
      expectReport(run(kProbe, {files.input, files.output, files.answer}), 5, report);
    }
  }
}

// A directory path of more than 255 characters made of components that each
// fit a file name, created under `dir`.
std::string longDirectory(const TempDir& dir) {
  std::string path = dir.path();
  for (char letter : {'d', 'e', 'f'}) path += "/" + std::string(100, letter);
  std::filesystem::create_directories(path);
  return path;
}

TEST(StartUp, LongNamesOpenWhole) {
  const Files files("F0 x");
  const std::string where = longDirectory(files.dir);
  const std::string input = where + "/in.txt";
  const std::string output = where + "/out.txt";
  ASSERT_GT(input.size(), 255u);
  std::filesystem::copy_file(files.input, input);
  std::ofstream(output, std::ios::binary) << " \r\n";
  // Both are read: the script from the input, blanks only from the output.
  expectReport(run(kProbe, {input, output, files.answer}), 0, consoleReport(ok, "x"));
  // The output holds more than blanks, so its data was read.
  std::ofstream(output, std::ios::binary | std::ios::trunc) << "junk";
  expectReport(run(kProbe, {input, output, files.answer}), 2, consoleReport(pe, extraData));
}

TEST(StartUp, LongMissingNamesAreCutInComments) {
  const Files files("A");
  const std::string missing = longDirectory(files.dir) + "/missing.txt";
  ASSERT_GT(missing.size(), 255u);
  // Output: "Отсутствует файл " and the name, cut to 255, then the line again.
  expectReport(run(kProbe, {files.input, missing, files.answer}), 2,
               consoleReport(pe, missingFile + missing));
  // The result file holds the comment as cut to 255, no further.
  expectReport(run(kProbe, {files.input, missing, files.answer, files.result}), 0, "");
  EXPECT_EQ(readFile(files.result),
            resultFileBytes("2", toCp866(pe), (toCp866(missingFile) + missing).substr(0, 255)));
  // Answer: the closing parenthesis and the end of the name are lost.
  expectReport(run(kProbe, {files.input, files.output, missing}), 5,
               fileFailure(readPastEnd, missing));
}

}  // namespace
