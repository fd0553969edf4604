// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge interactor (an interactive problem's output
// validator): <input file> <answer file> <feedback dir> [<words>...], the
// program's output on standard input and its input on standard output.
// DOMjudge passes the folder without its "/" and no words. judgemessage.txt
// gets the report line (and, on a rejection, the exchange's last lines); the
// status is 42 accepted or 43 rejected. A rejection ends the process at
// once, so that the interactor's verdict is the first end the judge sees; an
// accepted verdict waits for the program's output to end (see deliver).

#include "framework/judges/judge_interface.h"
#include "framework/run/feedback_folder.h"
#include "framework/run/interaction.h"
#include "framework/run/judge_outcomes.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/exchange.h"
#include "framework/verdict/protocol.h"
#include "platform/files.h"
#include "platform/pipes.h"
#include "platform/process.h"

namespace intcheck {
namespace {

using judge::kattis::accepted;
using judge::kattis::judgeError;
using judge::kattis::messageFile;
using judge::kattis::rejected;

constinit platform::WrittenFile passFile;
bool passAsked = false;
constinit Writer passWriter;

void writePass(const char* bytes, std::size_t count) { passFile.write(bytes, count); }

// judgemessage.txt: the report line, then on a rejection the tail.
bool recordMessage(const Decision& decision) {
  const char* path = feedbackPath(messageFile);
  if (path == nullptr) return false;
  const ReportLine line(decision);
  platform::WrittenFile file;
  file.create(path, platform::Links::Refuse);
  file.write(line.data(), line.size());
  if (decision.code != Ok && decision.code != Fail && decision.score < 0) {
    const std::string_view tail = exchangeTailLines("", LineGlyphs::All);
    file.write(tail.data(), tail.size());
  }
  file.close();
  return !file.failed();
}

}  // namespace

Writer& nextPass() {
  if (!passAsked) {
    passAsked = true;
    const char* path = feedbackPath(judge::kattis::nextPassFile);
    if (path != nullptr) passFile.create(path, platform::Links::Refuse);
    if (path == nullptr || passFile.failed())
      finish(Fail, sayWith(cannotCreateResult,
                           spelledFeedbackPath(judge::kattis::nextPassFile)));
    passWriter.attach(writePass);
  }
  return passWriter;
}

void startUp() {
  const int count = platform::argumentCount();
  if (count >= 3) setFeedbackFolder(platform::argument(3));
  takeInteractorOptions(OptionWords::arguments(4, count - 3));
  if (count < 3)
    reportUsage(" <input file> <answer file> <feedback dir> [<arguments>...]");
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  if (interactorReadsAnswer)
    answerStream.open(platform::argument(2), StreamRole::Answer, ruleDeclaration.testData);
  openExchange(platform::standardInputHandle(), platform::standardOutputHandle(),
               ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  // An accepted verdict (a grade included) lets the program end first: the
  // writing end closes and the program's remaining output is read to its
  // end, which the runner's copy of that output makes the program's exit,
  // so a right program that writes a last line is not ended by a closed
  // pipe. A rejection or a failure is recorded and the process ends at once,
  // its pipes closing with it, so that the interactor's end is the first the
  // judge sees and a wrong answer stands over the program's time.
  if (decision.code == Ok || decision.score >= 0) {
    closeToProgram();
    drainFromProgram();
  }
  if (!feedbackFolderNamed()) failUnrecordedKattis(decision);
  if (passAsked) {
    passWriter.flush();
    passFile.close();
    if (passFile.failed())
      failUnrecordedKattis(failureWith(sayWith(cannotCreateResult,
                                         spelledFeedbackPath(judge::kattis::nextPassFile))));
  }
  if (!recordMessage(decision))
    failUnrecordedKattis(failureWith(sayWith(cannotCreateResult, spelledFeedbackPath(messageFile))));
  if (decision.code == Fail) platform::endProcess(judgeError);
  if (decision.score >= 0) {
    if (!writeScoreFile(decision.score))
      failUnrecordedKattis(failureWith(
          sayWith(cannotCreateResult, spelledFeedbackPath(judge::kattis::scoreFile))));
    platform::endProcess(accepted);
  }
  platform::endProcess(decision.code == Ok ? accepted : rejected);
}

}  // namespace intcheck
