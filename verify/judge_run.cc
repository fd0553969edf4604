// SPDX-License-Identifier: MIT
#include "verify/judge_run.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "framework/judges/judge_interface.h"
#include "platform/child_process.h"
#include "verify/probe_files.h"
#include "verify/tool_failure.h"

namespace intcheck::verify {
namespace {

// The first reportLimit + reportLookahead bytes of a file and its length; a
// file that is not there (no message file written) is empty.
ReportSource readSource(const std::string& path) {
  ReportSource source;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return source;
  source.size = std::filesystem::file_size(path, error);
  if (error) source.size = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return source;
  source.head.resize(reportLimit + reportLookahead);
  source.head.resize(std::fread(source.head.data(), 1, source.head.size(), file));
  static_cast<void>(std::fclose(file));
  return source;
}

std::string joined(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

namespace fs = std::filesystem;

// The mode of one of the tool's own files or folders, as it was before a run.
struct ModeRecord {
  std::string path;
  fs::perms mode = fs::perms::none;
};

// The modes of `paths` and of every entry of `folder` but those named in
// `skipped`; a path that is not there is left out.
std::vector<ModeRecord> modesOf(const std::vector<std::string>& paths, const std::string& folder,
                                const std::vector<std::string>& skipped) {
  std::vector<ModeRecord> records;
  std::error_code error;
  const auto note = [&](const std::string& path) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (!error && fs::exists(status)) records.push_back({path, status.permissions()});
  };
  for (const std::string& path : paths) note(path);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    bool skip = false;
    for (const std::string& other : skipped) skip = skip || other == name;
    if (!skip) note(entry.path().string());
  }
  return records;
}

// Gives every record its mode back, the tool's folder (the first record)
// first, so that the rest can be reached; returns the first path whose
// mode a run changed or that it removed, none when all are as they were.
std::optional<std::string> restoreModes(const std::vector<ModeRecord>& records) {
  std::optional<std::string> changed;
  for (const ModeRecord& record : records) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(record.path, error);
    if (error || !fs::exists(status)) {
      if (!changed) changed = record.path;
      continue;
    }
    if (status.permissions() == record.mode) continue;
    if (!changed) changed = record.path;
    fs::permissions(record.path, record.mode, fs::perm_options::replace, error);
  }
  return changed;
}

// Makes a stream file of the run readable and writable by the tool again;
// true when it had to.
bool reclaimStream(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return false;
  constexpr fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write;
  if ((status.permissions() & readWrite) == readWrite) return false;
  fs::permissions(path, readWrite, fs::perm_options::add, error);
  return true;
}

}  // namespace

std::uint64_t fileLimitBytes(const Settings& settings) { return settings.outputLimitMib << 21; }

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
  // Before anything of the run is read: the tool's own folder back as it
  // was, whatever the checker did to it.
  std::optional<std::string> taken = restoreModes(modes);
  for (const std::string& stream : {outputFile, errorFile})
    if (reclaimStream(stream) && !taken) taken = stream;
  if (child.end == platform::ChildEnd::Stopped) throw StopRequest();
  if (child.end == platform::ChildEnd::NotStarted)
    throw ToolFailure("cannot run " + program_ + ": " + child.startError);

  RunEnding ending;
  ending.peakKib = child.peakKib;
  ending.fileLimitBytes = setup.fileSizeLimitBytes;
  if (child.end == platform::ChildEnd::OutOfTime) {
    ending.end = RunEnding::End::OutOfTime;
  } else if (child.end == platform::ChildEnd::FileLimit) {
    ending.end = RunEnding::End::FileLimit;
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
  removeTree(work);
  // A checker that catches SIGXFSZ sees its writes fail and goes on: a file
  // that reached the limit tells it.
  if (ending.end == RunEnding::End::Exited || ending.end == RunEnding::End::Signalled) {
    for (const ReportSource* source : {&standardOutput, &standardError, &message})
      if (ending.fileLimitBytes > 0 && source->size >= ending.fileLimitBytes)
        ending.end = RunEnding::End::FileLimit;
  }

  JudgeRunResult result;
  const auto memoryLimitKib = static_cast<std::int64_t>(settings_.memoryLimitMib * 1024);
  result.decoded = decodeVerdict(settings_.protocol, ending, standardOutput.head, memoryLimitKib);
  if (taken) {
    const std::string name = taken->size() > folder_.size() && taken->compare(0, folder_.size(),
                                                                              folder_) == 0
                                 ? taken->substr(folder_.size() + 1)
                                 : std::string("own folder");
    result.decoded = Decoded{Verdict::Failed, false,
                             "the checker changed or removed the tool's " + name};
  }
  result.report = composeReport(settings_.protocol, message, standardOutput, standardError);
  result.seconds = child.seconds;
  result.peakKib = child.peakKib;
  return result;
}

}  // namespace intcheck::verify
