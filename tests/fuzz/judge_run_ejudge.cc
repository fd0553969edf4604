// SPDX-License-Identifier: MIT
// The ejudge start of an in-process run (see judge_runs.h): <input>
// <contestant output> <correct answer>, read as ejudge reads it (exit 0
// accepted, 5 wrong answer, 4 presentation error, 6 check failed; the report
// line as the checker's log on standard error).

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"

namespace intcheck::fuzz {

EjudgeRun runAsEjudge(RunSetup start, const std::string& what, const std::string& account) {
  start.arguments = {work.input, work.output, work.answer};
  start.standardInput.reset();
  start.fullOutput = false;
  const RunOutcome outcome = runChecker(start, account);
  const std::string runLine = account + "\n  run:      " + what;
  if (entriesOf(work.directory) != workplaceEntries() || !entriesOf(work.feedback).empty())
    finding("the run left a file behind or removed one", runLine);
  EjudgeRun run;
  run.reading = intcheck::testing::readAsEjudge(
      {outcome.status, 0, outcome.standardOutput, outcome.standardError});
  run.account = runLine + "\n  reads:    " + run.reading.verdict + "\n  log:      " +
                printable(run.reading.log) + "\n  stdout:   " +
                printable(run.reading.standardOutput);
  if (!run.reading.standardOutput.empty())
    finding("standard output was written", run.account);
  return run;
}

}  // namespace intcheck::fuzz
