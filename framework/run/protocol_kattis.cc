// SPDX-License-Identifier: MIT
// The Kattis and DOMjudge protocol (an output validator of the problem
// package format): <input file> <answer file> <feedback dir> [<rule
// arguments>...], the contestant's output on standard input; the report line
// in <feedback dir>/judgemessage.txt; exit status 42 accepted, 43 rejected,
// 5 when the checker or the jury's files failed.

#include <algorithm>
#include <cstring>

#include "framework/judges/judge_interface.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/files.h"
#include "platform/process.h"

namespace intcheck {
namespace {

using judge::kattis::accepted;
using judge::kattis::judgeError;
using judge::kattis::messageFile;
using judge::kattis::rejected;

// The feedback folder (argument 3), or null before it is known.
const char* feedbackFolder = nullptr;

// <feedback dir>/judgemessage.txt, whole: the folder's name however long a
// system allows (on Windows 4096 letters are far more than 4096 bytes),
// joined with a "/" unless it ends in one.
char messagePath[platform::longestFileName + sizeof messageFile + 1];

// Builds messagePath; false when there is no folder to join it with.
bool joinMessagePath() {
  const std::size_t length = std::strlen(feedbackFolder);
  if (length == 0 || length + 1 + sizeof messageFile > sizeof messagePath) return false;
  char* at = std::copy_n(feedbackFolder, length, messagePath);
  if (at[-1] != '/') *at++ = '/';
  std::copy_n(messageFile, sizeof messageFile, at);  // with its terminating NUL
  return true;
}

// Writes the report line into judgemessage.txt; false when it cannot be.
bool recordMessage(const ReportLine& line) {
  if (feedbackFolder == nullptr || !joinMessagePath()) return false;
  platform::WrittenFile file;
  file.create(messagePath, platform::Links::Refuse);
  file.write(line.data(), line.size());
  file.close();
  return !file.failed();
}

// A verdict that cannot be recorded is not given: the judge's error status,
// with the report on standard error.
[[noreturn]] void failUnrecorded(const Decision& failure) {
  static_cast<void>(ReportLine(failure).writeTo(platform::StandardStream::Error));
  platform::endProcess(judgeError);
}

}  // namespace

void startUp() {
  const int count = platform::argumentCount();
  // The words after the feedback folder are the options, and a fault in them
  // is recorded there like any verdict.
  if (count >= 3) feedbackFolder = platform::argument(3);
  takeOptions(OptionWords::arguments(4, count - 3));
  if (count < 3)
    reportUsage(" <input file> <answer file> <feedback dir> [<arguments>...] < <output>");
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  outputStream.openStandardInput("stdin", StreamRole::Output, ruleDeclaration.testData);
  answerStream.open(platform::argument(2), StreamRole::Answer, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  if (feedbackFolder == nullptr) failUnrecorded(decision);
  if (!recordMessage(ReportLine(decision))) {
    // Quoted as it was joined; an empty folder name is joined with nothing.
    Text path = spelledName(feedbackFolder);
    if (!path.empty() && path[path.size() - 1] != '/') path += "/";
    failUnrecorded(failureWith(
        sayWith(cannotCreateResult, path + messageFile)));
  }
  if (decision.code == Fail) platform::endProcess(judgeError);
  closeTestStreams();
  platform::endProcess(decision.code == Ok ? accepted : rejected);
}

}  // namespace intcheck
