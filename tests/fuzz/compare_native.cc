// SPDX-License-Identifier: MIT
// The native protocol's half of compare_fuzz: the words reach the comparator
// through INTCHECK_OPTIONS or, when that is blank, as its built-in words.
// The comparator runs three times on each input: the words in the variable,
// naming a result file where an older one lies; the variable blank and the
// words built in, reporting on the console; and, when there is a word, the
// words in the variable over built-in decoy words, naming a result file
// where there is none. Each run is read by its exit status, its console
// (standard error; nothing may arrive on standard output) and its result
// file (judge_runs.h).

#include <optional>
#include <string>
#include <string_view>

#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/judge_runs.h"

namespace intcheck::fuzz::compareRun {
namespace {

// The verdict of a native exit status on the console; Unknown for a status
// that is none.
OracleVerdict consoleVerdict(int status) {
  switch (status) {
    case 0: return OracleVerdict::Accepted;
    case 1: return OracleVerdict::WrongAnswer;
    case 2: return OracleVerdict::PresentationError;
    case 5: return OracleVerdict::CheckerFailure;
    default: return OracleVerdict::Unknown;
  }
}

// How one run is started.
struct NativeStart {
  std::optional<std::string> environment;
  std::string builtIn;
  bool namingResultFile = false;
  bool olderFile = false;
  std::string what;  // for the account
};

void checkRun(const Case& run, const NativeStart& how) {
  RunSetup start;
  start.environment = how.environment;
  start.builtIn = how.builtIn;
  const NativeRun native =
      runAsNative(start, how.namingResultFile, how.olderFile, how.what, run.account);
  const std::string& runAccount = native.account;
  const std::optional<std::string>& result = native.result;

  // A failure is always on the console; so is every verdict when no result
  // file is named.
  const bool onConsole = !how.namingResultFile || native.status != 0;
  OracleVerdict got = OracleVerdict::Unknown;
  if (onConsole) {
    got = consoleVerdict(native.status);
    if (got == OracleVerdict::Unknown ||
        (how.namingResultFile && got != OracleVerdict::CheckerFailure))
      finding("exit status " + std::to_string(native.status) + " names no verdict of this run",
              runAccount);
    if (how.olderFile && result != olderResult)
      finding("the older result file was changed or removed", runAccount);
    if (!how.olderFile && result) finding("a result file was written", runAccount);
  } else {
    ResultFile parsed;
    if (!result) finding("no result file was written", runAccount);
    if (!native.console.empty())
      finding("the console was written with a result file", runAccount);
    if (!parseResultFile(*result, parsed))
      finding("the result file is not three labelled lines", runAccount);
    got = parsed.number == "0"   ? OracleVerdict::Accepted
          : parsed.number == "1" ? OracleVerdict::WrongAnswer
          : parsed.number == "2" ? OracleVerdict::PresentationError
                                 : OracleVerdict::Unknown;
    if (got == OracleVerdict::Unknown)
      finding("the result file's number names no verdict", runAccount);
    if (!run.english ? parsed.description != verdictText(got, false, true) &&
                           parsed.description != verdictText(got, true, true)
                     : parsed.description != verdictText(got, *run.english, true))
      finding("the result file's description is not the text of its number", runAccount);
    if (parsed.comment.empty() || parsed.comment.size() > 255)
      finding("the result file's comment is empty or longer than 255 characters", runAccount);
  }
  if (run.verdict != OracleVerdict::Unknown && got != run.verdict)
    finding("the verdict is " + nameOf(got) + ", expected " + nameOf(run.verdict), runAccount);

  if (onConsole) {
    // The verdict text, a space, the comment, a space and CR LF: one line.
    const std::string& console = native.console;
    const std::string_view end = " \r\n";
    if (console.size() < end.size() || console.compare(console.size() - end.size(),
                                                       end.size(), end) != 0 ||
        console.find_first_of("\r\n") != console.size() - 2)
      finding("the console report is not one line ended by a space and CR LF", runAccount);
    if (!validUtf8(console)) finding("the console report is not valid UTF-8", runAccount);
    OracleVerdict found = OracleVerdict::Unknown;
    if (!startsWithVerdict(console, got, run.english, found))
      finding("the console report is not the verdict text of \"" + nameOf(got) +
                  "\" and a comment of 1 to 255 characters",
              runAccount);
  }
}

}  // namespace

void checkProtocolRuns(const Case& run) {
  const std::string words = joinedWords(run.words);
  const std::optional<std::string> environment =
      run.words.empty() ? std::nullopt : std::optional(words);
  checkRun(run, {environment, "", true, true,
                 "INTCHECK_OPTIONS the words, a result file named, an older one there"});
  checkRun(run, {" \t ", words, false, false,
                 "INTCHECK_OPTIONS blank, the words built in, on the console"});
  if (anyWord(run.words))
    checkRun(run, {words, decoyWords, true, false,
                   "INTCHECK_OPTIONS the words over built-in \"" + decoyWords +
                       "\", a result file named, none there before"});
}

}  // namespace intcheck::fuzz::compareRun
