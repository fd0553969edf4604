// SPDX-License-Identifier: MIT
// The ejudge interactor (interactor_cmd): <input file> <output file>
// [<answer file>] [<pid>] [<info file>], the program's output on standard
// input and its input on standard output. Which of the last three ejudge
// passes depends on the problem's settings; the word `ejudge_arguments`
// says which (default "answer,pid", ejudge's own default), never their
// count. At the verdict the writing end closes and the program's remaining
// output is read to its end; then the report line goes to the output file,
// where intcheck-ejudge-after-interactor reads it, and to standard error with
// the exchange's last lines on a rejection; exit status 0 accepted, 5 wrong
// answer, 4 presentation error, 6 failure.

#include <string_view>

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
#include "platform/files.h"
#include "platform/pipes.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace intcheck {
namespace {

// The place of the answer file among the arguments; 0 when ejudge passes none.
int answerArgument = 0;

// Reads `ejudge_arguments`: the words answer, pid and info joined by commas
// (each at most once), or "none".
void readLayout() {
  const OptionValue& given = frameworkOption(interactorEjudgeArgumentsWord);
  std::string_view layout = given.given ? given.value : std::string_view("answer,pid");
  if (layout == "none") return;
  bool answer = false;
  bool pid = false;
  bool info = false;
  while (true) {
    const std::size_t comma = layout.find(',');
    const std::string_view part = layout.substr(0, comma);
    bool* seen = part == "answer" ? &answer : part == "pid" ? &pid : part == "info" ? &info
                                                                                 : nullptr;
    if (seen == nullptr || *seen)
      finish(Fail, sayWith({"Неверное значение \"{2}\" параметра \"{1}\": ожидались answer, "
                            "pid и info через запятую или none"_cp866,
                            "Invalid value \"{2}\" of the option \"{1}\": expected answer, "
                            "pid and info joined by commas, or none"_cp866},
                           interactorOptions[interactorEjudgeArgumentsWord].word,
                           spelledName(given.value)));
    *seen = true;
    if (comma == std::string_view::npos) break;
    layout.remove_prefix(comma + 1);
  }
  if (answer) answerArgument = 3;
}

// The report line as it goes to the output file and the log.
bool writeReport(const char* name, const ReportLine& line) {
  platform::WrittenFile file;
  file.create(name, platform::Links::Follow);
  file.write(line.data(), line.size());
  file.close();
  return !file.failed();
}

}  // namespace

Writer& nextPass() { refuseNextPass(); }

void startUp() {
  takeInteractorOptions(environmentOptions());
  const int count = platform::argumentCount();
  if (count < 2)
    reportUsage(" <input file> <output file> [<answer file>] [<pid>] [<info file>]");
  readLayout();
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  if (interactorReadsAnswer) {
    if (answerArgument == 0 || count < answerArgument)
      finish(Fail, say({"Не передан файл ответа: задайте шаблон файлов ответа в настройках "
                        "задачи и ejudge_arguments"_cp866,
                        "No answer file given: set the problem's answer file pattern and "
                        "ejudge_arguments"_cp866}));
    answerStream.open(platform::argument(answerArgument), StreamRole::Answer,
                      ruleDeclaration.testData);
  }
  openExchange(platform::standardInputHandle(), platform::standardOutputHandle(),
               ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  closeToProgram();
  drainFromProgram();
  const ReportLine line(decision);
  static_cast<void>(line.writeTo(platform::StandardStream::Error));
  if (decision.code != Ok && decision.code != Fail && decision.score < 0) {
    const std::string_view tail = exchangeTailLines("", LineGlyphs::All);
    static_cast<void>(platform::writeStandard(platform::StandardStream::Error, tail.data(),
                                              tail.size()));
  }
  if (decision.code != Fail && !writeReport(platform::argument(2), line)) {
    static_cast<void>(ReportLine(failureWith(sayWith(cannotCreateResult,
                                                     spelledName(platform::argument(2)))))
                          .writeTo(platform::StandardStream::Error));
    platform::endProcess(judge::ejudge::checkFailed);
  }
  platform::endProcess(ejudgeStatus(decision.code));
}

}  // namespace intcheck
