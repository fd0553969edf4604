// SPDX-License-Identifier: MIT
// The CMS protocol (the comparator of a Batch task): <input file> <correct
// output> <contestant output>; the outcome on standard output ("1.0" or
// "0.0"), the message on standard error's first line; a failure is no
// outcome, the report on standard error and exit status 5.

#include "framework/judges/judge_interface.h"
#include "framework/run/judge_outcomes.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace intcheck {
namespace {

using judge::cms::failed;

bool writeLine(platform::StandardStream stream, std::string_view text) {
  return platform::writeStandard(stream, text.data(), text.size());
}

[[noreturn]] void failOnStandardError(const Decision& failure) {
  static_cast<void>(
      ReportLine(failure, LineGlyphs::ForCms).writeTo(platform::StandardStream::Error));
  platform::endProcess(failed);
}

}  // namespace

void startUp() {
  // CMS passes no options: the program's built-in words are all it has.
  takeOptions(OptionWords());
  if (platform::argumentCount() != 3)
    reportUsage(" <input file> <correct output> <contestant output>");
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  outputStream.open(platform::argument(3), StreamRole::Output, ruleDeclaration.testData);
  answerStream.open(platform::argument(2), StreamRole::Answer, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  if (decision.code == Fail) failOnStandardError(decision);
  // The outcome is the verdict: when it cannot be written, none is given.
  if (!writeLine(platform::StandardStream::Output, cmsOutcome(decision)))
    failOnStandardError(
        failureWith(say({"Невозможно вывести результат проверки на стандартный вывод"_cp866,
                         "Cannot write the outcome to standard output"_cp866})));
  // CMS shows its own words for a success.
  if (decision.code == Ok) {
    static_cast<void>(writeLine(platform::StandardStream::Error, judge::cms::successMessage));
  } else {
    static_cast<void>(
        ReportLine(decision, LineGlyphs::ForCms).writeTo(platform::StandardStream::Error));
  }
  closeTestStreams();
  platform::endProcess(0);
}

}  // namespace intcheck
