// SPDX-License-Identifier: MIT
// The native protocol's half of whole_run_fuzz: the checker runs three times
// on each input, as a judge starts it: naming a result file where an older
// one lies, naming one where there is none, and reporting on the console.
// Each run is read by its exit status, its console (standard error; nothing
// may arrive on standard output) and its result file (judge_runs.h).

#include <string>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"
#include "tests/fuzz/whole_run.h"

namespace intcheck::fuzz::wholeRun {
namespace {

using intcheck::fuzz::printable;

// The console line of a verdict that is no failure, or of a failure on the
// answer: the verdict text, a space, the comment, a space and CR LF. Set
// `whole` to false when only the part before a quoted token can be foreseen.
std::string expectedConsole(const Expected& verdict, bool& whole) {
  whole = !verdict.quoted;
  std::string comment;
  std::size_t commentLength = 0;  // in code page 866 characters
  if (verdict.quoted) {
    comment = quoteOpen.utf8;
  } else if (verdict.message != nullptr) {
    comment = verdict.message->utf8;
    commentLength = verdict.message->cp866.size();
  }
  if (verdict.code == 5 && !verdict.quoted) {
    // A failure on the jury's file names it.
    comment += " (" + work.answer + ")";
    commentLength += 3 + work.answer.size();
    for (const char c : work.answer)
      if (static_cast<unsigned char>(c) >= 0x80) whole = false;
  }
  // The line after the verdict text is cut to 255 characters.
  if (1 + commentLength + 3 > 255) whole = false;
  const std::string verdictText(verdict.code == 5 ? failureText.utf8
                                                  : descriptionOf(verdict.code).utf8);
  return verdictText + " " + comment + (whole ? " \r\n" : "");
}

// One run, checked against `verdict`: exit status, console report, result
// file. `account` describes the input for a finding.
void checkRun(const Expected& verdict, bool namingResultFile, bool olderFile,
              const std::string& account) {
  const NativeRun run = runAsNative(
      {}, namingResultFile, olderFile,
      std::string(namingResultFile ? "naming a result file" : "reporting on the console") +
          (olderFile ? ", an older one there" : ", none there before"),
      account);
  const std::string& runAccount = run.account;

  const bool failure = verdict.code == 5;
  if (failure || !namingResultFile) {
    // The console report, and the result file left as it was.
    if (olderFile && run.result != olderResult)
      finding("the older result file was changed or removed", runAccount);
    if (!olderFile && run.result) finding("a result file was written", runAccount);
    const int status = failure ? 5 : verdict.code;
    if (run.status != status)
      finding("exit status " + std::to_string(run.status) + ", expected " +
                  std::to_string(status),
              runAccount);
    bool whole = true;
    const std::string line = expectedConsole(verdict, whole);
    if (whole ? run.console != line : run.console.rfind(line, 0) != 0)
      finding(std::string("the console report differs") + (whole ? "" : " at its start") +
                  ": expected " + printable(line),
              runAccount);
    return;
  }

  // A result file, and nothing on the console (nor on standard output).
  if (!run.result) finding("no result file was written", runAccount);
  if (run.status != 0)
    finding("exit status " + std::to_string(run.status) + " with a result file",
            runAccount);
  if (!run.console.empty())
    finding("the console or standard output was written with a result file",
            runAccount);
  ResultFile parsed;
  if (!parseResultFile(*run.result, parsed))
    finding("the result file is not three labelled lines", runAccount);
  if (parsed.comment.size() > 255)
    finding("the result file's comment is longer than 255 characters", runAccount);
  const std::string comment = fileComment(verdict);
  const std::string description(descriptionOf(verdict.code).cp866);
  if (parsed.number != std::to_string(verdict.code) ||
      parsed.description != description || parsed.comment != comment)
    finding("the result file differs: expected number " + std::to_string(verdict.code) +
                ", description " + printable(description) + ", comment " +
                printable(comment),
            runAccount);
}

}  // namespace

void checkProtocolRuns(const Expected& verdict, const std::string& account) {
  checkRun(verdict, true, true, account);
  checkRun(verdict, true, false, account);
  checkRun(verdict, false, true, account);
}

}  // namespace intcheck::fuzz::wholeRun
