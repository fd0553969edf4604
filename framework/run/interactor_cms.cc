// SPDX-License-Identifier: MIT
// The CMS interactor (the manager of a Communication task with one process
// and standard input and output): <from user> <to user>, two named pipes;
// the test input on standard input and no answer file. The pipe to the
// program is opened first, as the program's sandbox opens its standard input
// first. At the verdict the writing end closes, the program's remaining
// output is read to its end (so that a right program that writes a last
// line is not ended by a closed pipe), and then the outcome goes to
// standard output (1.0, 0.0 or a grade), the text to standard error's first
// line and, on a rejection, the exchange's last lines as ADMIN_MESSAGE lines
// for the jury.

#include "framework/judges/judge_interface.h"
#include "framework/run/interaction.h"
#include "framework/run/judge_outcomes.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/exchange.h"
#include "framework/texts/file_name.h"
#include "framework/verdict/protocol.h"
#include "platform/pipes.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace intcheck {
namespace {

bool writeLine(platform::StandardStream stream, std::string_view text) {
  return platform::writeStandard(stream, text.data(), text.size());
}

[[noreturn]] void failOnStandardError(const Decision& failure) {
  static_cast<void>(
      ReportLine(failure, LineGlyphs::ForCms).writeTo(platform::StandardStream::Error));
  platform::endProcess(judge::cms::failed);
}

[[noreturn]] void cannotOpenPipe(int index) {
  finish(Fail, sayWith({"Ошибка открытия канала {1}"_cp866, "Cannot open the pipe {1}"_cp866},
                       spelledName(platform::argument(index))));
}

}  // namespace

Writer& nextPass() { refuseNextPass(); }

void startUp() {
  // CMS passes no words: the built-in ones are all the program has.
  takeInteractorOptions(OptionWords());
  if (platform::argumentCount() != 2) reportUsage(" <from user> <to user> < <input file>");
  inputStream.openStandardInput("stdin", StreamRole::Input, ruleDeclaration.testData);
  platform::FileHandle toProgram;
  platform::FileHandle fromProgram;
  if (!platform::openPipeForWriting(platform::argument(2), toProgram)) cannotOpenPipe(2);
  if (!platform::openPipeForReading(platform::argument(1), fromProgram)) cannotOpenPipe(1);
  openExchange(fromProgram, toProgram, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  closeToProgram();
  drainFromProgram();
  if (decision.code == Fail) failOnStandardError(decision);
  if (!writeLine(platform::StandardStream::Output, cmsOutcome(decision)))
    failOnStandardError(
        failureWith(say({"Невозможно вывести результат проверки на стандартный вывод"_cp866,
                         "Cannot write the outcome to standard output"_cp866})));
  if (decision.code == Ok) {
    static_cast<void>(writeLine(platform::StandardStream::Error, judge::cms::successMessage));
  } else {
    static_cast<void>(
        ReportLine(decision, LineGlyphs::ForCms).writeTo(platform::StandardStream::Error));
    if (decision.score < 0)
      static_cast<void>(writeLine(platform::StandardStream::Error,
                                  exchangeTailLines("ADMIN_MESSAGE: ", LineGlyphs::ForCms)));
  }
  platform::endProcess(0);
}

}  // namespace intcheck
