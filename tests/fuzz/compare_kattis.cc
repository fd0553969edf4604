// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge protocol's half of compare_kattis_fuzz: the
// contestant's output on standard input, the feedback folder as the third
// argument, the words as the arguments after it. The comparator runs three
// times on each input: the words as arguments, into the feedback folder
// named without a trailing "/"; no arguments and the words built in, into
// the folder named with one where an older judge message lies; and, when
// there is a word, the words as arguments over built-in decoy words. Each
// run is read as Kattis and DOMjudge read it: exit 42 accepted, 43 rejected
// (the judge message says whether the answer or its form was wrong),
// anything else a judge error; judgemessage.txt for the jury; nothing else
// in the folder and nothing on the standard streams.

#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/finding.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::compareRun {
namespace {

using intcheck::fuzz::printable;
using intcheck::testing::KattisReading;

// An older judge message, longer than any report, which a run must replace
// whole.
const std::string olderMessage(2000, '#');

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

// What Kattis reads for the verdict.
std::string readingOf(OracleVerdict verdict) {
  switch (verdict) {
    case OracleVerdict::Accepted: return "accepted";
    case OracleVerdict::CheckerFailure: return "judge error (exit 5)";
    default: return "rejected";
  }
}

// How one run is started.
struct KattisRun {
  std::vector<std::string> arguments;  // after the feedback folder
  std::string builtIn;
  bool trailingSlash = false;
  bool olderMessageThere = false;
  std::string what;  // for the account
};

void checkRun(const Case& run, const KattisRun& how) {
  ::unlink((work.feedback + "/judgemessage.txt").c_str());
  if (how.olderMessageThere) writeWhole(work.feedback + "/judgemessage.txt", olderMessage);
  RunSetup setup;
  setup.arguments = {work.input, work.answer, work.feedback + (how.trailingSlash ? "/" : "")};
  setup.arguments.insert(setup.arguments.end(), how.arguments.begin(), how.arguments.end());
  setup.builtIn = how.builtIn;
  // Kattis's program reads its arguments alone: the variable must not count.
  setup.environment = decoyWords;
  setup.standardInput = work.output;
  const RunOutcome outcome = runChecker(setup, run.account);
  if (entriesOf(work.directory) != workplaceEntries())
    finding("the run left a file behind or removed one", run.account);
  const KattisReading reading = intcheck::testing::readAsKattis(
      {outcome.status, 0, outcome.standardOutput, outcome.standardError}, work.feedback);
  const std::string runAccount = run.account + "\n  run:      " + how.what + shown(reading);

  if (!reading.judgeMessage) finding("no judge message was written", runAccount);
  if (!reading.otherFeedback.empty() || !reading.standardOutput.empty() ||
      !reading.standardError.empty())
    finding("the run wrote more than its judge message", runAccount);
  const OracleVerdict found = checkJudgeLine(*reading.judgeMessage, run.verdict, run, runAccount);
  if (reading.verdict != readingOf(found))
    finding("Kattis reads " + reading.verdict + " for a report of a " + nameOf(found),
            runAccount);
}

}  // namespace

void checkProtocolRuns(const Case& run) {
  checkRun(run, {run.words, "", false, false, "the words as arguments"});
  checkRun(run, {{}, joinedWords(run.words), true, true,
                 "no arguments, the words built in, an older judge message there"});
  if (anyWord(run.words))
    checkRun(run, {run.words, decoyWords, false, false,
                   "the words as arguments over built-in \"" + decoyWords + "\""});
}

}  // namespace intcheck::fuzz::compareRun
