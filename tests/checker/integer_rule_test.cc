// SPDX-License-Identifier: MIT
// intcheck end to end: pairs of (answer, output) through the whole program,
// each judged on the console (exit status and report) and in the result file
// (status 0, three lines, nothing on the console).

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace {

using namespace intcheck::testing::checkerText;
using intcheck::testing::Files;
using intcheck::testing::builtProgram;
using intcheck::testing::ErrorSink;
using intcheck::testing::expectReport;
using intcheck::testing::firstChars;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;

const std::string kIntcheck = builtProgram("intcheck");

RunResult run(const std::vector<std::string>& arguments, ErrorSink sink = ErrorSink::Pipe) {
  RunSetup setup;
  setup.arguments = arguments;
  setup.errorSink = sink;
  return intcheck::testing::runProgram(kIntcheck, setup);
}

struct Outcome {
  std::string answer;  // the bytes of the answer file
  std::string output;  // the bytes of the output file
  int code;            // the verdict's code and exit status
  std::string verdict;
  std::string comment;  // as the console shows it, in UTF-8
  // The comment's bytes in the result file, when they are not simply the
  // code page 866 of `comment` (control codes are shown as glyphs).
  std::string resultComment = {};
};

// Judges one pair on the console, then with a result file. A checker failure
// names the answer file and writes no result file.
void expectOutcome(const Outcome& row) {
  SCOPED_TRACE("answer " + ::testing::PrintToString(row.answer.substr(0, 40)) + ", output " +
               ::testing::PrintToString(row.output.substr(0, 40)));
  const Files files(row.answer, row.output);
  const std::vector<std::string> three = {files.input, files.output, files.answer};
  const std::vector<std::string> four = {files.input, files.output, files.answer, files.result};
  if (row.code == 5) {
    const std::string report = fileFailure(row.comment, files.answer);
    expectReport(run(three), 5, report);
    expectReport(run(four), 5, report);
    EXPECT_FALSE(std::filesystem::exists(files.result));
    return;
  }
  expectReport(run(three), row.code, consoleReport(row.verdict, row.comment));
  expectReport(run(four), 0, "");
  const std::string comment = row.resultComment.empty() ? toCp866(row.comment) : row.resultComment;
  EXPECT_EQ(readFile(files.result),
            resultFileBytes(std::to_string(row.code), toCp866(row.verdict), comment));
}

TEST(IntegerRule, EqualValuesAreAccepted) {
  const std::vector<Outcome> rows = {
      {"5", "5\n", 0, ok, ""},
      {"5", "5", 0, ok, ""},  // no line end
      {"5\n", "\n\n  \t5\r\n\r\n \t ", 0, ok, ""},
      {"7", "007", 0, ok, ""},
      {"7", "+7", 0, ok, ""},
      {"+0007", "7", 0, ok, ""},
      {"0", "-0", 0, ok, ""},
      {"255", "$FF", 0, ok, ""},
      {"$ff", "255", 0, ok, ""},
      {"-1", "$FFFFFFFF", 0, ok, ""},
      {"1", "-$FFFFFFFF", 0, ok, ""},
      {"-2147483648", "$80000000", 0, ok, ""},
      {"-2147483648", "-$80000000", 0, ok, ""},
      {"2147483647", "$7fffffff", 0, ok, ""},
      {"5", std::string(254, '0') + "5", 0, ok, ""},  // the longest token
      // A byte 26 ends the output: what follows is never read.
      {"5", "5\x1a junk", 0, ok, ""},
      {"5", "5\r\n\x1a" "6", 0, ok, ""},
      // Only the answer's first token counts.
      {"5\nany text at all", "5", 0, ok, ""},
      {"5 6", "5", 0, ok, ""},
  };
  for (const Outcome& row : rows) expectOutcome(row);
}

TEST(IntegerRule, DifferentValuesAreWrongAnswers) {
  const std::vector<Outcome> rows = {
      {"5", "6", 1, wa, tooMany},
      {"5", "4", 1, wa, tooFew},
      // After a wrong value the rest of the output is not looked at.
      {"5", "6 and some text", 1, wa, tooMany},
      {"5", "4\n4", 1, wa, tooFew},
      // The comparison is exact over the whole range.
      {"-2147483648", "2147483647", 1, wa, tooMany},
      {"2147483647", "-2147483648", 1, wa, tooFew},
      {"2147483647", "2147483646", 1, wa, tooFew},
      {"-2147483648", "-2147483647", 1, wa, tooMany},
      {"-1", "$7FFFFFFF", 1, wa, tooMany},
      {"0", "$80000000", 1, wa, tooFew},  // a hexadecimal pattern can be negative
  };
  for (const Outcome& row : rows) expectOutcome(row);
}

TEST(IntegerRule, MalformedOutputIsPresentationError) {
  const std::vector<Outcome> rows = {
      {"5", "", 2, pe, endOfData},
      {"5", " \t\r\n \n", 2, pe, endOfData},
      {"5", "\x1a" "5", 2, pe, endOfData},
      {"5", "6abc", 2, pe, notAnInteger("6abc")},
      {"5", "5.0", 2, pe, notAnInteger("5.0")},
      {"5", "2147483648", 2, pe, notAnInteger("2147483648")},
      {"5", "-2147483649", 2, pe, notAnInteger("-2147483649")},
      {"5", "$100000000", 2, pe, notAnInteger("$100000000")},
      {"5", "0x5", 2, pe, notAnInteger("0x5")},
      // A character outside the four blanks sticks to the token.
      {"5", "5\x0c", 2, pe, notAnInteger("5♀"), toCp866(notAnInteger("5")).insert(9, "\x0c")},
      {"5", "\xef\xbb\xbf" "5\n", 2, pe, notAnInteger("я╗┐5")},  // a UTF-8 signature
      {"5", std::string(256, '5'), 2, pe, tooLong},
      // Anything but blanks after an equal value is extra data.
      {"5", "5 5", 2, pe, extraData},
      {"5", "5\r\n6", 2, pe, extraData},
      {"5", "5\n\x0c", 2, pe, extraData},
  };
  for (const Outcome& row : rows) expectOutcome(row);
}

TEST(IntegerRule, UnusableAnswerIsCheckerFailure) {
  // The answer is read first, so an unusable answer is reported whatever the
  // output holds.
  const std::vector<Outcome> rows = {
      {"", "5", 5, failure, endOfData},
      {"", "", 5, failure, endOfData},
      {"  \r\n\t", "abc", 5, failure, endOfData},
      {"5abc", "5", 5, failure, notAnInteger("5abc")},
      {"\xef\xbb\xbf" "5", "5", 5, failure, notAnInteger("я╗┐5")},
      {"2147483648", "2147483648", 5, failure, notAnInteger("2147483648")},
      {std::string(256, '0'), "0", 5, failure, tooLong},
  };
  for (const Outcome& row : rows) expectOutcome(row);
}

TEST(IntegerRule, MissingFiles) {
  const Files files("", "5");
  const std::string missing = files.dir.file("missing.txt");
  // A missing output is met at start-up, before the answer is read.
  expectReport(run({files.input, missing, files.answer}), 2,
               consoleReport(pe, missingFile + missing));
  // A missing answer reads as empty.
  expectReport(run({files.input, files.output, missing}), 5, fileFailure(endOfData, missing));
  // A missing input is not needed.
  const Files accepted("5", "5");
  expectReport(run({missing, accepted.output, accepted.answer}), 0, consoleReport(ok, ""));
}

// The "Вместо ..." message is cut to 255 characters: whole up to a token of
// 224 characters, then losing the closing piece from its end, and from 247 on
// the opening piece and the token's first 247 characters alone.
TEST(IntegerRule, NotAnIntegerMessageIsCutAt255) {
  const std::string opening = toCp866("Вместо \"");              // 8 characters
  const std::string closing = toCp866("\" ожидалось целое число");  // 23 characters
  ASSERT_EQ(opening.size(), 8u);
  ASSERT_EQ(closing.size(), 23u);
  for (std::size_t length : {1, 223, 224, 225, 240, 246, 247, 250, 255}) {
    SCOPED_TRACE(length);
    std::string token(length, 'x');
    token.front() = '1';
    token.back() = 'y';
    std::string expected;
    if (length <= 224) expected = opening + token + closing;
    else if (length <= 246) expected = opening + token + closing.substr(0, 23 - (length - 224));
    else expected = opening + token.substr(0, 247);
    const Files files("5", token);
    expectReport(run({files.input, files.output, files.answer, files.result}), 0, "");
    EXPECT_EQ(readFile(files.result), resultFileBytes("2", toCp866(pe), expected));
  }
  // For the answer the file's name is added within the same limit, so after
  // a long token it is lost entirely.
  const Files files(std::string(250, 'a'), "5");
  expectReport(run({files.input, files.output, files.answer}), 5,
               failure + " Вместо \"" + std::string(246, 'a'));
}

// The verdicts in their colours on a terminal, the extra-data presentation
// error in light cyan and every other one in light red.
TEST(IntegerRule, ReportColoursOnTerminal) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::terminal;
  using namespace intcheck::testing::colour;
  const struct {
    std::string answer;
    std::string output;
    int status;
    std::string console;
  } cases[] = {
      {"5", "5", 0, green + ok + normal + "  \r\n"},
      {"5", "5 5", 2, cyan + pe + normal + " " + extraData + " \r\n"},
      {"5", "5x", 2, red + pe + normal + " " + notAnInteger("5x") + " \r\n"},
      {"5", "6", 1, red + wa + normal + " " + tooMany + " \r\n"},
  };
  for (const auto& c : cases) {
    const Files files(c.answer, c.output);
    expectReport(run({files.input, files.output, files.answer}, ErrorSink::Terminal), c.status,
                 c.console);
  }
  const Files files("", "5");
  expectReport(run({files.input, files.output, files.answer}, ErrorSink::Terminal), 5,
               red + failure + "\a" + normal + " " + endOfData + " (" + files.answer + ") \r\n");
}

// The bundled examples give the reports that the README shows.
TEST(IntegerRule, BundledExamples) {
  const struct {
    std::string folder;
    int status;
    std::string verdict;
    std::string comment;  // a checker failure adds the answer file's name
  } cases[] = {
      {"accepted", 0, ok, ""},
      {"wrong-answer", 1, wa, tooMany},
      {"extra-data", 2, pe, extraData},
      {"malformed-output", 2, pe, notAnInteger("5.0")},
      {"jury-failure", 5, failure, endOfData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = std::string(INTCHECK_SOURCE_DIR) + "/examples/" + c.folder + "/";
    const std::string answer = folder + "answer.txt";
    const std::string comment = c.status == 5 ? c.comment + " (" + answer + ")" : c.comment;
    expectReport(run({folder + "input.txt", folder + "output.txt", answer}), c.status,
                 consoleReport(c.verdict, comment));
  }
}

}  // namespace
