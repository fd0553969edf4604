// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge start of an in-process run (see judge_runs.h): the
// contestant's output on standard input, the feedback folder as the third
// argument, read as Kattis and DOMjudge read it (exit 42 accepted, 43
// rejected, anything else a judge error; judgemessage.txt for the jury).

#include <unistd.h>

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"

namespace intcheck::fuzz {
namespace {

using intcheck::testing::KattisReading;

// The reading for an account: verdict, judge message, streams, the feedback
// folder's other entries.
std::string shown(const KattisReading& reading) {
  std::string text = "\n  verdict:  " + reading.verdict + "\n  message:  " +
                     (reading.judgeMessage ? printable(*reading.judgeMessage)
                                           : std::string("(none)")) +
                     "\n  stdout:   " + printable(reading.standardOutput) +
                     "\n  stderr:   " + printable(reading.standardError) +
                     "\n  feedback:";
  for (const std::string& name : reading.otherFeedback) text += " " + printable(name);
  return text;
}

}  // namespace

const std::string olderMessage(2000, '#');

KattisRun runAsKattis(RunSetup start, const std::string& folder, bool olderMessageThere,
                      const std::string& what, const std::string& account) {
  ::unlink((work.feedback + "/judgemessage.txt").c_str());
  if (olderMessageThere) writeWhole(work.feedback + "/judgemessage.txt", olderMessage);
  start.arguments.insert(start.arguments.begin(), {work.input, work.answer, folder});
  start.standardInput = work.output;
  start.fullOutput = false;
  const RunOutcome outcome = runChecker(start, account);
  const std::string runLine = account + "\n  run:      " + what;
  if (entriesOf(work.directory) != workplaceEntries())
    finding("the run left a file behind or removed one", runLine);
  KattisRun run;
  run.reading = intcheck::testing::readAsKattis(
      {outcome.status, 0, outcome.standardOutput, outcome.standardError}, work.feedback);
  run.account = runLine + shown(run.reading);
  return run;
}

}  // namespace intcheck::fuzz
