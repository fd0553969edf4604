// SPDX-License-Identifier: MIT
// How one protocol runs an input validator on one input, as its judge
// would, and what the run left read back into a verdict and a report.
#pragma once

#include <string>

#include "verify/command_line.h"
#include "verify/judge_run.h"

namespace intcheck::verify {

// The validator of a whole run of the tool, run once per probe.
class ValidatorRun {
 public:
  // `program` is the file to start (absolute); `folder` the tool's private
  // folder, where each run gets a fresh working folder and its streams'
  // files.
  ValidatorRun(const Settings& settings, std::string program, std::string folder);

  // Runs the validator on the input file `input` (absolute): native as
  // PROGRAM input with standard input /dev/null, Kattis as PROGRAM
  // [words...] with the input on standard input, ejudge as PROGRAM input
  // with the input on standard input too. The option words go in
  // INTCHECK_OPTIONS (native, ejudge) or after the program (Kattis);
  // INTCHECK_OPTIONS is never passed on otherwise. The report is standard
  // error alone. A validator that cannot be started throws ToolFailure, a
  // request to stop StopRequest. One that changes the modes of the tool's
  // folder or files (or removes one) gets them back as they were, and the
  // run is its failure; a file of its own that reached fileLimitBytes is
  // the output limit.
  JudgeRunResult run(const std::string& input) const;

 private:
  const Settings& settings_;
  std::string program_;
  std::string folder_;
};

}  // namespace intcheck::verify
