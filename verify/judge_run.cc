// SPDX-License-Identifier: MIT
#include "verify/judge_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "framework/judge_interface.h"
#include "platform/child_process.h"
#include "verify/probe_files.h"
#include "verify/tool_failure.h"

namespace intcheck::verify {
namespace {

// The first reportLimit + 1 bytes of a file and its length; a file that is
// not there (no message file written) is empty.
ReportSource readSource(const std::string& path) {
  ReportSource source;
  std::error_code error;
  // Only a regular file is opened: a checker could leave a named pipe in the message file's place,
  // and opening that would wait for a writer.
  if (!std::filesystem::is_regular_file(path, error)) return source;
  source.size = std::filesystem::file_size(path, error);
  // On an error file_size gives the largest value of its type, which must not pass for a length.
  if (error) source.size = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return source;
  // Asks for one byte beyond the limit, so that a head longer than reportLimit shows that the file
  // goes on. The second resize cuts the buffer to what was read.
  source.head.resize(reportLimit + 1);
  source.head.resize(std::fread(source.head.data(), 1, source.head.size(), file));
  static_cast<void>(std::fclose(file));
  return source;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  // An empty word still gets its separator: "a", "" and "b" become "a", two spaces and "b".
  for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

}  // namespace

// The settings are held by reference, so they must outlive this object.
JudgeRun::JudgeRun(const Settings& settings, std::string program, std::string folder,
                   std::string input, std::string answer)
    : settings_(settings),
      program_(std::move(program)),
      folder_(std::move(folder)),
      input_(std::move(input)),
      answer_(std::move(answer)) {}

JudgeRunResult JudgeRun::run(const std::string& output) const {
  const std::string work = folder_ + "/run";
  // The checker is given this name as it stands, relative to its working folder; the tool's own
  // calls must put `work` before it.
  const std::string feedback = "feedback/";
  // Clears away what an earlier run may have left; an absent folder is no failure.
  removeTree(work);
  std::error_code error;
  std::filesystem::create_directory(work, error);
  if (!error && settings_.protocol == Protocol::Kattis)
    std::filesystem::create_directory(work + "/" + feedback, error);
  // One test serves both calls, since the feedback folder is tried only when the first call
  // succeeded.
  if (error) throw ToolFailure("cannot make the folder " + work + ": " + error.message());

  platform::ChildSetup setup;
  setup.program = program_;
  setup.arguments = {program_, input_};
  setup.workingFolder = work;
  setup.outputFile = folder_ + "/stdout";
  setup.errorFile = folder_ + "/stderr";
  setup.timeLimitSeconds = settings_.timeLimitSeconds;
  // MiB to bytes: 1024 becomes 1073741824. The largest limit the command line takes, 2^20 MiB,
  // becomes 2^40, far from overflowing 64 bits.
  setup.memoryLimitBytes = settings_.memoryLimitMib << 20;
  // The name without "=" keeps a value in the tool's own environment from reaching the checker;
  // option words are set by a further entry.
  setup.environmentChanges = {judge::optionsVariable};
  const bool wordsInEnvironment =
      settings_.protocol == Protocol::Native || settings_.protocol == Protocol::Ejudge;
  if (wordsInEnvironment && !settings_.optionWords.empty())
    setup.environmentChanges.push_back(std::string(judge::optionsVariable) + "=" +
                                       joined(settings_.optionWords));
  switch (settings_.protocol) {
    case Protocol::Kattis:
      setup.arguments.push_back(answer_);
      setup.arguments.push_back(feedback);
      setup.arguments.insert(setup.arguments.end(), settings_.optionWords.begin(),
                             settings_.optionWords.end());
      setup.inputFile = output;
      break;
    // The answer comes before the output here, the reverse of the default order. Option words
    // reach a CMS checker neither as arguments nor in the environment.
    case Protocol::Cms:
      setup.arguments.push_back(answer_);
      setup.arguments.push_back(output);
      break;
    default:
      setup.arguments.push_back(output);
      setup.arguments.push_back(answer_);
      break;
  }

  const platform::ChildResult child = platform::runChild(setup);
  // These two ends tell nothing about the checker's judgement, so they leave as exceptions; the
  // others become a RunEnding to decode.
  if (child.end == platform::ChildEnd::Stopped) throw StopRequest();
  if (child.end == platform::ChildEnd::NotStarted)
    throw ToolFailure("cannot run " + program_ + ": " + child.startError);

  RunEnding ending;
  ending.peakKib = child.peakKib;
  if (child.end == platform::ChildEnd::OutOfTime) {
    ending.end = RunEnding::End::OutOfTime;
  } else if (child.end == platform::ChildEnd::Signalled) {
    ending.end = RunEnding::End::Signalled;
    ending.signalName = platform::signalName(child.signal);
  } else {
    ending.exitStatus = child.exitStatus;
  }
  const ReportSource standardOutput = readSource(setup.outputFile);
  const ReportSource standardError = readSource(setup.errorFile);
  const ReportSource message =
      settings_.protocol == Protocol::Kattis
          ? readSource(work + "/" + feedback + judge::kattis::messageFile)
          : ReportSource();
  // The Kattis message file lies in this folder, so it must be read before this line. The decoding
  // below needs only what is already in memory.
  removeTree(work);

  JudgeRunResult result;
  // In KiB, to match the unit of the peak memory: 1024 MiB gives 1048576.
  const auto memoryLimitKib = static_cast<std::int64_t>(settings_.memoryLimitMib * 1024);
  result.decoded = decodeVerdict(settings_.protocol, ending, standardOutput.head, memoryLimitKib);
  result.report = composeReport(settings_.protocol, message, standardOutput, standardError);
  result.seconds = child.seconds;
  result.peakKib = child.peakKib;
  return result;
}

}  // namespace intcheck::verify
