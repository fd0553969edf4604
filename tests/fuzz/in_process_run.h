// SPDX-License-Identifier: MIT
// One in-process run of a checker program, for every fuzz target that runs a
// rule whole (whole_run_* for the integer checker, compare_* for the
// comparator): the private directory of the test files, the standard streams
// taken from the fuzzer and captured, the command line and environment a
// judge gives, the linked protocol's start-up and the rule until its verdict
// is delivered, and the process's end caught here (in_process_run.cc).
//
// A target is this driver, the framework of one protocol, its rule, a driver
// of the rule's own (the input's decoding and the oracle, with
// LLVMFuzzerTestOneInput) and that rule's protocol half, which starts the
// runs through the judge's way of starting them (judge_runs.h) and reads each
// as the judge does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace intcheck::fuzz {

// ---- The program ----------------------------------------------------------------

// argv[0] of every run, and the start of the private directory's name;
// defined by the rule's driver. Never empty.
extern const std::string_view checkerName;

// ---- The private directory ----------------------------------------------------

// The private directory of the runs, made once per process by
// LLVMFuzzerInitialize and removed at its normal exit (a crash leaves it
// behind, with the files of the last run).
struct Workplace {
  std::string directory;
  std::string input;
  std::string output;
  std::string answer;
  std::string result;           // written by the native runs only
  std::string standardOutput;   // descriptor 1 during a run
  std::string standardError;    // descriptor 2 during a run: the console
  std::string feedback;         // a folder, for the Kattis runs
  int standardOutputFile = -1;
  int standardErrorFile = -1;
  // The fuzzer's own standard descriptors, kept apart during a run. The
  // sanitizers report to its error at all times.
  int fuzzerInput = -1;
  int fuzzerOutput = -1;
  int fuzzerError = -1;
};

extern Workplace work;

// A finding: descriptors 0 to 2 go back to the fuzzer first, so that the
// account is seen. Never returns.
[[noreturn]] void finding(const std::string& what, const std::string& details);

// Creates or truncates the file and writes all of `bytes` (none for an empty
// view); a failure is a finding of the target itself.
void writeWhole(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readWhole(const std::string& path);

// The names in `folder` (not "." and ".."), sorted; a finding when it
// cannot be read.
std::vector<std::string> entriesOf(const std::string& folder);

// The names the workplace holds between runs: input.txt, output.txt,
// answer.txt, the two standard stream files and the feedback folder.
const std::vector<std::string>& workplaceEntries();

// ---- The test files of an input -------------------------------------------------

// What the stream's first read of a file asks for: data past it arrives
// with the second read.
extern const std::size_t readUnit;

// The answer and output files of one input, as written into the workplace.
struct TestFiles {
  std::string answer;
  std::string output;
  // For the account: empty, or " (after N <what the padding is>)" when the
  // file starts with padding.
  std::string answerNote;
  std::string outputNote;
};

// Writes `answer` and `output` as the workplace's answer and output files,
// laid out by `layout`: 0 writes them as they are; bit 0x80 puts padding
// before the output and bit 0x40 before the answer, readUnit minus
// (layout & 63) bytes of it, so that the files' own bytes cross from the
// first read into the second (layout & 63) bytes in. The padding repeats
// `fill` (not empty); `fillName` names it in the notes ("blanks").
TestFiles layOutTestFiles(unsigned char layout, std::string_view answer,
                          std::string_view output, std::string_view fill,
                          std::string_view fillName);

// ---- One run in this process --------------------------------------------------

// How the process is set up for a run.
struct RunSetup {
  // argv[1] onward; argv[0] is checkerName. None gives argc 1.
  std::vector<std::string> arguments;
  // INTCHECK_OPTIONS during the run; unset when none.
  std::optional<std::string> environment;
  // The program's built-in option words during the run; empty for none.
  std::string builtIn;
  // Descriptor 0 is this file (the contestant's output, for Kattis), else
  // /dev/null.
  std::optional<std::string> standardInput;
  // Descriptor 1 is /dev/full, where every write fails, else the workplace's
  // standard output file.
  bool fullOutput = false;
};

// Puts `words` in the program's built-in words for the runs that follow
// (built_in_words.cc); false when they hold a NUL or do not fit its buffer.
bool setBuiltInWords(std::string_view words);

// What a run left: the status given to endProcess and what arrived on
// standard output and standard error (empty when nothing did, or when
// standard output was /dev/full).
struct RunOutcome {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs the checker from its start to its end, the way its entry does, as a
// fresh process would: no option read yet, the report in Russian, the
// environment and built-in words of `setup`; then prepared process and
// console, the protocol's startUp, the rule, and its verdict delivered.
// Checks what every run must hold, whatever the rule and the protocol: one
// end, no exception, no descriptor left open, no heap allocation from the
// start-up to the end; `account` describes the input for a finding.
RunOutcome runChecker(const RunSetup& setup, const std::string& account);

}  // namespace intcheck::fuzz
