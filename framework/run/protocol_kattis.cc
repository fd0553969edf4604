// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge protocol (an output validator of the problem
// package format): <input file> <answer file> <feedback dir> [<rule
// arguments>...], the contestant's output on standard input; the report line
// in <feedback dir>/judgemessage.txt; exit status 42 accepted, 43 rejected,
// 5 when the checker or the jury's files failed.

#include "framework/judges/judge_interface.h"
#include "framework/run/feedback_folder.h"
#include "framework/run/judge_outcomes.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"

namespace intcheck {
namespace {

using judge::kattis::accepted;
using judge::kattis::judgeError;
using judge::kattis::messageFile;
using judge::kattis::rejected;

// Writes the report line into judgemessage.txt; false when it cannot be.
bool recordMessage(const ReportLine& line) {
  return writeFeedbackFile(messageFile, line.data(), line.size());
}



}  // namespace

void startUp() {
  const int count = platform::argumentCount();
  // The words after the feedback folder are the options, and a fault in them
  // is recorded there like any verdict.
  if (count >= 3) setFeedbackFolder(platform::argument(3));
  takeOptions(OptionWords::arguments(4, count - 3));
  if (count < 3)
    reportUsage(" <input file> <answer file> <feedback dir> [<arguments>...] < <output>");
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  outputStream.openStandardInput("stdin", StreamRole::Output, ruleDeclaration.testData);
  answerStream.open(platform::argument(2), StreamRole::Answer, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  if (!feedbackFolderNamed()) failUnrecordedKattis(decision);
  if (!recordMessage(ReportLine(decision)))
    failUnrecordedKattis(failureWith(sayWith(cannotCreateResult, spelledFeedbackPath(messageFile))));
  if (decision.code == Fail) platform::endProcess(judgeError);
  // A grade is an accepted verdict with its score, whatever the grade.
  if (decision.score >= 0) {
    if (!writeScoreFile(decision.score))
      failUnrecordedKattis(failureWith(
          sayWith(cannotCreateResult, spelledFeedbackPath(judge::kattis::scoreFile))));
    closeTestStreams();
    platform::endProcess(accepted);
  }
  closeTestStreams();
  platform::endProcess(decision.code == Ok ? accepted : rejected);
}

}  // namespace intcheck
