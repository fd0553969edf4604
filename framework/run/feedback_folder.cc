// SPDX-License-Identifier: MIT
#include "framework/run/feedback_folder.h"

#include <algorithm>
#include <cstring>

#include "framework/judges/judge_interface.h"
#include "framework/run/judge_outcomes.h"
#include "framework/texts/file_name.h"
#include "platform/files.h"

namespace intcheck {
namespace {

const char* folder = nullptr;

// The longest file name the folder holds, with room for a "/" and the NUL.
constexpr std::size_t longestFeedbackFile = 32;
// Shared by all calls of feedbackPath, so each successful call overwrites the name the previous
// one returned.
char path[platform::longestFileName + longestFeedbackFile + 2];

}  // namespace

void setFeedbackFolder(const char* name) { folder = name; }

bool feedbackFolderNamed() { return folder != nullptr; }

const char* feedbackPath(const char* file) {
  if (folder == nullptr) return nullptr;
  const std::size_t length = std::strlen(folder);
  const std::size_t fileLength = std::strlen(file);
  // The length limits keep the copies below within `path`, and refusing an empty folder name keeps
  // at[-1] from reading before its start.
  if (length == 0 || fileLength > longestFeedbackFile || length > platform::longestFileName)
    return nullptr;
  char* at = std::copy_n(folder, length, path);
  // `at` stands just past the folder's name, so both "out" and "out/" give "out/score.txt".
  if (at[-1] != '/') *at++ = '/';
  std::copy_n(file, fileLength + 1, at);  // with its terminating NUL
  return path;
}

bool writeFeedbackFile(const char* file, const char* bytes, std::size_t count) {
  const char* whole = feedbackPath(file);
  if (whole == nullptr) return false;
  platform::WrittenFile written;
  written.create(whole, platform::Links::Refuse);
  written.write(bytes, count);
  written.close();
  // Asked once, after close, instead of after each step.
  return !written.failed();
}

bool writeScoreFile(double score) {
  const std::string_view line = gradeLine(score);
  return writeFeedbackFile(judge::kattis::scoreFile, line.data(), line.size());
}

Text spelledFeedbackPath(const char* file) {
  // Built apart from feedbackPath, so that a report can still name the file where that gives null;
  // with no folder named, the bare file name remains.
  Text shown = spelledName(folder == nullptr ? "" : folder);
  if (!shown.empty() && shown[shown.size() - 1] != '/') shown += "/";
  return shown + file;
}

}  // namespace intcheck
