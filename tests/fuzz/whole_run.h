// SPDX-License-Identifier: MIT
// The whole-run fuzz targets: one driver (whole_run_fuzz.cc) that turns an
// input into a jury answer and a contestant output, works out the verdict
// the integer rule gives them, and runs the checker in this process; and one
// oracle per protocol (whole_run_<protocol>.cc), linked with the framework
// of that protocol, which starts the runs a judge would and reads each as
// that judge does. This header is what the two halves share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace intcheck::fuzz::wholeRun {

// ---- The rule as README describes it ----------------------------------------

// A message in both its forms: code page 866 for the result file, UTF-8 as
// the console shows it.
struct Message {
  std::string_view cp866;
  std::string_view utf8;
};

extern const Message endOfData;
extern const Message tooLong;
extern const Message quoteOpen;
extern const Message quoteClose;
extern const Message tooMuch;
extern const Message tooLittle;
extern const Message extraData;
extern const Message failureText;

// The verdict text of codes 0, 1 and 2.
Message descriptionOf(int code);

// The verdict the rule gives: its code (0, 1, 2 or 5) and comment. The
// comment is a fixed message, or (`quoted`) the message that quotes a token.
struct Expected {
  int code = 0;
  const Message* message = nullptr;  // none for an accepted output
  bool quoted = false;
  std::string_view token;
  std::string_view reason;  // a few words for the account of a finding
};

// The expected comment in code page 866, as the result file holds it: cut to
// 255 characters.
std::string fileComment(const Expected& verdict);

// The report line a judge protocol gives for `verdict`, in UTF-8 with its
// line feed: the verdict text and, when there is a comment, a space and the
// comment (a failure on the answer names the file), the code page 866 bytes
// shown through `glyphs`. `whole` is false when only the line's start, up to
// the answer file's name, can be foreseen (a name that is not plain ASCII);
// the returned text is then that start.
std::string judgeLine(const Expected& verdict, std::string (*glyphs)(const std::string&),
                      bool& whole);

// ---- The private directory ----------------------------------------------------

// The private directory of the runs, made once per process and removed at
// its normal exit (a crash leaves it behind, with the files of the last run).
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
  // Descriptor 0 is this file (the contestant's output, for Kattis), else
  // /dev/null.
  std::optional<std::string> standardInput;
  // Descriptor 1 is /dev/full, where every write fails, else the workplace's
  // standard output file.
  bool fullOutput = false;
};

// What a run left: the status given to endProcess and what arrived on
// standard output and standard error.
struct RunOutcome {
  int status = -1;
  std::string standardOutput;
  std::string standardError;
};

// Runs the checker from its start to its end, the way its entry does:
// prepared process and console, startUp, rule. Checks what every run must
// hold, whatever the protocol: one end, no exception, no descriptor left
// open; `account` describes the input for a finding.
RunOutcome runChecker(const RunSetup& setup, const std::string& account);

// ---- The protocol's half --------------------------------------------------------

// Runs the checker on the workplace's files as the protocol's judge starts
// it, once or more, and checks each run against `verdict` as that judge reads
// it. Every workplace entry but those of workplaceEntries() is the oracle's
// to account for. Defined once per protocol.
void checkProtocolRuns(const Expected& verdict, const std::string& account);

}  // namespace intcheck::fuzz::wholeRun
