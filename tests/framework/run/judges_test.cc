// SPDX-License-Identifier: MIT
// The judge protocols end to end: the same (answer, output) pairs and the
// same scripted verdicts through intcheck-kattis, intcheck-cms and
// intcheck-ejudge (and the probe's three), each run read as its judge reads
// it: Kattis and DOMjudge by the exit status (42, 43, anything else a judge
// error) and judgemessage.txt; CMS by its outcome line and the first line of
// standard error; ejudge by the status and the log. Then each protocol's own
// edges: the feedback folder, the command line, the rule's arguments, a long
// blank tail on standard input, an outcome that cannot be written.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/judge_reading.h"
#include "tests/support/program_run.h"

namespace {

using namespace intcheck::testing::checkerText;
using intcheck::testing::builtProgram;
using intcheck::testing::canRunAsNobody;
using intcheck::testing::cmsAcceptsMessage;
using intcheck::testing::cmsExpected;
using intcheck::testing::cmsGlyphs;
using intcheck::testing::CmsReading;
using intcheck::testing::ejudgeExpected;
using intcheck::testing::EjudgeReading;
using intcheck::testing::faultsReach;
using intcheck::testing::InputSource;
using intcheck::testing::judgeGlyphs;
using intcheck::testing::kattisRecorded;
using intcheck::testing::KattisReading;
using intcheck::testing::kattisUnrecorded;
using intcheck::testing::readAsCms;
using intcheck::testing::readAsEjudge;
using intcheck::testing::readAsKattis;
using intcheck::testing::ReportTexts;
using intcheck::testing::russianTexts;
using intcheck::testing::englishTexts;
using intcheck::testing::RunEnd;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;

// The statuses each judge reads.
constexpr int kattisAccepted = 42;
constexpr int kattisRejected = 43;
constexpr int kattisJudgeError = 5;
constexpr int cmsFailed = 5;
constexpr int ejudgeOk = 0;
constexpr int ejudgeWa = 5;
constexpr int ejudgePe = 4;
constexpr int ejudgeCheckFailed = 6;

// The outcome lines of CMS, and the empty one of a failed evaluation.
const std::string cmsCorrect = "1.0";
const std::string cmsWrong = "0.0";
const std::string cmsNone;

// What CMS shows for a correct output: its own words.
const std::string cmsSuccess = "translate:success";

// Standard input of the CMS and ejudge runs, which read none: were it taken
// for the contestant's output, the verdicts would change.
const std::string kNotTheOutput = "0 standard input is no test file\n";

RunEnd endOf(const RunResult& result) {
  return {result.exitStatus, result.signal, result.standardOutput, result.standardError};
}

// The comment of a token that is no integer, with the token's code page 866
// bytes shown through `glyphs` (judgeGlyphs, or cmsGlyphs for CMS).
std::string notAnIntegerShown(const std::string& token,
                              std::string (*glyphs)(const std::string&)) {
  return "Вместо \"" + glyphs(token) + "\" ожидалось целое число";
}

// The report of a checker failure about the answer file: "(<name>)" after
// the comment, where `{answer}` stands for the file's name until the run.
const std::string kAnswerName = "{answer}";
std::string answerFailure(const std::string& comment,
                          const ReportTexts& t = intcheck::testing::russianTexts()) {
  return t.failure + " " + comment + " (" + kAnswerName + ")";
}

// `line` with `{answer}` turned into the name `answer` as a report shows it,
// through `glyphs`.
std::string namingAnswer(std::string line, const std::string& answer,
                         std::string (*glyphs)(const std::string&) = judgeGlyphs) {
  const std::size_t at = line.find(kAnswerName);
  if (at != std::string::npos) line.replace(at, kAnswerName.size(), glyphs(answer));
  return line;
}

// A test run through every protocol: the test's files (the input a probe's
// script, the answer absent when unset) and the verdict each judge reads.
struct JudgedCase {
  std::string what;
  std::string input;
  std::optional<std::string> answer;
  std::string output;
  int kattis;              // 42, 43, or 5 (a judge error)
  std::string cmsOutcome;  // cmsCorrect, cmsWrong, or cmsNone (exit 5)
  int ejudge;              // 0, 5, 4 or 6
  // The report line without its line feed, in UTF-8, as Kattis's judge
  // message and ejudge's log hold it (and CMS's message, unless the outcome
  // is correct or cmsReport is set).
  std::string report;
  // CMS's message when it differs from `report` for another reason than a
  // correct outcome: the glyphs CMS refuses shown as "?".
  std::string cmsReport = {};
  // The answer file's name in the test's folder.
  std::string answerName = "answer.txt";
};

// The files of one case in a fresh folder, with an empty feedback folder.
struct CaseFiles {
  TempDir dir;
  std::string input;
  std::string output;
  std::string answer;
  std::string feedback = dir.file("feedback");

  explicit CaseFiles(const JudgedCase& c)
      : input(dir.write("input.txt", c.input)),
        output(dir.write("output.txt", c.output)),
        answer(c.answer ? dir.write(c.answerName, *c.answer) : dir.file(c.answerName)) {
    std::filesystem::create_directory(feedback);
  }
};

RunResult runWith(const std::string& program, std::vector<std::string> arguments,
                  const std::string& standardInput) {
  RunSetup setup;
  setup.arguments = std::move(arguments);
  setup.standardInput = standardInput;
  return intcheck::testing::runProgram(builtProgram(program), setup);
}

// Runs `c` through the three judge programs of `checker` and compares each
// run with its judge's reading of the case.
void expectJudged(const std::string& checker, const JudgedCase& c) {
  SCOPED_TRACE(checker + ": " + c.what);
  {
    const CaseFiles files(c);
    const RunResult run =
        runWith(checker + "-kattis", {files.input, files.answer, files.feedback}, c.output);
    EXPECT_EQ(readAsKattis(endOf(run), files.feedback),
              kattisRecorded(c.kattis, namingAnswer(c.report, files.answer) + "\n"))
        << "Kattis";
  }
  {
    const CaseFiles files(c);
    const RunResult run =
        runWith(checker + "-cms", {files.input, files.answer, files.output}, kNotTheOutput);
    const std::string message = c.cmsOutcome == cmsCorrect ? cmsSuccess
                                : c.cmsReport.empty()      ? c.report
                                                           : c.cmsReport;
    EXPECT_EQ(readAsCms(endOf(run)),
              cmsExpected(c.cmsOutcome, cmsFailed,
                          namingAnswer(message, files.answer, cmsGlyphs) + "\n"))
        << "CMS";
  }
  {
    const CaseFiles files(c);
    const RunResult run =
        runWith(checker + "-ejudge", {files.input, files.output, files.answer}, kNotTheOutput);
    EXPECT_EQ(readAsEjudge(endOf(run)),
              ejudgeExpected(c.ejudge, namingAnswer(c.report, files.answer) + "\n"))
        << "ejudge";
  }
}

// The integer rule's cases in the language of `t`.
std::vector<JudgedCase> integerRuleCases(const ReportTexts& t) {
  const std::string answerEnd = answerFailure(t.endOfData, t);
  return {
      {"equal", "", "5", "5\n", 42, cmsCorrect, ejudgeOk, t.ok},
      {"equal among blanks", "", "-7\n", "\n \t-7\r\n\r\n ", 42, cmsCorrect, ejudgeOk, t.ok},
      {"equal, hexadecimal", "", "255", "$FF", 42, cmsCorrect, ejudgeOk, t.ok},
      {"greater", "", "5", "6\n", 43, cmsWrong, ejudgeWa, t.wa + " " + t.tooMany},
      {"smaller", "", "5", "4\n", 43, cmsWrong, ejudgeWa, t.wa + " " + t.tooFew},
      {"no integer", "", "5", "5.0\n", 43, cmsWrong, ejudgePe,
       t.pe + " " + t.notAnInteger("5.0")},
      {"too long a token", "", "5", std::string(256, '5'), 43, cmsWrong, ejudgePe,
       t.pe + " " + t.tooLong},
      {"extra data", "", "5", "5 5\n", 43, cmsWrong, ejudgePe, t.pe + " " + t.extraData},
      {"empty output", "", "5", "", 43, cmsWrong, ejudgePe, t.pe + " " + t.endOfData},
      {"blank output", "", "5", " \r\n\t\n", 43, cmsWrong, ejudgePe, t.pe + " " + t.endOfData},
      {"missing answer", "", std::nullopt, "5", 5, cmsNone, ejudgeCheckFailed, answerEnd},
      {"empty answer", "", "", "5", 5, cmsNone, ejudgeCheckFailed, answerEnd},
      {"malformed answer", "", "x5", "5", 5, cmsNone, ejudgeCheckFailed,
       answerFailure(t.notAnInteger("x5"), t)},
  };
}

// The same rule in both languages: the English programs are built with the
// words "language en", the only way CMS has to get them.
TEST(JudgeVerdicts, IntegerRule) {
  for (const JudgedCase& c : integerRuleCases(russianTexts())) expectJudged("intcheck", c);
  for (const JudgedCase& c : integerRuleCases(englishTexts()))
    expectJudged("intcheck_english", c);
}

// The probe's cases in the language of `t`: every kind of verdict, the
// partial codes and their numbers, the two invalid codes, a rule without a
// verdict and one that throws.
std::vector<JudgedCase> everyKindOfCode(const ReportTexts& t) {
  const std::string badCode = t.failure + " " + t.badCode;
  std::vector<JudgedCase> cases = {
      {"ok", "F0 ", "", "", 42, cmsCorrect, ejudgeOk, t.ok},
      {"ok with a comment", "F0 fine", "", "", 42, cmsCorrect, ejudgeOk, t.ok + " fine"},
      {"ok with more output", "F0 ", "", "junk", 43, cmsWrong, ejudgePe,
       t.pe + " " + t.extraData},
      {"wrong answer", "F1 " + toCp866(tooMany), "", "", 43, cmsWrong, ejudgeWa,
       t.wa + " " + tooMany},
      {"wrong answer without comment", "F1 ", "", "", 43, cmsWrong, ejudgeWa, t.wa},
      {"presentation error", "F2 bad", "", "", 43, cmsWrong, ejudgePe, t.pe + " bad"},
      {"partial 6", "F6 half", "", "", 43, cmsWrong, ejudgeWa, t.partial("") + " half"},
      {"partial 7", "F7 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("1") + " x"},
      {"partial 127", "F127 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("121") + " x"},
      {"partial -1", "F-1 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("-7") + " x"},
      {"partial -128", "F-128 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("-134") + " x"},
      {"invalid 3", "F3 x", "", "", 5, cmsNone, ejudgeCheckFailed, badCode},
      {"invalid 4", "F4 x", "", "", 5, cmsNone, ejudgeCheckFailed, badCode},
      {"failure", "F5 broken", "", "", 5, cmsNone, ejudgeCheckFailed, t.failure + " broken"},
      {"no verdict", "R", "", "", 5, cmsNone, ejudgeCheckFailed,
       t.failure + " " + t.silentRule},
      // finishPartial sees the whole number: one that names no partial
      // verdict (250 and -6 would wrap to Ok in the 8-bit code) is a failure.
      {"partial number 0", "P0 half", "", "", 43, cmsWrong, ejudgeWa, t.partial("") + " half"},
      {"partial number 121", "P121 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("121") + " x"},
      {"partial number -7", "P-7 x", "", "", 43, cmsWrong, ejudgeWa, t.partial("-7") + " x"},
      {"partial number -134", "P-134 x", "", "", 43, cmsWrong, ejudgeWa,
       t.partial("-134") + " x"},
      // An exception out of the rule is the checker's failure, never an abort.
      {"exception with what()", "Tvector::at: 5 >= 3", "", "", 5, cmsNone, ejudgeCheckFailed,
       t.failure + " " + t.thrown + ": vector::at: 5 >= 3"},
      {"exception with UTF-8 what()", "Tнет места", "", "", 5, cmsNone, ejudgeCheckFailed,
       t.failure + " " + t.thrown + ": нет места"},
      {"exception without what()", "N", "", "", 5, cmsNone, ejudgeCheckFailed,
       t.failure + " " + t.thrown},
  };
  for (const std::string number : {"250", "-6", "-1", "122", "-135", "2147483647"})
    cases.push_back({"partial number " + number, "P" + number + " x", "", "", 5, cmsNone,
                     ejudgeCheckFailed, badCode});
  return cases;
}

TEST(JudgeVerdicts, EveryKindOfCode) {
  for (const JudgedCase& c : everyKindOfCode(russianTexts())) expectJudged("verdict_probe", c);
  for (const JudgedCase& c : everyKindOfCode(englishTexts()))
    expectJudged("verdict_probe_english", c);
}

// The bytes 0x00 to 0xFF, but for `except`.
std::string bytesFrom(int first, int last, const std::string& except) {
  std::string text;
  for (int byte = first; byte <= last; ++byte)
    if (except.find(static_cast<char>(byte)) == std::string::npos)
      text += static_cast<char>(byte);
  return text;
}

// Each byte quoted in a report: the contestant's token, the jury's token,
// an answer file's name and a comment hold every byte between them (a token
// holds no blank and no 26, which ends a file's data; a name holds them). Each
// report stays one line with every byte as its glyph, and CMS's message
// holds no character that CMS refuses.
TEST(JudgeVerdicts, EveryByteQuoted) {
  const std::string blanksAnd26("\t\n\r \x1a");
  const std::string low = bytesFrom(0x00, 0x7F, blanksAnd26);
  const std::string high = bytesFrom(0x80, 0xFF, "");
  const std::string comment = bytesFrom(0x00, 0xFF, "\x1a");
  std::vector<JudgedCase> cases;
  for (const std::string& token : {low, high}) {
    cases.push_back({"contestant's token", "", "5", token + "\n", 43, cmsWrong, ejudgePe,
                     pe + " " + notAnIntegerShown(token, judgeGlyphs),
                     pe + " " + notAnIntegerShown(token, cmsGlyphs)});
    cases.push_back({"jury's token", "", token, "5", 5, cmsNone, ejudgeCheckFailed,
                     answerFailure(notAnIntegerShown(token, judgeGlyphs)),
                     answerFailure(notAnIntegerShown(token, cmsGlyphs))});
  }
  cases.push_back({"blanks and 26 in a missing answer's name", "", std::nullopt, "5", 5,
                   cmsNone, ejudgeCheckFailed, answerFailure(endOfData), {},
                   "answer" + blanksAnd26 + ".txt"});
  for (const JudgedCase& c : cases) expectJudged("intcheck", c);

  const std::vector<JudgedCase> probeCases = {
      {"every byte in a wrong answer's comment", "F1 " + comment, "", "", 43, cmsWrong,
       ejudgeWa, wa + " " + judgeGlyphs(comment), wa + " " + cmsGlyphs(comment)},
      {"every byte in a failure's comment", "F5 " + comment, "", "", 5, cmsNone,
       ejudgeCheckFailed, failure + " " + judgeGlyphs(comment),
       failure + " " + cmsGlyphs(comment)},
  };
  for (const JudgedCase& c : probeCases) expectJudged("verdict_probe", c);
}

// The glyphs the reports are compared with: the platform's table, the four
// codes that act on a console shown too, and for CMS the six glyphs in its
// refused range replaced.
TEST(JudgeVerdicts, GlyphsOfTheReports) {
  EXPECT_EQ(judgeGlyphs(std::string("\x00\x07\x08\x0a\x0d\x1a\x1b\x7f", 8)), "␀•◘◙♪→←⌂");
  EXPECT_EQ(judgeGlyphs("\x14\x15\xf8\xfa\xfd\xff"), "¶§°·¤\u00A0");
  EXPECT_EQ(cmsGlyphs("\x14\x15\xf8\xfa\xfd\xff"), "??????");
  EXPECT_EQ(judgeGlyphs("\x80\xaf\xb0\xdf\xe0\xef\xf0\xf9\xfb\xfe"), "Ап░▀ряЁ∙√■");
  for (int byte = 0; byte <= 0xFF; ++byte) {
    const std::string one(1, static_cast<char>(byte));
    EXPECT_TRUE(cmsAcceptsMessage(cmsGlyphs(one))) << byte;
    if (byte != '?') {
      EXPECT_EQ(cmsGlyphs(one) == "?", !cmsAcceptsMessage(judgeGlyphs(one))) << byte;
    }
  }
  EXPECT_FALSE(cmsAcceptsMessage("two\nlines"));
  EXPECT_FALSE(cmsAcceptsMessage("\xd0"));  // a cut UTF-8 sequence
}

// ---- Kattis and DOMjudge: the feedback folder --------------------------------

// A pair for each outcome, run with a feedback folder given as `folder`.
struct FeedbackRun {
  std::string answer;
  std::string output;
  int status;
  std::string report;
};

const std::vector<FeedbackRun> kFeedbackRuns = {
    {"5", "5", kattisAccepted, ok},
    {"5", "6", kattisRejected, wa + " " + tooMany},
    {"", "5", kattisJudgeError, answerFailure(endOfData)},
};

RunResult runKattis(const std::vector<std::string>& arguments, const std::string& output,
                    bool asNobody = false) {
  RunSetup setup;
  setup.arguments = arguments;
  setup.standardInput = output;
  setup.asNobody = asNobody;
  return intcheck::testing::runProgram(builtProgram("intcheck-kattis"), setup);
}

// The report of a judge message that cannot be written into `folder`.
std::string cannotRecord(const std::string& folder) {
  const std::string separator = folder.empty() || folder.back() != '/' ? "/" : "";
  return failure + " Невозможно создать файл с результатом проверки " + folder + separator +
         "judgemessage.txt\n";
}

// The folder's name with or without its trailing separator: the file is
// joined with one "/" either way, and a message left by an earlier run is
// replaced whole.
TEST(KattisFeedback, FolderWithOrWithoutSeparator) {
  for (const std::string ending : {"", "/"}) {
    for (const FeedbackRun& r : kFeedbackRuns) {
      SCOPED_TRACE("folder ending \"" + ending + "\", answer \"" + r.answer + "\"");
      TempDir dir;
      const std::string input = dir.write("input.txt", "");
      const std::string answer = dir.write("answer.txt", r.answer);
      const std::string feedback = dir.file("feedback");
      std::filesystem::create_directory(feedback);
      dir.write("feedback/judgemessage.txt", std::string(4000, 'x') + "\n");
      const RunResult run = runKattis({input, answer, feedback + ending}, r.output);
      EXPECT_EQ(readAsKattis(endOf(run), feedback),
                kattisRecorded(r.status, namingAnswer(r.report, answer) + "\n"));
    }
  }
}

// DOMjudge passes every path relative to the working folder.
TEST(KattisFeedback, RelativePaths) {
  TempDir dir;
  dir.write("input.txt", "");
  dir.write("answer.txt", "5");
  std::filesystem::create_directory(dir.file("feedback"));
  const std::filesystem::path from = std::filesystem::current_path();
  const auto relative = [&](const std::string& name) {
    return std::filesystem::relative(dir.file(name), from).string();
  };
  ASSERT_NE(relative("feedback").front(), '/');
  const RunResult run =
      runKattis({relative("input.txt"), relative("answer.txt"), relative("feedback") + "/"},
                "6\n");
  EXPECT_EQ(readAsKattis(endOf(run), dir.file("feedback")),
            kattisRecorded(kattisRejected, wa + " " + tooMany + "\n"));
}

// A judge message that cannot be written is a judge error whatever the
// verdict was, with the report of that on standard error: the folder is
// missing, is a file, or is not writable.
TEST(KattisFeedback, FolderThatCannotTakeTheMessage) {
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string file = dir.write("file", "not a folder");
  const std::string missing = dir.file("missing");
  for (const std::string& folder : {missing, missing + "/", file, file + "/"}) {
    for (const FeedbackRun& r : kFeedbackRuns) {
      SCOPED_TRACE(folder + ", answer \"" + r.answer + "\"");
      const std::string answer = dir.write("answer.txt", r.answer);
      const RunResult run = runKattis({input, answer, folder}, r.output);
      EXPECT_EQ(readAsKattis(endOf(run), folder),
                kattisUnrecorded(kattisJudgeError, cannotRecord(folder)));
    }
  }
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(intcheck::testing::readFile(file), "not a folder");
}

// judgemessage.txt already in the folder as a symbolic link (to a file
// elsewhere, which keeps its bytes) or as a FIFO that nobody reads: the
// message is not written through either, and at once, so the run is the
// judge error of a message that cannot be written.
TEST(KattisFeedback, MessageFileThatIsNoFile) {
  for (const bool link : {true, false}) {
    for (const FeedbackRun& r : kFeedbackRuns) {
      SCOPED_TRACE(std::string(link ? "a link" : "a FIFO") + ", answer \"" + r.answer + "\"");
      TempDir dir;
      const std::string input = dir.write("input.txt", "");
      const std::string answer = dir.write("answer.txt", r.answer);
      const std::string elsewhere = dir.write("elsewhere.txt", "kept\n");
      const std::string feedback = dir.file("feedback");
      std::filesystem::create_directory(feedback);
      const std::string message = feedback + "/judgemessage.txt";
      if (link) {
        std::filesystem::create_symlink(elsewhere, message);
      } else {
        ASSERT_EQ(::mkfifo(message.c_str(), 0666), 0);
      }
      RunSetup setup;
      setup.arguments = {input, answer, feedback};
      setup.standardInput = r.output;
      // A create that waited for the FIFO's reader would be killed here.
      setup.hangGuardMs = 120000;
      const RunResult run =
          intcheck::testing::runProgram(builtProgram("intcheck-kattis"), setup);
      KattisReading expected = kattisUnrecorded(kattisJudgeError, cannotRecord(feedback));
      // The judge reads the message through the link: the other file's bytes.
      if (link) expected.judgeMessage = "kept\n";
      EXPECT_EQ(readAsKattis(endOf(run), feedback, {"judgemessage.txt"}), expected);
      EXPECT_TRUE(link ? std::filesystem::is_symlink(message) : std::filesystem::is_fifo(message));
      EXPECT_EQ(intcheck::testing::readFile(elsewhere), "kept\n");
    }
  }
}

TEST(KattisFeedback, FolderNotWritable) {
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  ::chmod(feedback.c_str(), 0555);
  for (const FeedbackRun& r : kFeedbackRuns) {
    SCOPED_TRACE("answer \"" + r.answer + "\"");
    const std::string answer = dir.write("answer.txt", r.answer);
    const RunResult run = runKattis({input, answer, feedback}, r.output, true);
    EXPECT_EQ(readAsKattis(endOf(run), feedback),
              kattisUnrecorded(kattisJudgeError, cannotRecord(feedback)));
  }
}

// An empty feedback folder names no folder: nothing is written anywhere,
// least of all at the top of the file system.
TEST(KattisFeedback, EmptyFolderName) {
  TempDir dir;
  const bool rootHadOne = std::filesystem::exists("/judgemessage.txt");
  const RunResult run =
      runKattis({dir.write("input.txt", ""), dir.write("answer.txt", "5"), ""}, "5");
  EXPECT_EQ(run.exitStatus, kattisJudgeError);
  EXPECT_EQ(run.standardOutput, "");
  // The message quotes the file as it was joined: with nothing before it.
  EXPECT_EQ(run.standardError,
            failure + " Невозможно создать файл с результатом проверки judgemessage.txt\n");
  EXPECT_EQ(std::filesystem::exists("/judgemessage.txt"), rootHadOne);
}

// The report line of a judge program's usage failure: the usage text with
// its CR LF as glyphs, the program's path and its `arguments`.
std::string judgeUsage(const std::string& program, const std::string& arguments,
                       const ReportTexts& t = russianTexts()) {
  return t.failure + " " + t.usageHeader + "♪◙" + program + arguments + "\n";
}

// The failures in English, as the programs built with "language en" give
// them: each judge's usage line, ejudge's word about use_corr, CMS's outcome
// that cannot be written, and the failures about files.
TEST(EnglishReports, Failures) {
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string answer = dir.write("answer.txt", "5");
  const ReportTexts& t = englishTexts();
  const std::string kattis = builtProgram("intcheck_english-kattis");
  EXPECT_EQ(readAsKattis(endOf(runWith("intcheck_english-kattis", {input, answer}, "5")),
                         dir.file("none")),
            kattisUnrecorded(kattisJudgeError,
                             judgeUsage(kattis,
                                        " <input file> <answer file> <feedback dir> "
                                        "[<arguments>...] < <output>",
                                        t)));
  const std::string cms = builtProgram("intcheck_english-cms");
  EXPECT_EQ(readAsCms(endOf(runWith("intcheck_english-cms", {input, answer}, ""))),
            cmsExpected(cmsNone, cmsFailed,
                        judgeUsage(cms, " <input file> <correct output> <contestant output>",
                                   t)));
  const std::string ejudge = builtProgram("intcheck_english-ejudge");
  EXPECT_EQ(readAsEjudge(endOf(runWith("intcheck_english-ejudge", {input}, ""))),
            ejudgeExpected(ejudgeCheckFailed,
                           judgeUsage(ejudge, " <input file> <output file> <answer file>", t)));
  EXPECT_EQ(readAsEjudge(endOf(runWith("intcheck_english-ejudge", {input, answer}, ""))),
            ejudgeExpected(ejudgeCheckFailed,
                           "FAIL No answer file given: set use_corr = 1 in the problem's "
                           "settings\n"));
  RunSetup full;
  full.arguments = {input, answer, answer};
  full.fullOutput = true;
  EXPECT_EQ(readAsCms(endOf(intcheck::testing::runProgram(cms, full))),
            cmsExpected(cmsNone, cmsFailed,
                        "FAIL Cannot write the outcome to standard output\n"));
  // The files' failures: a missing output, a result file or judge message
  // that cannot be created, a standard input that cannot be read, reading
  // past the end.
  const std::string native = builtProgram("intcheck_english");
  const std::string missing = dir.file("missing");
  RunSetup files;
  files.arguments = {input, missing, answer};
  intcheck::testing::expectReport(intcheck::testing::runProgram(native, files), 2,
                                  intcheck::testing::checkerText::consoleReport(
                                      t.pe, "Missing file " + missing));
  files.arguments = {input, answer, answer, missing + "/result.txt"};
  intcheck::testing::expectReport(
      intcheck::testing::runProgram(native, files), 5,
      intcheck::testing::checkerText::consoleReport(
          t.failure, "Cannot create the result file " + missing + "/result.txt"));
  EXPECT_EQ(readAsKattis(endOf(runWith("intcheck_english-kattis", {input, answer, missing}, "5")),
                         missing),
            kattisUnrecorded(kattisJudgeError,
                             "FAIL Cannot create the result file " + missing +
                                 "/judgemessage.txt\n"));
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  RunSetup directory;
  directory.arguments = {input, answer, feedback};
  directory.input = intcheck::testing::InputSource::Directory;
  directory.inputPath = dir.path();
  EXPECT_EQ(readAsKattis(endOf(intcheck::testing::runProgram(kattis, directory)), feedback),
            kattisRecorded(kattisJudgeError, "FAIL Cannot open the file stdin\n"));
  RunSetup pastEnd;
  pastEnd.arguments = {dir.write("script.txt", "A"), answer, answer};
  intcheck::testing::expectReport(
      intcheck::testing::runProgram(builtProgram("verdict_probe_english"), pastEnd), 5,
      intcheck::testing::checkerText::consoleReport(
          t.failure, "Read past the end of the file (" + answer + ")"));
  // The native program's usage, on the console.
  RunSetup three;
  three.arguments = {input, answer};
  intcheck::testing::expectReport(
      intcheck::testing::runProgram(native, three), 5,
      intcheck::testing::checkerText::consoleReport(
          "FAIL", "Usage:\r\n" + native + intcheck::testing::checkerText::usageArguments));
}

// ---- Kattis and DOMjudge: the command line and standard input ----------------

// Fewer than three arguments: a judge error with the usage line on standard
// error, where no feedback folder is known.
TEST(KattisCommandLine, TooFewArguments) {
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string answer = dir.write("answer.txt", "5");
  const std::string program = builtProgram("intcheck-kattis");
  const std::string usage =
      judgeUsage(program, " <input file> <answer file> <feedback dir> [<arguments>...] < <output>");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {input}, {input, answer}}) {
    SCOPED_TRACE(arguments.size());
    EXPECT_EQ(readAsKattis(endOf(runKattis(arguments, "5")), dir.file("none")),
              kattisUnrecorded(kattisJudgeError, usage));
  }
}

// Arguments after the feedback folder are the rule's. The integer rule takes
// none: the first is named in a checker failure, which the judge message
// records. An empty argument (two spaces in a row in the validator flags) is
// none, so the first one that is not empty is named.
TEST(KattisCommandLine, RuleArgumentsRefused) {
  const struct {
    std::vector<std::string> extra;
    std::string named;  // as the message shows it
  } cases[] = {
      {{"extra"}, "extra"},
      {{"", "extra", ""}, "extra"},
      {{"first", "second"}, "first"},
      {{"", "second"}, "second"},
      {{"--case-sensitive"}, "--case-sensitive"},
      {{"ответ"}, "ответ"},
      {{"a\tb\x1b[2J"}, "a○b←[2J"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    TempDir dir;
    const std::string feedback = dir.file("feedback");
    std::filesystem::create_directory(feedback);
    std::vector<std::string> arguments = {dir.write("input.txt", ""),
                                          dir.write("answer.txt", "5"), feedback};
    arguments.insert(arguments.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(readAsKattis(endOf(runKattis(arguments, "5")), feedback),
              kattisRecorded(kattisJudgeError,
                             failure + " Лишний параметр \"" + c.named + "\"\n"));
  }
}

// A rule that reads no arguments is not disturbed by them: they are never
// taken for files.
TEST(KattisCommandLine, RuleArgumentsLeftToTheRule) {
  TempDir dir;
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  RunSetup setup;
  setup.arguments = {dir.write("input.txt", "F1 x"), dir.file("no-answer"), feedback,
                     dir.file("missing"), ""};
  setup.standardInput = "";
  const RunResult run =
      intcheck::testing::runProgram(builtProgram("verdict_probe-kattis"), setup);
  EXPECT_EQ(readAsKattis(endOf(run), feedback), kattisRecorded(kattisRejected, wa + " x\n"));
}

// The contestant's output is standard input: 256 MiB of blanks after the
// integer are read to their end and accepted.
TEST(KattisStandardInput, LongBlankTail) {
  TempDir dir;
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  std::string output = "5";
  output.resize(std::size_t{256} << 20, ' ');
  output += "\n";
  const RunResult run =
      runKattis({dir.write("input.txt", ""), dir.write("answer.txt", "5"), feedback}, output);
  EXPECT_EQ(readAsKattis(endOf(run), feedback), kattisRecorded(kattisAccepted, ok + "\n"));
}

// A standard input the judge left closed reads as an empty output, also in a
// sandbox without /dev/null: never as the input file, which would otherwise
// take descriptor 0 and whose rest, after the block the checker reads of it,
// holds the right answer.
TEST(KattisStandardInput, Closed) {
  const std::string program = builtProgram("intcheck-kattis");
  for (const bool noDevNull : {false, true}) {
    if (noDevNull && !faultsReach(program)) continue;
    SCOPED_TRACE(noDevNull ? "no /dev/null" : "/dev/null");
    TempDir dir;
    const std::string feedback = dir.file("feedback");
    std::filesystem::create_directory(feedback);
    RunSetup setup;
    setup.arguments = {dir.write("input.txt", std::string(std::size_t{1} << 20, ' ') + "5\n"),
                       dir.write("answer.txt", "5"), feedback};
    setup.closeInput = true;
    setup.noDevNull = noDevNull;
    const RunResult run = intcheck::testing::runProgram(program, setup);
    EXPECT_EQ(readAsKattis(endOf(run), feedback),
              kattisRecorded(kattisRejected, pe + " " + endOfData + "\n"));
  }
}

// A non-blocking standard input that is still empty when the checker first
// reads it (a judge whose writer is late) is waited for, and judged.
TEST(KattisStandardInput, LateNonBlockingPipe) {
  const struct {
    std::string output;
    int status;
    std::string report;
  } cases[] = {
      {"5\n", kattisAccepted, ok},
      {"6", kattisRejected, wa + " " + tooMany},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    TempDir dir;
    const std::string feedback = dir.file("feedback");
    std::filesystem::create_directory(feedback);
    RunSetup setup;
    setup.arguments = {dir.write("input.txt", ""), dir.write("answer.txt", "5"), feedback};
    setup.input = InputSource::LatePipe;
    setup.standardInput = c.output;
    setup.hangGuardMs = 120000;
    const RunResult run = intcheck::testing::runProgram(builtProgram("intcheck-kattis"), setup);
    EXPECT_EQ(readAsKattis(endOf(run), feedback), kattisRecorded(c.status, c.report + "\n"));
  }
}

// A standard input that cannot be read, a folder or a file open for writing
// only, is the judge's setting: a judge error naming stdin, never a verdict
// on the contestant, and nothing is written to the file.
TEST(KattisStandardInput, Unreadable) {
  for (const InputSource source : {InputSource::Directory, InputSource::WriteOnly}) {
    const bool folder = source == InputSource::Directory;
    SCOPED_TRACE(folder ? "a folder" : "a write-only file");
    TempDir dir;
    const std::string feedback = dir.file("feedback");
    std::filesystem::create_directory(feedback);
    // Read, the file would give the right answer.
    const std::string file = dir.write("output.txt", "5\n");
    RunSetup setup;
    setup.arguments = {dir.write("input.txt", ""), dir.write("answer.txt", "5"), feedback};
    setup.input = source;
    setup.inputPath = folder ? dir.path() : file;
    const RunResult run = intcheck::testing::runProgram(builtProgram("intcheck-kattis"), setup);
    EXPECT_EQ(readAsKattis(endOf(run), feedback),
              kattisRecorded(kattisJudgeError, failure + " Ошибка открытия файла stdin\n"));
    EXPECT_EQ(intcheck::testing::readFile(file), "5\n");
  }
}

// ---- CMS ----------------------------------------------------------------------

// Any count but three: a failed evaluation with the usage line.
TEST(CmsCommandLine, WrongArgumentCount) {
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string answer = dir.write("answer.txt", "5");
  const std::string output = dir.write("output.txt", "5");
  const std::string program = builtProgram("intcheck-cms");
  const std::string usage =
      judgeUsage(program, " <input file> <correct output> <contestant output>");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {input}, {input, answer}, {input, answer, output, output},
        {input, answer, output, output, output}}) {
    SCOPED_TRACE(arguments.size());
    EXPECT_EQ(readAsCms(endOf(runWith("intcheck-cms", arguments, ""))),
              cmsExpected(cmsNone, cmsFailed, usage));
  }
}

// An outcome that cannot be written is no outcome: a failed evaluation, with
// the report of that on standard error. So it is on /dev/full, and on a
// standard output the judge left closed, which stays unwritable also in a
// sandbox without /dev/null. A failure writes no outcome anyway.
TEST(CmsOutcome, StandardOutputUnwritable) {
  const std::string program = builtProgram("intcheck-cms");
  const std::string unwritable =
      failure + " Невозможно вывести результат проверки на стандартный вывод\n";
  const struct {
    std::string answer;
    std::string output;
    std::string message;
  } cases[] = {
      {"5", "5", unwritable},
      {"5", "6", unwritable},
      {"5", "x", unwritable},
      {"", "5", answerFailure(endOfData) + "\n"},
  };
  const struct {
    const char* what;
    bool closed;  // else /dev/full
    bool noDevNull;
  } outputs[] = {
      {"/dev/full", false, false},
      {"closed", true, false},
      {"closed, no /dev/null", true, true},
  };
  for (const auto& o : outputs) {
    if (o.noDevNull && !faultsReach(program)) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(o.what) + ", answer \"" + c.answer + "\", output \"" + c.output +
                   "\"");
      TempDir dir;
      const std::string answer = dir.write("answer.txt", c.answer);
      RunSetup setup;
      setup.arguments = {dir.write("input.txt", ""), answer, dir.write("output.txt", c.output)};
      setup.fullOutput = !o.closed;
      setup.closeOutput = o.closed;
      setup.noDevNull = o.noDevNull;
      const RunResult run = intcheck::testing::runProgram(program, setup);
      EXPECT_EQ(readAsCms(endOf(run)),
                cmsExpected(cmsNone, cmsFailed, namingAnswer(c.message, answer, cmsGlyphs)));
    }
  }
}

// ---- ejudge -------------------------------------------------------------------

// Two arguments: the problem lacks use_corr = 1, and the message says so.
// Any other count but three: the usage line. Both are check failures.
TEST(EjudgeCommandLine, WrongArgumentCount) {
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string output = dir.write("output.txt", "5");
  const std::string answer = dir.write("answer.txt", "5");
  const std::string program = builtProgram("intcheck-ejudge");
  const std::string usage =
      judgeUsage(program, " <input file> <output file> <answer file>");
  const std::string useCorr =
      failure + " Не передан файл ответа: задайте use_corr = 1 в настройках задачи\n";
  const struct {
    std::vector<std::string> arguments;
    std::string log;
  } cases[] = {
      {{}, usage},
      {{input}, usage},
      {{input, output}, useCorr},
      {{input, output, answer, dir.file("info")}, usage},
      {{input, output, answer, dir.file("info"), dir.file("tgz")}, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.size());
    EXPECT_EQ(readAsEjudge(endOf(runWith("intcheck-ejudge", c.arguments, ""))),
              ejudgeExpected(ejudgeCheckFailed, c.log));
  }
}

}  // namespace

namespace {

// ---- Grades: finishScore on every judge ---------------------------------------

TEST(Judges, GradesReachTheJudgesThatTakeThem) {
  const struct {
    std::string script;
    int kattis;               // 42 with score.txt, or 5
    std::string scoreFile;    // score.txt's bytes; empty when none is written
    std::string cmsOutcome;   // standard output; empty for a failure
    int ejudge;
    int native;
    std::string reportStart;  // the start of the English report line
  } cases[] = {
      {"S500 half", kattisAccepted, "0.500000\n", "0.500000\n", 5, 1,
       "PC Partially correct Score 0.5. half"},
      {"S0", kattisAccepted, "0.000000\n", "0.000000\n", 5, 1, "PC Partially correct Score 0"},
      {"S1000 all", kattisAccepted, "1.000000\n", "1.000000\n", 0, 0, "ok Score 1. all"},
      {"S1001", kattisJudgeError, "", "", 6, 5, "FAIL Invalid score"},
      {"S-1", kattisJudgeError, "", "", 6, 5, "FAIL Invalid score"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    const std::string input = dir.write("input.txt", c.script);
    const std::string answer = dir.write("answer.txt", "");
    const std::string output = dir.write("output.txt", "");
    const std::string feedback = dir.file("feedback");
    std::filesystem::create_directory(feedback);
    const RunResult kattis =
        runWith("verdict_probe_english-kattis", {input, answer, feedback}, "");
    EXPECT_EQ(kattis.exitStatus, c.kattis);
    const std::string score = feedback + "/score.txt";
    EXPECT_EQ(std::filesystem::exists(score) ? intcheck::testing::readFile(score) : "",
              c.scoreFile);
    const std::string message = feedback + "/judgemessage.txt";
    const std::string shown = std::filesystem::exists(message)
                                  ? intcheck::testing::readFile(message)
                                  : kattis.standardError;
    EXPECT_EQ(shown.rfind(c.reportStart, 0), 0u) << shown;
    const RunResult cms = runWith("verdict_probe_english-cms", {input, answer, output}, "");
    EXPECT_EQ(cms.standardOutput, c.cmsOutcome);
    EXPECT_EQ(cms.exitStatus, c.cmsOutcome.empty() ? 5 : 0);
    const RunResult ejudge = runWith("verdict_probe_english-ejudge", {input, output, answer}, "");
    EXPECT_EQ(ejudge.exitStatus, c.ejudge);
    const RunResult native = runWith("verdict_probe_english", {input, output, answer}, "");
    EXPECT_EQ(native.exitStatus, c.native);
  }
}

}  // namespace
