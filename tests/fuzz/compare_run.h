// SPDX-License-Identifier: MIT
// The compare fuzz targets: one driver (compare_fuzz.cc) that turns an input
// into option words, a jury answer and a contestant output, asks the oracle
// (compare_oracle.h) for the verdict, and runs the comparator in this
// process; and one half per protocol (compare_<protocol>.cc), linked with the
// framework of that protocol, which gives the words through its channel,
// starts the runs a judge would and reads each as that judge does. This
// header is what the halves share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/compare_oracle.h"

namespace intcheck::fuzz::compareRun {

// ---- What the runs must give --------------------------------------------------

// One input as the halves see it.
struct Case {
  // The option words, each whole (Kattis's arguments); the environment and
  // the built-in words get them joined by one space.
  std::vector<std::string> words;
  // The oracle's verdict under these words.
  OracleVerdict verdict = OracleVerdict::Unknown;
  // The language of the reports: known when the words hold no fault (true
  // for English); a fault may be told in either.
  std::optional<bool> english;
  // The input described for a finding.
  std::string account;
};

// The words joined by one space: what INTCHECK_OPTIONS and the built-in
// words hold.
std::string joinedWords(const std::vector<std::string>& words);

// True when the words hold one that is not empty: only then do run-time
// words replace the built-in ones whatever the channel.
bool anyWord(const std::vector<std::string>& words);

// Built-in words that would change every verdict were they read: a run whose
// run-time words replace them must not see them.
extern const std::string decoyWords;

// The name of a verdict, for an account.
std::string nameOf(OracleVerdict verdict);

// The verdict text of a report ("ok", "WA ...", "PE ...", the failure's) in
// UTF-8, or (`cp866`) as the native result file holds it.
std::string verdictText(OracleVerdict verdict, bool english, bool cp866 = false);

// True when `line` starts with the verdict text `verdict` has in the
// language `english` allows (either, when unknown; any verdict for Unknown),
// followed by a space and a comment that is not blank, of at most 255
// characters, before the line's end; sets `found` to the verdict whose text
// it starts with.
bool startsWithVerdict(std::string_view line, OracleVerdict verdict,
                       std::optional<bool> english, OracleVerdict& found);

// Checks a judge's report line (Kattis's judge message, ejudge's log, CMS's
// message): valid UTF-8, one line ended by its only line feed, the text of
// `verdict` (any verdict's for Unknown) in the case's language, a space and
// a comment. Returns the verdict whose text it starts with; a finding, with
// `runAccount`, when the line is none of that.
OracleVerdict checkJudgeLine(std::string_view line, OracleVerdict verdict, const Case& run,
                             const std::string& runAccount);

// True when `bytes` is valid UTF-8 (no overlong form, surrogate or point past
// U+10FFFF).
bool validUtf8(std::string_view bytes);

// ---- The private directory ----------------------------------------------------

// The private directory of the runs, made once per process and removed at
// its normal exit (a crash leaves it behind, with the files of the last run).
struct Workplace {
  std::string directory;
  std::string input;
  std::string output;
  std::string answer;
  std::string result;          // written by the native runs only
  std::string standardOutput;  // descriptor 1 during a run
  std::string standardError;   // descriptor 2 during a run: the console
  std::string feedback;        // a folder, for the Kattis runs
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

// Creates or truncates the file and writes all of `bytes`; a failure is a
// finding of the target itself.
void writeWhole(const std::string& path, std::string_view bytes);

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readWhole(const std::string& path);

// The names in `folder` (not "." and ".."), sorted; a finding when it
// cannot be read.
std::vector<std::string> entriesOf(const std::string& folder);

// The names the workplace holds between runs: input.txt, output.txt,
// answer.txt, the two standard stream files and the feedback folder.
const std::vector<std::string>& workplaceEntries();

// ---- One run in this process --------------------------------------------------

// How the process is set up for a run.
struct RunSetup {
  // argv[1] onward; argv[0] is the program's name.
  std::vector<std::string> arguments;
  // INTCHECK_OPTIONS during the run; unset when none.
  std::optional<std::string> environment;
  // The program's built-in words during the run.
  std::string builtIn;
  // Descriptor 0 is this file (the contestant's output, for Kattis), else
  // /dev/null.
  std::optional<std::string> standardInput;
};

// Puts `words` in the program's built-in words for the runs that follow
// (compare_built_in_words.cc); false when they do not fit its buffer.
bool setBuiltInWords(std::string_view words);

// What a run left: the status given to endProcess and what arrived on
// standard output and standard error.
struct RunOutcome {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs the comparator from its start to its end, the way its entry does:
// prepared process and console, startUp, rule. Checks what every run must
// hold, whatever the protocol: one end, no exception, no descriptor left
// open, no heap allocation from the start-up to the end; `account`
// describes the input for a finding.
RunOutcome runChecker(const RunSetup& setup, const std::string& account);

// ---- The protocol's half --------------------------------------------------------

// Runs the comparator on the workplace's files as the protocol's judge
// starts it, once or more, with the case's words through the protocol's
// channel, and checks each run against the case's verdict as that judge
// reads it. Defined once per protocol.
void checkProtocolRuns(const Case& run);

}  // namespace intcheck::fuzz::compareRun
