// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge protocol's half of whole_run_kattis_fuzz: the
// contestant's output on standard input, the feedback folder as the third
// argument. The checker runs three times on each input: into the empty
// feedback folder named without a trailing "/", into the same folder named
// with one where an older judge message lies, and into a folder that does not
// exist. Each run is read as Kattis and DOMjudge read it (judge_runs.h): exit
// 42 accepted, 43 rejected, anything else a judge error; judgemessage.txt
// for the jury; nothing else in the folder and nothing on the standard
// streams when the message was recorded, the report on standard error when
// it was not.

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/fuzz/whole_run.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz::wholeRun {
namespace {

using intcheck::fuzz::printable;
using intcheck::testing::KattisReading;

// The status Kattis reads for the verdict: accepted, rejected, or the
// checker's failure (5).
int statusOf(int code) { return code == 0 ? 42 : code == 5 ? 5 : 43; }

// The run's account line for `folder`.
std::string folderShown(const std::string& folder, bool olderMessageThere) {
  return "feedback folder " + printable(folder) +
         (olderMessageThere ? ", an older message there" : "");
}

// A recorded verdict: the status, the judge message, nothing else.
void checkRecorded(const Expected& verdict, const std::string& folder, bool olderMessageThere,
                   const std::string& account) {
  const KattisRun run = runAsKattis({}, folder, olderMessageThere,
                                    folderShown(folder, olderMessageThere), account);
  const KattisReading& reading = run.reading;
  const std::string& runAccount = run.account;
  bool whole = true;
  const std::string line = judgeLine(verdict, intcheck::testing::judgeGlyphs, whole);
  KattisReading expected = intcheck::testing::kattisRecorded(statusOf(verdict.code), line);
  if (!whole && reading.judgeMessage && reading.judgeMessage->rfind(line, 0) == 0)
    expected.judgeMessage = reading.judgeMessage;
  if (reading.verdict != expected.verdict)
    finding("Kattis reads " + reading.verdict + ", expected " + expected.verdict, runAccount);
  if (reading.judgeMessage != expected.judgeMessage)
    finding("the judge message differs" + std::string(whole ? "" : " at its start") +
                ": expected " + printable(line),
            runAccount);
  if (!(reading == expected))
    finding("the run wrote more than its judge message", runAccount);
}

// A feedback folder that does not exist: a judge error whatever the verdict,
// the report of that on standard error, no file anywhere.
void checkUnrecorded(const std::string& account) {
  const std::string missing = work.feedback + "/missing";
  const KattisRun run = runAsKattis({}, missing, false, folderShown(missing, false), account);
  const KattisReading& reading = run.reading;
  const std::string start = "ОШИБКА Невозможно создать файл с результатом проверки ";
  KattisReading expected = intcheck::testing::kattisUnrecorded(
      5, start + missing + "/judgemessage.txt\n");
  // A folder's name of plain ASCII is spelled as it is; of another, only
  // the start of the line can be foreseen.
  for (const char c : missing)
    if ((static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) &&
        reading.standardError.rfind(start, 0) == 0)
      expected.standardError = reading.standardError;
  if (!(reading == expected))
    finding("a judge message that cannot be written is not a judge error on standard error",
            run.account);
}

}  // namespace

void checkProtocolRuns(const Expected& verdict, const std::string& account) {
  checkRecorded(verdict, work.feedback, false, account);
  checkRecorded(verdict, work.feedback + "/", true, account);
  checkUnrecorded(account);
}

}  // namespace intcheck::fuzz::wholeRun
