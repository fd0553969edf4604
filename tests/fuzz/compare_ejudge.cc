// SPDX-License-Identifier: MIT
// The ejudge protocol's half of compare_ejudge_fuzz: <input> <contestant
// output> <correct answer>, as a problem with use_corr = 1 starts a checker,
// standard input on /dev/null, the words in INTCHECK_OPTIONS (checker_env).
// The comparator runs three times on each input: the words in the variable;
// the variable blank and the words built in; and, when there is a word, the
// words in the variable over built-in decoy words. Each run is read as
// ejudge reads it (judge_runs.h): exit 0 accepted, 5 wrong answer, 4
// presentation error, 6 check failed; the report line as the checker's log
// on standard error, nothing on standard output.

#include <optional>
#include <string>

#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::compareRun {
namespace {

using intcheck::testing::EjudgeReading;

// What ejudge reads for the verdict.
std::string readingOf(OracleVerdict verdict) {
  switch (verdict) {
    case OracleVerdict::Accepted: return "OK (exit 0)";
    case OracleVerdict::WrongAnswer: return "WA (exit 5)";
    case OracleVerdict::PresentationError: return "PE (exit 4)";
    default: return "CF (exit 6)";
  }
}

void checkRun(const Case& run, const std::optional<std::string>& environment,
              const std::string& builtIn, const std::string& what) {
  RunSetup start;
  start.environment = environment;
  start.builtIn = builtIn;
  const EjudgeRun ejudge = runAsEjudge(start, what, run.account);
  const EjudgeReading& reading = ejudge.reading;
  const std::string& runAccount = ejudge.account;

  const OracleVerdict found = checkJudgeLine(reading.log, run.verdict, run, runAccount);
  if (reading.verdict != readingOf(found))
    finding("ejudge reads " + reading.verdict + " for a report of a " + nameOf(found),
            runAccount);
}

}  // namespace

void checkProtocolRuns(const Case& run) {
  const std::string words = joinedWords(run.words);
  checkRun(run, run.words.empty() ? std::nullopt : std::optional(words), "",
           "INTCHECK_OPTIONS the words");
  checkRun(run, " \t ", words, "INTCHECK_OPTIONS blank, the words built in");
  if (anyWord(run.words))
    checkRun(run, words, decoyWords,
             "INTCHECK_OPTIONS the words over built-in \"" + decoyWords + "\"");
}

}  // namespace intcheck::fuzz::compareRun
