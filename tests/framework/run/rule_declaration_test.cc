// SPDX-License-Identifier: MIT
// A rule's declaration end to end, through every protocol as its judge reads
// it: a rule may declare 32 options (maxRuleOptions) and reads each of them,
// the last one and the highest mode included; a rule that declares one more
// is refused at start-up, whatever the words, with the checker failure the
// framework has for it (see tests/framework/run/option_bound_probe.cc).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/judge_reading.h"
#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::RunEnd;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
namespace text = intcheck::testing::checkerText;

struct BoundCase {
  std::string what;
  std::string program;                // option_bound_probe, _words or _over
  std::optional<std::string> words;   // at run time, split on spaces; none for CMS
  bool failure;                       // a checker failure, else a wrong answer
  std::string report;                 // the verdict text, a blank and the comment
};

std::vector<std::string> split(const std::string& words) {
  std::vector<std::string> split;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    if (end > at) split.push_back(words.substr(at, end - at));
    at = end + 1;
  }
  return split;
}

RunEnd endOf(const RunResult& result) {
  return {result.exitStatus, result.signal, result.standardOutput, result.standardError};
}

// Runs `c` through each protocol's program (CMS's only when its words are
// the built-in ones) and compares each run with its judge's reading.
void expectBound(const BoundCase& c) {
  SCOPED_TRACE(c.what + " [" + c.program + " " + c.words.value_or("(built-in words)") + "]");
  TempDir dir;
  const std::string input = dir.write("input.txt", "");
  const std::string answer = dir.write("answer.txt", "5");
  const std::string output = dir.write("output.txt", "6");
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  auto setupOf = [&c](std::vector<std::string> arguments) {
    RunSetup setup;
    setup.arguments = std::move(arguments);
    if (c.words) setup.environment = {"INTCHECK_OPTIONS=" + *c.words};
    return setup;
  };
  {
    const RunResult run = intcheck::testing::runProgram(builtProgram(c.program),
                                                        setupOf({input, output, answer}));
    EXPECT_EQ(run.exitStatus, c.failure ? 5 : 1) << "native";
    EXPECT_EQ(run.standardError, c.report + " \r\n") << "native";
  }
  {
    RunSetup setup;
    setup.arguments = {input, answer, feedback};
    for (const std::string& word : split(c.words.value_or(""))) setup.arguments.push_back(word);
    setup.standardInput = "6";
    const RunResult run =
        intcheck::testing::runProgram(builtProgram(c.program + "-kattis"), setup);
    EXPECT_EQ(intcheck::testing::readAsKattis(endOf(run), feedback),
              intcheck::testing::kattisRecorded(c.failure ? 5 : 43, c.report + "\n"))
        << "Kattis";
  }
  if (!c.words) {
    const RunResult run = intcheck::testing::runProgram(builtProgram(c.program + "-cms"),
                                                        setupOf({input, answer, output}));
    EXPECT_EQ(intcheck::testing::readAsCms(endOf(run)),
              intcheck::testing::cmsExpected(c.failure ? "" : "0.0", 5, c.report + "\n"))
        << "CMS";
  }
  {
    const RunResult run = intcheck::testing::runProgram(builtProgram(c.program + "-ejudge"),
                                                        setupOf({input, output, answer}));
    EXPECT_EQ(intcheck::testing::readAsEjudge(endOf(run)),
              intcheck::testing::ejudgeExpected(c.failure ? 6 : 5, c.report + "\n"))
        << "ejudge";
  }
}

TEST(RuleDeclaration, MostOptionsAndOneMore) {
  std::string all;
  std::string indices;
  for (int i = 0; i < 32; ++i) {
    all += (i < 10 ? "o0" : "o") + std::to_string(i) + " ";
    indices += " " + std::to_string(i);
  }
  const std::string wa = text::wa + " options 32 mode ";
  const std::string tooMany = text::failure + " Правило объявило слишком много параметров";
  const std::vector<BoundCase> cases = {
      {"every word", "option_bound_probe", all + "2.5", false,
       wa + "31 given" + indices + " value 2.5"},
      {"every word built in", "option_bound_probe_words", std::nullopt, false,
       wa + "31 given" + indices + " value 2.5"},
      {"the last word alone", "option_bound_probe", "o31 7", false,
       wa + "31 given 31 value 7"},
      {"the first word alone", "option_bound_probe", "o00", false, wa + "0 given 0 value -"},
      {"no word", "option_bound_probe", std::nullopt, false, wa + "0 given value -"},
      {"the last word's value is a number", "option_bound_probe", "o31 x", true,
       text::failure + " Значение \"x\" параметра \"o31\" должно быть неотрицательным числом"},
      {"a word past the table", "option_bound_probe", "o32", true,
       text::failure + " Неизвестный параметр \"o32\""},
      {"one more, no word", "option_bound_probe_over", std::nullopt, true, tooMany},
      {"one more, a word of its own", "option_bound_probe_over", "o00", true, tooMany},
      {"one more, a word it has not", "option_bound_probe_over", "o99", true, tooMany},
      {"one more, in English", "option_bound_probe_over", "language en", true,
       "FAIL The rule declares too many options"},
  };
  for (const BoundCase& c : cases) expectBound(c);
}

}  // namespace
