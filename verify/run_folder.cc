// SPDX-License-Identifier: MIT
#include "verify/run_folder.h"

#include <cstdio>
#include <system_error>

#include "verify/tool_failure.h"

namespace intcheck::verify {

namespace fs = std::filesystem;

// Surrounds one run of a program: modesOf records permissions beforehand, settleRun puts them back
// afterwards, and readSource then loads what the run left for endingOf to weigh. settleRun has to
// come before readSource, since the run may have taken away the permissions needed to read.
// takenName shortens the path settleRun returns for use in a report.
ReportSource readSource(const std::string& path) {
  ReportSource source;
  std::error_code error;
  // Anything but a regular file is treated as absent, which also avoids opening a named pipe,
  // where fopen could block.
  if (!fs::is_regular_file(path, error)) return source;
  source.size = fs::file_size(path, error);
  if (error) source.size = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return source;
  source.head.resize(reportLimit + reportLookahead);
  // Shrinks the buffer to the bytes actually read; size still holds the whole length.
  source.head.resize(std::fread(source.head.data(), 1, source.head.size(), file));
  static_cast<void>(std::fclose(file));
  return source;
}

std::string joinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

std::optional<std::string> settleRun(const platform::ChildResult& child,
                                     const std::vector<ModeRecord>& modes,
                                     const std::vector<std::string>& streams,
                                     const std::string& program) {
  // Cleanup runs before either throw below, so a stopped run still gets its modes given back.
  std::optional<std::string> taken = restoreModes(modes);
  // reclaimStream stands first in the condition so that it runs for each stream, even when a taken
  // path is already known.
  for (const std::string& stream : streams)
    if (reclaimStream(stream) && !taken) taken = stream;
  if (child.end == platform::ChildEnd::Stopped) throw StopRequest();
  if (child.end == platform::ChildEnd::NotStarted)
    throw ToolFailure("cannot run " + program + ": " + child.startError);
  return taken;
}

std::vector<ModeRecord> modesOf(const std::vector<std::string>& paths, const std::string& folder,
                                const std::vector<std::string>& skipped) {
  std::vector<ModeRecord> records;
  std::error_code error;
  const auto note = [&](const std::string& path) {
    const fs::file_status status = fs::symlink_status(path, error);
    if (!error && fs::exists(status)) records.push_back({path, status.permissions()});
  };
  // Recorded ahead of the folder's entries because restoreModes keeps this order and has to reopen
  // the folder before reaching its contents.
  for (const std::string& path : paths) note(path);
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    bool skip = false;
    for (const std::string& other : skipped) skip = skip || other == name;
    if (!skip) note(entry.path().string());
  }
  return records;
}

std::optional<std::string> restoreModes(const std::vector<ModeRecord>& records) {
  std::optional<std::string> changed;
  for (const ModeRecord& record : records) {
    std::error_code error;
    const fs::file_status status = fs::symlink_status(record.path, error);
    // A vanished path counts as changed but has no mode to restore, so the loop goes on with the
    // rest.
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

bool reclaimStream(const std::string& path) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(path, error);
  if (error || !fs::exists(status)) return false;
  constexpr fs::perms readWrite = fs::perms::owner_read | fs::perms::owner_write;
  // Both bits are needed: mode 0444 lacks owner write, so it is changed to 0644 and reported as
  // reclaimed.
  if ((status.permissions() & readWrite) == readWrite) return false;
  fs::permissions(path, readWrite, fs::perm_options::add, error);
  return true;
}

RunEnding endingOf(const platform::ChildResult& child, std::uint64_t fileLimitBytes,
                   const std::vector<const ReportSource*>& files) {
  RunEnding ending;
  ending.peakKib = child.peakKib;
  ending.fileLimitBytes = fileLimitBytes;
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
  // A timeout keeps its own ending, while an exit or signal gives way to the file limit. With a
  // limit of 1024, a file of 1024 bytes is enough and one of 1023 is not; a limit of 0 turns the
  // test off.
  if (ending.end == RunEnding::End::Exited || ending.end == RunEnding::End::Signalled) {
    for (const ReportSource* source : files)
      if (fileLimitBytes > 0 && source->size >= fileLimitBytes)
        ending.end = RunEnding::End::FileLimit;
  }
  return ending;
}

std::string takenName(const std::string& taken, const std::string& folder) {
  // The extra 1 skips the separator: folder "/t/run" and path "/t/run/stdout" give "stdout". The
  // folder therefore has to come without a trailing slash.
  if (taken.size() > folder.size() && taken.compare(0, folder.size(), folder) == 0)
    return taken.substr(folder.size() + 1);
  return "own folder";
}

}  // namespace intcheck::verify
