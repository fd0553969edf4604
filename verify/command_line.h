// SPDX-License-Identifier: MIT
// intcheck-verify's command line, read into its settings: a pure parser that
// touches no file; whether the files exist is the run's to find out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "verify/judge_protocol.h"

namespace intcheck::verify {

// Everything one run of the tool is told.
struct Settings {
  Protocol protocol = Protocol::Native;
  // --protocol domjudge: Kattis's protocol, for DOMjudge, which runs a
  // folder without a `build` (problemtools finds no validator in one).
  bool domjudge = false;
  // --option words in order, each whole (an empty word included); none
  // holds a blank.
  std::vector<std::string> optionWords;
  std::vector<std::string> acceptedFiles;  // --accepted, in order
  std::vector<std::string> rejectedFiles;  // --rejected, in order
  // --one-answer: the problem has a single right output, so the probes that
  // should be rejected must be.
  bool oneAnswer = false;
  // --strict: a WARN ends the tool with status 1, as a FAIL does.
  bool strict = false;
  double timeLimitSeconds = 10;
  std::uint64_t memoryLimitMib = 1024;
  std::uint64_t outputLimitMib = 8;
  bool json = false;
  // --validator: the program is an input validator, probed on the --valid
  // files (in order) instead of a checker on a test.
  bool validator = false;
  std::vector<std::string> validFiles;
  // --seed, the seed of a validator's random probes; none for the fixed one,
  // so that every run without it makes the same bytes.
  std::optional<std::uint64_t> seed;
  std::string checker;  // the program probed: the checker, or the validator
  std::string input;
  std::string answer;
};

// The largest values the limits take.
inline constexpr double maxTimeLimitSeconds = 86400;
inline constexpr std::uint64_t maxMemoryLimitMib = 1048576;
inline constexpr std::uint64_t maxOutputLimitMib = 1024;

// What the command line asks for: a run with its settings, the help text,
// or nothing, because of the fault it holds.
struct CommandLine {
  Settings settings;
  bool help = false;  // --help: the usage and nothing else
  // What is wrong, as one sentence without the tool's name ("unknown option
  // --x"); empty when nothing is.
  std::string fault;
};

// Reads the arguments after the program's name. Options come in any order
// and before, between or after the three names; each takes its value as the
// next argument or after "=" (--time-limit=2). "--" ends the options. A
// repeated --protocol, --time-limit, --memory-limit or --output-limit, a
// value that is no number in its range, an --option word that holds a blank
// (each word is its own --option: "language en" is two), an unknown option
// and any count of names but three are faults; --help wins over every fault.
// --protocol takes domjudge for kattis. With --validator the one name is the
// validator's, at least one --valid is needed, and --protocol cms or
// domjudge (judges that run no validator), --one-answer, --accepted and
// --rejected are faults; without it --valid and --seed are. --seed is a
// whole number from 0 to 2^64 - 1, given once.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage line, without the program's name before it or a line end after.
extern const char usageText[];

// The usage line of --validator, the same way.
extern const char validatorUsageText[];

}  // namespace intcheck::verify
