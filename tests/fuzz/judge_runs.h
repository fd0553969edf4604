// SPDX-License-Identifier: MIT
// How each judge starts an in-process run and reads it, for every rule's
// protocol half: the command line the judge gives on the workplace's files,
// what must hold of any run under it whatever the rule (the workplace left as
// it was, nothing on a stream the judge does not read), and the judge's
// reading of the run. Each protocol's part is defined in
// judge_run_<protocol>.cc and linked in that protocol's targets only; the
// verdict a run must give stays with the rule's half.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/in_process_run.h"
#include "tests/support/judge_reading.h"

namespace intcheck::fuzz {

// ---- Native (judge_run_native.cc) -------------------------------------------------

// Content of the result file before a run that finds one: a failure must
// leave it.
extern const std::string_view olderResult;

// The result file's three lines.
struct ResultFile {
  std::string number;
  std::string description;
  std::string comment;
};

// Parses a result file back: false unless `content` is exactly three lines
// with their labels, each ending in CR LF (an empty file is none).
bool parseResultFile(std::string_view content, ResultFile& parsed);

// A native run as its judge sees it.
struct NativeRun {
  int status = -1;
  std::string console;                // standard error
  std::optional<std::string> result;  // none when there is no result file
  std::string account;                // the input's account, the run and all of the above
};

// Runs <input> <output> <answer>, and the result file after them when
// `namingResultFile`; the result file holds olderResult before the run with
// `olderFile`, else there is none. `start` gives the environment and the
// built-in words. A finding when standard output was written or the
// workplace lost a file or gained one other than the result file.
NativeRun runAsNative(RunSetup start, bool namingResultFile, bool olderFile,
                      const std::string& what, const std::string& account);

// ---- Kattis and DOMjudge (judge_run_kattis.cc) --------------------------------

// An older judge message, longer than any report, which a run must replace
// whole.
extern const std::string olderMessage;

// A Kattis run as its judge reads it.
struct KattisRun {
  intcheck::testing::KattisReading reading;
  std::string account;  // the input's account, the run and the reading
};

// Runs <input> <answer> <folder> and the arguments of `start` after them, the
// contestant's output on standard input, `start`'s environment and built-in
// words; the feedback folder loses its judge message first and holds
// olderMessage with `olderMessageThere`. A finding when the workplace lost a
// file or gained one (the feedback folder is the reading's).
KattisRun runAsKattis(RunSetup start, const std::string& folder, bool olderMessageThere,
                      const std::string& what, const std::string& account);

// ---- CMS (judge_run_cms.cc) ---------------------------------------------------------

// A CMS run as its judge reads it.
struct CmsRun {
  intcheck::testing::CmsReading reading;
  std::string account;  // the input's account, the run and the reading
};

// Runs <input> <answer> <output>, nothing on standard input, with `start`'s
// environment, built-in words and standard output. A finding when the
// workplace or the feedback folder changed, or when the message is not one
// line that CMS accepts, whatever bytes the files hold.
CmsRun runAsCms(RunSetup start, const std::string& what, const std::string& account);

// ---- ejudge (judge_run_ejudge.cc) -----------------------------------------------

// An ejudge run as its judge reads it.
struct EjudgeRun {
  intcheck::testing::EjudgeReading reading;
  std::string account;  // the input's account, the run and the reading
};

// Runs <input> <output> <answer>, as a problem with use_corr = 1 starts a
// checker, nothing on standard input, with `start`'s environment and
// built-in words. A finding when the workplace or the feedback folder
// changed, or when standard output was written.
EjudgeRun runAsEjudge(RunSetup start, const std::string& what, const std::string& account);

}  // namespace intcheck::fuzz
