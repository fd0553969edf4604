// SPDX-License-Identifier: MIT
#include "verify/validator_run.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "framework/judges/judge_interface.h"
#include "platform/child_process.h"
#include "verify/probe_files.h"
#include "verify/run_folder.h"
#include "verify/tool_failure.h"
#include "verify/validator_reading.h"

namespace intcheck::verify {

// Runs a validator on one input and gives back its verdict, report, time and peak memory. Each run
// starts with a fresh working folder and no old stream files, and hands over the input and the
// option words in the protocol's way. settleRun has to come before the streams are read, and both
// are read before the ending is decoded. The settings are held by reference, so they must outlive
// the object.
ValidatorRun::ValidatorRun(const Settings& settings, std::string program, std::string folder)
    : settings_(settings), program_(std::move(program)), folder_(std::move(folder)) {}

JudgeRunResult ValidatorRun::run(const std::string& input) const {
  const std::string work = folder_ + "/run";
  // create_directory reports no error for a folder that already exists, so without this the files
  // of an earlier run could be left for the next one.
  removeTree(work);
  std::error_code error;
  std::filesystem::create_directory(work, error);
  if (error) throw ToolFailure("cannot make the folder " + work + ": " + error.message());
  const std::string outputFile = folder_ + "/stdout";
  const std::string errorFile = folder_ + "/stderr";
  for (const std::string& stream : {outputFile, errorFile}) removeTree(stream);
  // Recorded before the child starts, so that settleRun works from a state the validator has not
  // touched.
  const std::vector<ModeRecord> modes = modesOf({folder_, work}, folder_, {"run"});

  platform::ChildSetup setup;
  setup.program = program_;
  setup.arguments = {program_};
  setup.workingFolder = work;
  setup.outputFile = outputFile;
  setup.errorFile = errorFile;
  setup.timeLimitSeconds = settings_.timeLimitSeconds;
  setup.memoryLimitBytes = settings_.memoryLimitMib << 20;
  setup.fileSizeLimitBytes = fileLimitBytes(settings_);
  // The bare name stands first so that a value the tool itself inherited is not passed on; a value
  // for this run is added after it.
  setup.environmentChanges = {judge::optionsVariable};
  if (settings_.protocol == Protocol::Kattis) {
    setup.arguments.insert(setup.arguments.end(), settings_.optionWords.begin(),
                           settings_.optionWords.end());
    setup.inputFile = input;
  } else {
    if (!settings_.optionWords.empty())
      setup.environmentChanges.push_back(std::string(judge::optionsVariable) + "=" +
                                         joinedWords(settings_.optionWords));
    setup.arguments.push_back(input);
    if (settings_.protocol == Protocol::Ejudge) setup.inputFile = input;
  }

  const platform::ChildResult child = platform::runChild(setup);
  // Before anything of the run is read: the tool's own folder back as it
  // was, whatever the validator did to it.
  const std::optional<std::string> taken =
      settleRun(child, modes, {outputFile, errorFile}, program_);

  const ReportSource standardOutput = readSource(outputFile);
  const ReportSource standardError = readSource(errorFile);
  removeTree(work);
  const RunEnding ending =
      endingOf(child, setup.fileSizeLimitBytes, {&standardOutput, &standardError});

  JudgeRunResult result;
  // MiB to KiB, the unit of peakKib: 256 becomes 262144.
  const auto memoryLimitKib = static_cast<std::int64_t>(settings_.memoryLimitMib * 1024);
  result.decoded = decodeValidatorRun(settings_.protocol, ending, memoryLimitKib);
  // This replaces any verdict, even accepted, while the report, time and peak memory of the run
  // are kept.
  if (taken)
    result.decoded = Decoded{Verdict::Failed, false,
                             "the validator changed or removed the tool's " +
                                 takenName(*taken, folder_)};
  // Every protocol's judge shows a validator's standard error.
  result.report = composeReport(Protocol::Native, ReportSource(), ReportSource(), standardError);
  result.seconds = child.seconds;
  result.peakKib = child.peakKib;
  return result;
}

}  // namespace intcheck::verify
