// SPDX-License-Identifier: MIT
#include "verify/judge_run.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "framework/judges/judge_interface.h"
#include "platform/child_process.h"
#include "verify/probe_files.h"
#include "verify/run_folder.h"
#include "verify/tool_failure.h"

namespace intcheck::verify {
// Runs the checker once on one output file and turns what it leaves into a verdict, a report and
// its costs. Each run clears the previous run's folder and stream files, records modes, starts the
// child with the arguments its protocol wants, settles the tool's folder and only then reads the
// streams. The paths under the private folder are fixed, so two runs sharing that folder must not
// overlap. The size limit computed here goes both to the child and to the judging of its ending:
// 64 MiB of output allows files of 128 MiB.
std::uint64_t fileLimitBytes(const Settings& settings) { return settings.outputLimitMib << 21; }

// Only a reference to the settings is kept, so they must outlive this object; the strings are
// owned.
JudgeRun::JudgeRun(const Settings& settings, std::string program, std::string folder,
                   std::string input, std::string answer)
    : settings_(settings),
      program_(std::move(program)),
      folder_(std::move(folder)),
      input_(std::move(input)),
      answer_(std::move(answer)) {}

JudgeRunResult JudgeRun::run(const std::string& output) const {
  const std::string work = folder_ + "/run";
  const std::string feedback = "feedback/";
  removeTree(work);
  std::error_code error;
  std::filesystem::create_directory(work, error);
  // Tried only if the first folder was made, since a second call would overwrite the error that
  // the throw below reports.
  if (!error && settings_.protocol == Protocol::Kattis)
    std::filesystem::create_directory(work + "/" + feedback, error);
  if (error) throw ToolFailure("cannot make the folder " + work + ": " + error.message());
  // The streams' files are made afresh by each run.
  const std::string outputFile = folder_ + "/stdout";
  const std::string errorFile = folder_ + "/stderr";
  for (const std::string& stream : {outputFile, errorFile}) removeTree(stream);
  // What the checker could take away from the tool, the same user: the
  // modes of its folder, of the files in it and of the run's folders.
  std::vector<std::string> folders = {folder_, work};
  if (settings_.protocol == Protocol::Kattis) folders.push_back(work + "/" + feedback);
  // Recorded after the folders exist and before the child starts, so that settleRun has the state
  // to compare with and restore.
  const std::vector<ModeRecord> modes = modesOf(folders, folder_, {"run"});

  platform::ChildSetup setup;
  setup.program = program_;
  setup.arguments = {program_, input_};
  setup.workingFolder = work;
  setup.outputFile = outputFile;
  setup.errorFile = errorFile;
  setup.timeLimitSeconds = settings_.timeLimitSeconds;
  setup.memoryLimitBytes = settings_.memoryLimitMib << 20;
  setup.fileSizeLimitBytes = fileLimitBytes(settings_);
  // The bare name comes first, and an entry with the words follows it only for the protocols that
  // pass them this way.
  setup.environmentChanges = {judge::optionsVariable};
  const bool wordsInEnvironment =
      settings_.protocol == Protocol::Native || settings_.protocol == Protocol::Ejudge;
  if (wordsInEnvironment && !settings_.optionWords.empty())
    setup.environmentChanges.push_back(std::string(judge::optionsVariable) + "=" +
                                       joinedWords(settings_.optionWords));
  switch (settings_.protocol) {
    case Protocol::Kattis:
      setup.arguments.push_back(answer_);
      setup.arguments.push_back(feedback);
      setup.arguments.insert(setup.arguments.end(), settings_.optionWords.begin(),
                             settings_.optionWords.end());
      // The output is not among the arguments here: the checker reads it on its standard input.
      setup.inputFile = output;
      break;
    case Protocol::Cms:
      setup.arguments.push_back(answer_);
      setup.arguments.push_back(output);
      break;
    // The other protocols take the output before the answer, the reverse of the case above.
    default:
      setup.arguments.push_back(output);
      setup.arguments.push_back(answer_);
      break;
  }

  const platform::ChildResult child = platform::runChild(setup);
  // Before anything of the run is read: the tool's own folder back as it
  // was, whatever the checker did to it.
  const std::optional<std::string> taken =
      settleRun(child, modes, {outputFile, errorFile}, program_);

  const ReportSource standardOutput = readSource(setup.outputFile);
  const ReportSource standardError = readSource(setup.errorFile);
  const ReportSource message =
      settings_.protocol == Protocol::Kattis
          ? readSource(work + "/" + feedback + judge::kattis::messageFile)
          : ReportSource();
  // Only after the message has been read, as its file lies inside this folder.
  removeTree(work);
  const RunEnding ending =
      endingOf(child, setup.fileSizeLimitBytes, {&standardOutput, &standardError, &message});

  JudgeRunResult result;
  // The limit in KiB, the unit of peakKib: 256 MiB gives 262144.
  const auto memoryLimitKib = static_cast<std::int64_t>(settings_.memoryLimitMib * 1024);
  result.decoded = decodeVerdict(settings_.protocol, ending, standardOutput.head, memoryLimitKib);
  // Replaces whatever was decoded, even an acceptance, while the report and the measurements below
  // are still filled in.
  if (taken)
    result.decoded = Decoded{Verdict::Failed, false,
                             "the checker changed or removed the tool's " +
                                 takenName(*taken, folder_)};
  result.report = composeReport(settings_.protocol, message, standardOutput, standardError);
  result.seconds = child.seconds;
  result.peakKib = child.peakKib;
  return result;
}

}  // namespace intcheck::verify
