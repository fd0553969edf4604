// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge protocol's half of compare_kattis_fuzz: the
// contestant's output on standard input, the feedback folder as the third
// argument, the words as the arguments after it. The comparator runs three
// times on each input: the words as arguments, into the feedback folder
// named without a trailing "/"; no arguments and the words built in, into
// the folder named with one where an older judge message lies; and, when
// there is a word, the words as arguments over built-in decoy words. Each
// run is read as Kattis and DOMjudge read it (judge_runs.h): exit 42
// accepted, 43 rejected (the judge message says whether the answer or its
// form was wrong), anything else a judge error; judgemessage.txt for the
// jury; nothing else in the folder and nothing on the standard streams.

#include <string>
#include <vector>

#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::compareRun {
namespace {

using intcheck::testing::KattisReading;

// What Kattis reads for the verdict.
std::string readingOf(OracleVerdict verdict) {
  switch (verdict) {
    case OracleVerdict::Accepted: return "accepted";
    case OracleVerdict::CheckerFailure: return "judge error (exit 5)";
    default: return "rejected";
  }
}

// How one run is started.
struct KattisStart {
  std::vector<std::string> arguments;  // after the feedback folder
  std::string builtIn;
  bool trailingSlash = false;
  bool olderMessageThere = false;
  std::string what;  // for the account
};

void checkRun(const Case& run, const KattisStart& how) {
  RunSetup start;
  start.arguments = how.arguments;
  start.builtIn = how.builtIn;
  // Kattis's program reads its arguments alone: the variable must not count.
  start.environment = decoyWords;
  const KattisRun kattis =
      runAsKattis(start, work.feedback + (how.trailingSlash ? "/" : ""),
                  how.olderMessageThere, how.what, run.account);
  const KattisReading& reading = kattis.reading;
  const std::string& runAccount = kattis.account;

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
