// SPDX-License-Identifier: MIT
// The feedback folder of Kattis and DOMjudge: the folder a program's verdict
// leaves its files in (judgemessage.txt, score.txt, nextpass.in), named by
// the judge as an argument, with or without a trailing "/".
#pragma once

#include <cstddef>

#include "framework/texts/text.h"

namespace intcheck {

// Remembers the folder's name (argument 3 of a Kattis program); null before.
void setFeedbackFolder(const char* name);

// True once a folder was named.
bool feedbackFolderNamed();

// The whole name of `file` in the folder, NUL-terminated, valid until the
// next call; null when no folder is named, or the joined name is longer than
// any system takes.
const char* feedbackPath(const char* file);

// Creates `file` in the folder with the bytes given (a link in its place is
// refused); false when it cannot be written.
bool writeFeedbackFile(const char* file, const char* bytes, std::size_t count);

// Writes a grade into score.txt, with six digits after the point; false when
// it cannot be written.
bool writeScoreFile(double score);

// The file's name as a report quotes it: the folder's, a "/" unless it ends
// in one (an empty folder name is joined with nothing), and the file's.
Text spelledFeedbackPath(const char* file);

}  // namespace intcheck
