// SPDX-License-Identifier: MIT
// The ejudge protocol (a custom checker with use_corr = 1): <input file>
// <contestant output> <correct answer>; the report line on standard error;
// exit status 0 accepted, 5 wrong answer, 4 presentation error, 6 check
// failed.

#include "framework/judges/judge_interface.h"
#include "framework/run/judge_outcomes.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"

namespace intcheck {
void startUp() {
  takeOptions(environmentOptions());
  const int count = platform::argumentCount();
  if (count == 2)
    finish(Fail, say({"Не передан файл ответа: задайте use_corr = 1 в настройках задачи"_cp866,
                      "No answer file given: set use_corr = 1 in the problem's settings"_cp866}));
  if (count != 3) reportUsage(" <input file> <output file> <answer file>");
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  outputStream.open(platform::argument(2), StreamRole::Output, ruleDeclaration.testData);
  answerStream.open(platform::argument(3), StreamRole::Answer, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  // The status is the verdict; the log only explains it.
  static_cast<void>(ReportLine(decision).writeTo(platform::StandardStream::Error));
  if (decision.code != Fail) closeTestStreams();
  platform::endProcess(ejudgeStatus(decision.code));
}

}  // namespace intcheck
