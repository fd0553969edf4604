// SPDX-License-Identifier: MIT
// How one protocol runs a checker on one output, as its judge would, and
// what the run left read back into a verdict and a report.
#pragma once

#include <string>

#include "verify/command_line.h"
#include "verify/findings.h"
#include "verify/verdict_decoding.h"

namespace intcheck::verify {

// What one run gave.
struct JudgeRunResult {
  Decoded decoded;
  RunReport report;
  double seconds = 0;
  std::int64_t peakKib = 0;
};

// The largest file a checker may write (RLIMIT_FSIZE): twice the output
// limit, room for a checker that copies a big probe into its report, and
// no more, so that its files cannot fill the tool's folder.
std::uint64_t fileLimitBytes(const Settings& settings);

// The checker of a whole run of the tool, run once per probe.
class JudgeRun {
 public:
  // `program` is the file to start (absolute); `folder` the tool's private
  // folder, where each run gets a fresh working folder and its streams'
  // files; `input` and `answer` the test files the checker is given
  // (absolute).
  JudgeRun(const Settings& settings, std::string program, std::string folder, std::string input,
           std::string answer);

  // Runs the checker on the output file `output` (absolute): native and
  // ejudge as CHECKER input output answer, Kattis as CHECKER input answer
  // feedback/ [words...] with the output on standard input, CMS as CHECKER
  // input answer output; standard input /dev/null but on Kattis. The option
  // words go in INTCHECK_OPTIONS (native, ejudge) or after the feedback
  // folder (Kattis); INTCHECK_OPTIONS is never passed on otherwise. A checker
  // that cannot be started throws ToolFailure, a request to stop StopRequest.
  // A checker that changes the modes of the tool's folder or files (or
  // removes one) gets them back as they were, and the run is its failure; a
  // file of its own that reached fileLimitBytes is the output limit.
  JudgeRunResult run(const std::string& output) const;

 private:
  const Settings& settings_;
  std::string program_;
  std::string folder_;
  std::string input_;
  std::string answer_;
};

}  // namespace intcheck::verify
