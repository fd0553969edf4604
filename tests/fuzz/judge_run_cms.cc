// SPDX-License-Identifier: MIT
// The CMS start of an in-process run (see judge_runs.h): <input> <correct
// output> <contestant output>, read as CMS reads it (exit 0 and the outcome
// line on standard output, or a failed evaluation; the first line of standard
// error as the contestant's message).

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"

namespace intcheck::fuzz {

CmsRun runAsCms(RunSetup start, const std::string& what, const std::string& account) {
  start.arguments = {work.input, work.answer, work.output};
  start.standardInput.reset();
  const RunOutcome outcome = runChecker(start, account);
  const std::string runLine = account + "\n  run:      " + what;
  if (entriesOf(work.directory) != workplaceEntries() || !entriesOf(work.feedback).empty())
    finding("the run left a file behind or removed one", runLine);
  CmsRun run;
  run.reading = intcheck::testing::readAsCms(
      {outcome.status, 0, outcome.standardOutput, outcome.standardError});
  run.account = runLine + "\n  reads:    " + run.reading.evaluation + "\n  message:  " +
                printable(run.reading.message) + "\n  after it: " +
                printable(run.reading.afterMessage);
  if (!run.reading.messageAccepted)
    finding("CMS refuses the message: a character it does not take", run.account);
  if (!run.reading.afterMessage.empty())
    finding("the message is not one line ended by a line feed", run.account);
  return run;
}

}  // namespace intcheck::fuzz
