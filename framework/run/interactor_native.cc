// SPDX-License-Identifier: MIT
// The native runner of an interactor, for a jury testing it: <input file>
// <answer file> -- <program> [<argument>...]. It starts the program on two
// pipes, runs the rule, and reports what a judge would, on standard error:
// the verdict, how the program ended, the exchange's size. Words in
// INTCHECK_OPTIONS: `time_limit SECONDS` (wall time, default 10) and
// `transcript FILE` (every byte both ways, with the time and direction of
// each piece). Exit status, decided in this order: 5 the interactor's
// failure; 1 or 2 its rejection given while the program still ran; 3 the
// program ran past its time; 4 it ended with a signal or a status other than
// 0; else the verdict, 0 accepted, 1 wrong answer, 2 presentation error.

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/judges/judge_interface.h"
#include "framework/run/interaction.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/exchange.h"
#include "framework/texts/file_name.h"
#include "framework/verdict/protocol.h"
#include "platform/child_process.h"
#include "platform/files.h"
#include "platform/pipes.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace intcheck {
namespace {

namespace status = judge::interactor;

constexpr double defaultTimeLimit = 10;
double timeLimit = defaultTimeLimit;
double startedAt = 0;

constinit platform::WrittenFile transcript;
bool transcribing = false;

void writeText(std::string_view text) {
  static_cast<void>(
      platform::writeStandard(platform::StandardStream::Error, text.data(), text.size()));
}

// A piece of the transcript: "<seconds> <direction> <count>", a line feed,
// the bytes, a line feed; ">" for what went to the program, "<" for what
// came from it.
void transcribe(Direction direction, const char* bytes, std::size_t count) {
  char header[64];
  const int length =
      std::snprintf(header, sizeof header, "%.6f %c %zu\n", platform::steadySeconds() - startedAt,
                    direction == Direction::ToProgram ? '>' : '<', count);
  transcript.write(header, static_cast<std::size_t>(length));
  transcript.write(bytes, count);
  transcript.write("\n", 1);
}

// Reads `time_limit`: a number above 0 (a decimal of the numbers' grammar).
void readTimeLimit() {
  const OptionValue& given = frameworkOption(interactorTimeLimitWord);
  if (!given.given) return;
  double seconds = 0;
  const std::string_view text = given.value;
  const std::from_chars_result read =
      std::from_chars(text.data(), text.data() + text.size(), seconds);
  if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !(seconds > 0) ||
      seconds > 1e6)
    finish(Fail, sayWith({"Неверное значение \"{2}\" параметра \"{1}\": ожидалось число "
                          "секунд больше 0"_cp866,
                          "Invalid value \"{2}\" of the option \"{1}\": expected a number of "
                          "seconds above 0"_cp866},
                         interactorOptions[interactorTimeLimitWord].word,
                         spelledName(given.value)));
  timeLimit = seconds;
}

void openTranscript() {
  const OptionValue& given = frameworkOption(interactorTranscriptWord);
  if (!given.given) return;
  static std::string name;
  name = std::string(given.value);
  transcript.create(name.c_str(), platform::Links::Follow);
  if (transcript.failed())
    finish(Fail, sayWith(cannotCreateResult, spelledName(given.value)));
  transcribing = true;
  watchExchange(transcribe);
}

// "exited with status 0 after 0.12 s", and so on, in the report language;
// `stopped` when the runner itself ended the program after the verdict.
void reportProgramEnd(const platform::ChildResult& end, bool stopped) {
  char seconds[32];
  static_cast<void>(std::snprintf(seconds, sizeof seconds, "%.3f", end.seconds));
  char number[16];
  Text line;
  switch (end.end) {
    case platform::ChildEnd::Exited:
      static_cast<void>(std::snprintf(number, sizeof number, "%d", end.exitStatus));
      line = sayWith({"Программа завершилась с кодом {1} через {2} с"_cp866,
                      "The program exited with status {1} after {2} s"_cp866},
                     number, seconds);
      break;
    case platform::ChildEnd::OutOfTime:
      static_cast<void>(std::snprintf(number, sizeof number, "%g", timeLimit));
      line = sayWith({"Программа превысила предел времени {1} с"_cp866,
                      "The program ran past the time limit of {1} s"_cp866},
                     number);
      break;
    default:
      if (stopped) {
        line = sayWith({"Программа остановлена после вердикта, через {1} с"_cp866,
                        "The program was stopped after the verdict, after {1} s"_cp866},
                       seconds);
        break;
      }
      line = sayWith({"Программа прервана сигналом {1} через {2} с"_cp866,
                      "The program was ended by the signal {1} after {2} s"_cp866},
                     platform::signalName(end.signal), seconds);
      break;
  }
  Decision shown;
  shown.description = line;
  const ReportLine report(shown);
  writeText({report.data(), report.size()});
}

void reportExchangeSize() {
  char to[24];
  char from[24];
  static_cast<void>(
      std::snprintf(to, sizeof to, "%llu", static_cast<unsigned long long>(bytesToProgram())));
  static_cast<void>(std::snprintf(from, sizeof from, "%llu",
                                  static_cast<unsigned long long>(bytesFromProgram())));
  Decision shown;
  shown.description = sayWith({"Обмен: программе {1} байт, от программы {2} байт"_cp866,
                               "Exchange: {1} bytes to the program, {2} bytes from it"_cp866},
                              to, from);
  const ReportLine line(shown);
  writeText({line.data(), line.size()});
}

int statusOf(const Decision& decision) {
  switch (decision.code) {
    case Ok: return status::accepted;
    case PE: return status::presentationError;
    case Fail: return status::failed;
    default: return status::wrongAnswer;
  }
}

}  // namespace

Writer& nextPass() { refuseNextPass(); }

void startUp() {
  takeInteractorOptions(environmentOptions());
  const int count = platform::argumentCount();
  if (count < 4 || std::string_view(platform::argument(3)) != "--")
    reportUsage(" <input file> <answer file> -- <program> [<argument>...]");
  readTimeLimit();
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  if (interactorReadsAnswer)
    answerStream.open(platform::argument(2), StreamRole::Answer, ruleDeclaration.testData);
  openTranscript();
  std::vector<std::string> arguments;
  for (int i = 4; i <= count; ++i) arguments.emplace_back(platform::argument(i));
  platform::FileHandle fromProgram;
  platform::FileHandle toProgram;
  std::string error;
  // A pipe to a program that has ended must not end the runner; ignored
  // before the start, the child sets it back to its default.
  platform::ignoreBrokenPipes();
  startedAt = platform::steadySeconds();
  if (!platform::startPipedChild(arguments, timeLimit, fromProgram, toProgram, error))
    finish(Fail, sayWith({"Невозможно запустить программу {1}: {2}"_cp866,
                          "Cannot start the program {1}: {2}"_cp866},
                         spelledName(arguments[0]), spelledName(error)));
  openExchange(fromProgram, toProgram, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  // A program whose output has just ended is most often on its way out.
  const bool running =
      platform::pipedChildRunning() &&
      !(programOutputEnded() && platform::pipedChildEndsWithin(0.1));
  closeToProgram();
  const bool rejected = decision.code != Ok && decision.code != Fail;
  const bool stopping = decision.code == Fail || (rejected && running);
  if (stopping) {
    platform::killPipedChild();
  } else {
    drainFromProgram();
  }
  const platform::ChildResult end = platform::waitPipedChild();
  if (transcribing) transcript.close();

  const ReportLine line(decision);
  writeText({line.data(), line.size()});
  if (end.end != platform::ChildEnd::NotStarted) reportProgramEnd(end, stopping);
  reportExchangeSize();
  if (rejected && decision.score < 0) writeText(exchangeTailLines("", LineGlyphs::All));

  if (decision.code == Fail) platform::endProcess(status::failed);
  if (rejected && running) platform::endProcess(statusOf(decision));
  if (end.end == platform::ChildEnd::OutOfTime) platform::endProcess(status::timeLimit);
  if (end.end == platform::ChildEnd::Signalled ||
      (end.end == platform::ChildEnd::Exited && end.exitStatus != 0))
    platform::endProcess(status::programFailed);
  platform::endProcess(statusOf(decision));
}

}  // namespace intcheck
