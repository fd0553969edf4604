// SPDX-License-Identifier: MIT
// The CMS protocol's half of whole_run_cms_fuzz: <input> <correct output>
// <contestant output>, nothing to read on standard input. The checker runs
// twice on each input: as CMS starts it, and with standard output on
// /dev/full. Each run is read as CMS reads it (judge_runs.h): exit 0 and the
// outcome line ("1.0" or "0.0") on standard output, or a failed evaluation;
// the first line of standard error as the contestant's message
// ("translate:success" for a correct output), which must be one line that
// CMS accepts, whatever bytes the contestant wrote.

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/fuzz/whole_run.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::wholeRun {
namespace {

using intcheck::fuzz::printable;
using intcheck::testing::CmsReading;

// One run checked against `verdict`; what CMS needs of any message is
// runAsCms's.
void checkRun(const Expected& verdict, bool fullOutput, const std::string& account) {
  RunSetup start;
  start.fullOutput = fullOutput;
  const CmsRun run = runAsCms(
      start, fullOutput ? "standard output on /dev/full" : "as CMS starts it", account);
  const CmsReading& reading = run.reading;

  bool whole = true;
  std::string outcome;
  std::string message;
  if (verdict.code == 5) {
    message = judgeLine(verdict, intcheck::testing::cmsGlyphs, whole);
  } else if (fullOutput) {
    message = "ОШИБКА Невозможно вывести результат проверки на стандартный вывод\n";
  } else if (verdict.code == 0) {
    outcome = "1.0";
    message = "translate:success\n";
  } else {
    outcome = "0.0";
    message = judgeLine(verdict, intcheck::testing::cmsGlyphs, whole);
  }
  CmsReading expected = intcheck::testing::cmsExpected(outcome, 5, message);
  if (!whole && reading.message.rfind(message, 0) == 0) expected.message = reading.message;
  if (reading.evaluation != expected.evaluation)
    finding("CMS reads " + reading.evaluation + ", expected " + expected.evaluation,
            run.account);
  if (!(reading == expected))
    finding("the message differs" + std::string(whole ? "" : " at its start") +
                ": expected " + printable(message),
            run.account);
}

}  // namespace

void checkProtocolRuns(const Expected& verdict, const std::string& account) {
  checkRun(verdict, false, account);
  checkRun(verdict, true, account);
}

}  // namespace intcheck::fuzz::wholeRun
