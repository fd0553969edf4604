// SPDX-License-Identifier: MIT
// Guess the number with contestants' programs of every conduct (a right
// one, a wrong one, one that floods, sleeps, closes its output, crashes...)
// through the native runner and through Kattis, DOMjudge, CMS and ejudge as
// tests/support/judge_interaction.h runs them: each row the verdict each
// judge records, the jury's report line, and the exchange's last lines after
// it on a rejection (none on an accepted run). No run may need the hard
// bound.

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/judge_interaction.h"
#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::firstEndName;
using intcheck::testing::InteractionEnd;
using intcheck::testing::InteractionSetup;
using intcheck::testing::Judge;
using intcheck::testing::judgeName;

// DOMjudge and CMS pass the interactor no words: its reports are in
// Russian, the others' in English ("language en").
bool inRussian(Judge judge) { return judge == Judge::Domjudge || judge == Judge::Cms; }

// A comment of the rule or the exchange, in both languages.
struct Comment {
  std::string english;
  std::string russian;
};

const Comment foundIn29 = {"The number found in 29 queries", "Число найдено за 29 вопросов"};
const Comment notTheNumber = {"The answer 123456790 is not the number",
                              "Названо число 123456790, загадано другое"};
const Comment moreThan30 = {"More than 30 queries", "Больше 30 вопросов"};
const Comment endedOutput = {"The program ended its output without giving the number",
                             "Программа завершила вывод, не назвав числа"};
const Comment closedInput = {"The program closed its input while a reply was being sent",
                             "Программа закрыла ввод, когда ей передавался ответ"};
const Comment notAQuery = {"Expected \"?\" or \"!\", got \"hello\"",
                           "Ожидалось \"?\" или \"!\", получено \"hello\""};

enum class Kind { Ok, Wa, Pe };

// The report line: the verdict's words, then the comment.
std::string reportLine(Kind kind, const Comment& comment, bool russian) {
  const std::string& text = russian ? comment.russian : comment.english;
  switch (kind) {
    case Kind::Ok: return "ok " + text;
    case Kind::Wa: return (russian ? "WA Неверный ответ " : "WA Wrong answer ") + text;
    default: return (russian ? "PE Неверный формат вывода " : "PE Presentation error ") + text;
  }
}

struct Row {
  const char* mode;  // the contestant's conduct (tests/interactors/contestants)
  // The verdicts of the native runner, Kattis, DOMjudge, CMS and ejudge.
  std::array<const char*, 5> verdicts;
  Kind kind;
  // The rule's comment; a second one where the order in which the two
  // sides act decides between them.
  std::vector<Comment> comments;
  // The last lines of the exchange that end a rejection's report, as the
  // jury reads them, one of these (more than one where the order in which
  // the two sides act decides); none where nothing passed.
  std::vector<std::string> tailEnds;
};

void PrintTo(const Row& row, std::ostream* out) { *out << "the program " << row.mode; }

// The program's wall-time limit in every row.
constexpr double timeLimit = 1;

const Row rows[] = {
    {"right", {"accepted", "accepted", "correct", "1.0", "OK"}, Kind::Ok, {foundIn29}, {}},
    {"wrong",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0", "WA"},
     Kind::Wa,
     {notTheNumber},
     {"< ? 123456789\n> =\n< ! 123456790\n"}},
    // The interactor's verdict comes while the program still waits for a
    // reply: where the order of the ends decides, the interactor's must come
    // before the program's exit 3 at the end of its input.
    {"over",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0 (exit status)", "run-time error"},
     Kind::Wa,
     {moreThan30},
     {"< ? 1\n> <\n< ? 1\n"}},
    {"early",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0", "WA"},
     Kind::Wa,
     {endedOutput, closedInput},
     {"< ? 500000000\n", "< ? 500000000\n> >\n"}},
    // ejudge and CMS read the program's output to its end after the
    // verdict, so the flood ends only at the time limit.
    {"flood",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0 (time)", "time limit"},
     Kind::Wa,
     {moreThan30},
     {"< ? 1\n", "> <\n"}},
    {"silent",
     {"time limit", "time limit", "timelimit", "0.0 (time)", "time limit"},
     Kind::Wa,
     {endedOutput},
     {}},
    {"after", {"accepted", "accepted", "correct", "1.0", "OK"}, Kind::Ok, {foundIn29}, {}},
    // The more lines come once the interactor has given its verdict.
    {"after-pause", {"accepted", "accepted", "correct", "1.0", "OK"}, Kind::Ok, {foundIn29}, {}},
    // The native runner, CMS and ejudge hold no copy of the program's
    // output, so its end comes to the interactor at once; the native runner
    // then stops the program, while CMS and ejudge wait for its end, at its
    // time; Kattis's and DOMjudge's copy keep the interactor waiting until
    // the program's time is up.
    {"closed",
     {"wrong answer", "time limit", "timelimit", "0.0 (time)", "time limit"},
     Kind::Wa,
     {endedOutput},
     {}},
    {"garbage",
     {"presentation error", "wrong answer", "wrong-answer", "0.0", "PE"},
     Kind::Pe,
     {notAQuery},
     {"< hello\n"}},
    {"wrong-sleep",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0 (time)", "time limit"},
     Kind::Wa,
     {notTheNumber},
     {"< ? 123456789\n> =\n< ! 123456790\n"}},
    {"wrong-spin",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0 (time)", "time limit"},
     Kind::Wa,
     {notTheNumber},
     {"< ? 123456789\n> =\n< ! 123456790\n"}},
    // The more lines come once the interactor has given its verdict; the
    // exchange's lines that the jury reads must still end with the answer.
    {"wrong-chatter",
     {"wrong answer", "wrong answer", "wrong-answer", "0.0", "WA"},
     Kind::Wa,
     {notTheNumber},
     {"< ? 123456789\n> =\n< ! 123456790\n"}},
    {"crash",
     {"program failed", "run-time error", "run-error", "0.0 (exit status)", "run-time error"},
     Kind::Wa,
     {endedOutput},
     {"< ? 1\n> <\n"}},
};

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string examplePath(const std::string& name) {
  return std::string(INTCHECK_SOURCE_DIR) + "/examples/guess-number/tests/" + name;
}

InteractionEnd runRow(Judge judge, const std::string& mode) {
  InteractionSetup setup;
  setup.inputFile = examplePath("input.txt");
  setup.answerFile = examplePath("answer.txt");
  setup.program = {builtProgram("intcheck_guesser"), mode};
  setup.timeLimitSeconds = timeLimit;
  setup.words = inRussian(judge) ? "" : "language en";
  // The programs as a jury copies them from the judge folders.
  const std::string judges = INTCHECK_JUDGES_DIR;
  switch (judge) {
    case Judge::Native: setup.interactor = builtProgram("guess"); break;
    case Judge::Kattis:
    case Judge::Domjudge: setup.interactor = judges + "/kattis/guess/run"; break;
    case Judge::Cms: setup.interactor = judges + "/cms/guess/manager"; break;
    default: setup.interactor = judges + "/ejudge/guess-ejudge"; break;
  }
  return intcheck::testing::runAs(judge, setup);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) {
      lines.push_back(text.substr(at));
      break;
    }
    lines.push_back(text.substr(at, end + 1 - at));
    at = end + 1;
  }
  return lines;
}

bool startsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// The report's line of the rule's verdict and what the jury reads after
// it: the exchange's lines alone (each "< " or "> " and its bytes), without
// the prefix CMS's lines have, or, for the native runner, what follows its
// lines of the program's end and the exchange's size.
struct SplitReport {
  std::string verdictLine;
  std::string tail;
  bool tailShaped = true;  // every line after the verdict's has its form
};

SplitReport splitReport(Judge judge, const std::string& report) {
  SplitReport split;
  std::vector<std::string> lines = linesOf(report);
  if (lines.empty()) return split;
  split.verdictLine = lines[0];
  std::size_t from = 1;
  if (judge == Judge::Native) {
    // "The program ..." and "Exchange: ..." come next.
    from = 3;
    if (lines.size() < 3 || !startsWith(lines[2], "Exchange: ")) split.tailShaped = false;
  }
  const std::string prefix = judge == Judge::Cms ? "ADMIN_MESSAGE: " : "";
  for (std::size_t i = from; i < lines.size(); ++i) {
    std::string line = lines[i];
    if (!startsWith(line, prefix)) split.tailShaped = false;
    line.erase(0, prefix.size());
    if (!startsWith(line, "< ") && !startsWith(line, "> ")) split.tailShaped = false;
    split.tail += line;
  }
  return split;
}

class InteractionTable : public ::testing::TestWithParam<std::tuple<Row, Judge>> {};

TEST_P(InteractionTable, VerdictReportAndTail) {
  const Row& row = std::get<0>(GetParam());
  const Judge judge = std::get<1>(GetParam());
  const InteractionEnd end = runRow(judge, row.mode);
  SCOPED_TRACE(std::string(judgeName(judge)) + ", program " + row.mode + ": first ended " +
               firstEndName(end.first) + "; the program " + end.programEnd +
               ", the interactor " + end.interactorEnd + "; the report:\n" + end.report);
  RecordProperty("first_end", firstEndName(end.first));
  RecordProperty("program_end", end.programEnd);
  RecordProperty("interactor_end", end.interactorEnd);

  EXPECT_FALSE(end.bounded) << "a process of the run had to be ended by the hard bound";
  const SplitReport report = splitReport(judge, end.report);
  EXPECT_EQ(end.verdict, row.verdicts[static_cast<std::size_t>(judge)]);

  const bool russian = inRussian(judge);
  if (judge == Judge::Cms && row.kind == Kind::Ok) {
    EXPECT_EQ(end.outcome, "1.0\n");
    EXPECT_EQ(report.verdictLine, "translate:success\n");
  } else {
    std::vector<std::string> expected;
    for (const Comment& comment : row.comments)
      expected.push_back(reportLine(row.kind, comment, russian) + "\n");
    EXPECT_NE(std::find(expected.begin(), expected.end(), report.verdictLine), expected.end())
        << "the report line " << report.verdictLine << "is none of the " << expected.size()
        << " expected, the first " << expected[0];
  }
  if (judge == Judge::Cms && row.kind != Kind::Ok) {
    EXPECT_EQ(end.outcome, "0.0\n");
  }

  EXPECT_TRUE(report.tailShaped) << "lines after the report line that are no exchange lines";
  if (row.tailEnds.empty()) {
    EXPECT_EQ(report.tail, "") << (row.kind == Kind::Ok ? "an accepted run's report shows no "
                                                           "exchange"
                                                         : "nothing passed");
  } else {
    EXPECT_TRUE(std::any_of(row.tailEnds.begin(), row.tailEnds.end(),
                            [&](const std::string& last) { return endsWith(report.tail, last); }))
        << "the exchange's lines end otherwise than with\n" << row.tailEnds[0];
  }
}

std::string caseName(const ::testing::TestParamInfo<InteractionTable::ParamType>& info) {
  std::string name = std::string(judgeName(std::get<1>(info.param))) + "_" +
                     std::get<0>(info.param).mode;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Guess, InteractionTable,
                         ::testing::Combine(::testing::ValuesIn(rows),
                                            ::testing::ValuesIn(intcheck::testing::allJudges)),
                         caseName);

}  // namespace
