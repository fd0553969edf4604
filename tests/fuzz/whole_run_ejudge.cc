// SPDX-License-Identifier: MIT
// The ejudge protocol's half of whole_run_ejudge_fuzz: <input> <contestant
// output> <correct answer>, as a problem with use_corr = 1 starts a checker,
// standard input on /dev/null. Each run is read as ejudge reads it
// (judge_runs.h): exit 0 accepted, 5 wrong answer, 4 presentation error, 6
// check failed; the report line as the checker's log on standard error,
// nothing on standard output.

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/fuzz/whole_run.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::wholeRun {
namespace {

using intcheck::fuzz::printable;
using intcheck::testing::EjudgeReading;

// The status ejudge reads for the verdict.
int statusOf(int code) {
  switch (code) {
    case 0: return 0;
    case 1: return 5;
    case 2: return 4;
    default: return 6;
  }
}

}  // namespace

void checkProtocolRuns(const Expected& verdict, const std::string& account) {
  const EjudgeRun run = runAsEjudge({}, "as ejudge starts it", account);
  const EjudgeReading& reading = run.reading;

  bool whole = true;
  const std::string line = judgeLine(verdict, intcheck::testing::judgeGlyphs, whole);
  EjudgeReading expected = intcheck::testing::ejudgeExpected(statusOf(verdict.code), line);
  if (!whole && reading.log.rfind(line, 0) == 0) expected.log = reading.log;
  if (reading.verdict != expected.verdict)
    finding("ejudge reads " + reading.verdict + ", expected " + expected.verdict, run.account);
  if (!(reading == expected))
    finding("the log differs" + std::string(whole ? "" : " at its start") + ": expected " +
                printable(line),
            run.account);
}

}  // namespace intcheck::fuzz::wholeRun
