// SPDX-License-Identifier: MIT
// A multi-pass interactor (tests/interactors/pass_probe.cc) through every
// judge: Kattis and DOMjudge run each pass the interactor asks for, on the
// input it wrote to nextpass.in, and accept after the last; the native
// runner, CMS and ejudge run no such problems, and a rule that asks for a
// pass there is the interactor's failure. A rule that asks for none is
// accepted everywhere.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/judge_interaction.h"
#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::InteractionEnd;
using intcheck::testing::InteractionSetup;
using intcheck::testing::Judge;
using intcheck::testing::TempDir;

struct PassRow {
  Judge judge;
  std::string input;    // the first pass's input: the passes it asks for
  std::string verdict;  // the judge's
  // The report's first line (DOMjudge's and CMS's in Russian, as they pass
  // no words); for CMS the message line.
  std::string reportLine;
  // Kattis and DOMjudge: each pass's input, in order.
  std::vector<std::string> passInputs;
};

void PrintTo(const PassRow& row, std::ostream* out) {
  *out << intcheck::testing::judgeName(row.judge) << " with the input " << row.input;
}

const std::string refusal = "FAIL Multi-pass problems are not run by this judge\n";
const std::string refusalInRussian = "ОШИБКА Многопроходные задачи не запускаются этой системой\n";

const PassRow passRows[] = {
    {Judge::Kattis, "3\n", "accepted", "ok Passes left: 0\n", {"3\n", "2\n", "1\n"}},
    {Judge::Domjudge, "3\n", "correct", "ok Осталось проходов: 0\n", {"3\n", "2\n", "1\n"}},
    {Judge::Native, "2\n", "interactor failure", refusal, {}},
    {Judge::Cms, "2\n", "evaluation failed", refusalInRussian, {}},
    {Judge::Ejudge, "2\n", "check failed", refusal, {}},
    // One pass, as every judge runs it.
    {Judge::Kattis, "1\n", "accepted", "ok Passes left: 0\n", {"1\n"}},
    {Judge::Domjudge, "1\n", "correct", "ok Осталось проходов: 0\n", {"1\n"}},
    {Judge::Native, "1\n", "accepted", "ok Passes left: 0\n", {}},
    {Judge::Cms, "1\n", "1.0", "translate:success\n", {}},
    {Judge::Ejudge, "1\n", "OK", "ok Passes left: 0\n", {}},
};

class MultiPass : public ::testing::TestWithParam<PassRow> {};

TEST_P(MultiPass, PassesAsTheJudgeRunsThem) {
  const PassRow& row = GetParam();
  const TempDir folder;
  InteractionSetup setup;
  setup.inputFile = folder.write("input", row.input);
  setup.answerFile = folder.write("answer", "");
  setup.program = {builtProgram("intcheck_echo")};
  setup.passLimit = 5;
  const bool russian = row.judge == Judge::Domjudge || row.judge == Judge::Cms;
  setup.words = russian ? "" : "language en";
  switch (row.judge) {
    case Judge::Native: setup.interactor = builtProgram("pass_probe"); break;
    case Judge::Kattis:
    case Judge::Domjudge: setup.interactor = builtProgram("pass_probe-kattis"); break;
    case Judge::Cms: setup.interactor = builtProgram("pass_probe-cms"); break;
    default: setup.interactor = builtProgram("pass_probe-ejudge"); break;
  }
  const InteractionEnd end = intcheck::testing::runAs(row.judge, setup);
  SCOPED_TRACE("the program " + end.programEnd + ", the interactor " + end.interactorEnd +
               "; the report:\n" + end.report);
  EXPECT_FALSE(end.bounded);
  EXPECT_EQ(end.verdict, row.verdict);
  EXPECT_EQ(end.report.substr(0, end.report.find('\n') + 1), row.reportLine);
  EXPECT_EQ(end.passInputs, row.passInputs);
}

INSTANTIATE_TEST_SUITE_P(Probe, MultiPass, ::testing::ValuesIn(passRows));

}  // namespace
