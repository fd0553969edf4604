// SPDX-License-Identifier: MIT
// What one run of a jury's program (a checker or a validator) may not take
// from the tool, which it runs as: the modes of the tool's folder and files,
// recorded before the run and given back after it; and the files the run
// left, read back as far as a judge reads them, and how it ended.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "verify/verdict_decoding.h"

namespace intcheck::verify {

// The first reportLimit + reportLookahead bytes of a file and its length; a
// file that is not there (no message file written) is empty.
ReportSource readSource(const std::string& path);

// The mode of one of the tool's own files or folders, as it was before a run.
struct ModeRecord {
  std::string path;
  std::filesystem::perms mode = std::filesystem::perms::none;
};

// The modes of `paths` and of every entry of `folder` but those named in
// `skipped`; a path that is not there is left out.
std::vector<ModeRecord> modesOf(const std::vector<std::string>& paths, const std::string& folder,
                                const std::vector<std::string>& skipped);

// Gives every record its mode back, the tool's folder (the first record)
// first, so that the rest can be reached; returns the first path whose
// mode a run changed or that it removed, none when all are as they were.
std::optional<std::string> restoreModes(const std::vector<ModeRecord>& records);

// Makes a stream file of the run readable and writable by the tool again;
// true when it had to. A file that is not there needs nothing.
bool reclaimStream(const std::string& path);

// The words as the value of INTCHECK_OPTIONS: one line, a space between
// each two.
std::string joinedWords(const std::vector<std::string>& words);

// What follows a child's run before anything of it is read: the tool's
// modes given back from `modes` and the run's stream files `streams` made
// the tool's again. A run that was stopped throws StopRequest, one that
// could not start ToolFailure ("cannot run <program>: <why>"). Returns what
// the run took from the tool: the path restoreModes found, else the first
// stream that had to be reclaimed; none when nothing was.
std::optional<std::string> settleRun(const platform::ChildResult& child,
                                     const std::vector<ModeRecord>& modes,
                                     const std::vector<std::string>& streams,
                                     const std::string& program);

// How a child's run ended, for the judges' reading, under the file-size
// limit `fileLimitBytes` (0 for none): an exit or a signal after which one of
// `files` had reached that limit is the output limit, as a program that
// catches SIGXFSZ sees its writes fail and goes on. Not for a child that was
// stopped or never started.
RunEnding endingOf(const platform::ChildResult& child, std::uint64_t fileLimitBytes,
                   const std::vector<const ReportSource*>& files);

// How a report names a path that restoreModes found taken: its name within
// the tool's `folder` ("stdout", "run"), or "own folder" for the folder
// itself.
std::string takenName(const std::string& taken, const std::string& folder);

}  // namespace intcheck::verify
