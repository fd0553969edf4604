// SPDX-License-Identifier: MIT
// The CMS protocol's half of compare_cms_fuzz: <input> <correct output>
// <contestant output>, nothing to read on standard input. CMS gives a
// comparator no options, so the words are the program's built-in ones, as
// intcheck_add_checker's OPTIONS would make them; INTCHECK_OPTIONS holds
// decoy words, which this program must not read. Each run is read as CMS
// reads it (judge_runs.h): exit 0 and the outcome line ("1.0" or "0.0") on
// standard output, or a failed evaluation; the first line of standard error
// as the contestant's message ("translate:success" for a correct output),
// which must be one line that CMS accepts, whatever bytes the files hold.

#include <string>

#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::compareRun {

using intcheck::testing::CmsReading;

void checkProtocolRuns(const Case& run) {
  RunSetup start;
  start.builtIn = joinedWords(run.words);
  start.environment = decoyWords;
  const CmsRun cms =
      runAsCms(start, "the words built in, INTCHECK_OPTIONS decoy words", run.account);
  const CmsReading& reading = cms.reading;
  const std::string& runAccount = cms.account;

  OracleVerdict got = OracleVerdict::Unknown;
  if (reading.evaluation == "outcome 1.0") {
    got = OracleVerdict::Accepted;
    if (reading.message != "translate:success")
      finding("an accepted output's message is not CMS's own words", runAccount);
  } else if (reading.evaluation == "outcome 0.0") {
    got = checkJudgeLine(reading.message + "\n", OracleVerdict::Unknown, run, runAccount);
    if (got != OracleVerdict::WrongAnswer && got != OracleVerdict::PresentationError)
      finding("outcome 0.0 with the report of a " + nameOf(got), runAccount);
  } else if (reading.evaluation == "failed evaluation (exit 5)") {
    got = checkJudgeLine(reading.message + "\n", OracleVerdict::CheckerFailure, run, runAccount);
  } else {
    finding("CMS reads " + reading.evaluation, runAccount);
  }
  if (run.verdict != OracleVerdict::Unknown && got != run.verdict)
    finding("the verdict is " + nameOf(got) + ", expected " + nameOf(run.verdict), runAccount);
}

}  // namespace intcheck::fuzz::compareRun
