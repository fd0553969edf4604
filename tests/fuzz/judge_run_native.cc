// SPDX-License-Identifier: MIT
// The native judge's start of an in-process run (see judge_runs.h): the
// three files and the result file named or not, read by the exit status, the
// console (standard error; nothing may arrive on standard output) and the
// result file.

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/finding.h"
#include "tests/fuzz/judge_runs.h"

namespace intcheck::fuzz {

const std::string_view olderResult = "an older result, kept on a failure\r\n";

// Fields are filled as the lines are read, so a false return can leave `parsed` partly
// overwritten.
bool parseResultFile(std::string_view content, ResultFile& parsed) {
  std::string* fields[] = {&parsed.number, &parsed.description, &parsed.comment};
  constexpr std::string_view labels[] = {
      ".Result Number = ", ".Result Description = ", ".Check Comments = "};
  for (int line = 0; line < 3; ++line) {
    // On content shorter than the label, substr gives what is left and the comparison fails, so
    // remove_prefix below never takes more than there is.
    if (content.substr(0, labels[line].size()) != labels[line]) return false;
    content.remove_prefix(labels[line].size());
    const std::size_t end = content.find("\r\n");
    if (end == std::string_view::npos) return false;
    *fields[line] = content.substr(0, end);
    // The search above stops at the first CR LF pair, so a lone CR or LF before it would still be
    // in the field: "a\nb\r\n" yields "a\nb" and is refused here. An empty field passes.
    if (fields[line]->find_first_of("\r\n") != std::string::npos) return false;
    content.remove_prefix(end + 2);
  }
  return content.empty();
}

NativeRun runAsNative(RunSetup start, bool namingResultFile, bool olderFile,
                      const std::string& what, const std::string& account) {
  // Both branches set the result file's state, so nothing left by an earlier run can be read as
  // this run's result.
  if (olderFile)
    writeWhole(work.result, olderResult);
  else
    ::unlink(work.result.c_str());
  start.arguments = {work.input, work.output, work.answer};
  if (namingResultFile) start.arguments.push_back(work.result);
  start.standardInput.reset();
  start.fullOutput = false;
  const RunOutcome outcome = runChecker(start, account);

  NativeRun run;
  run.status = outcome.status;
  run.console = outcome.standardError;
  run.result = readWhole(work.result);
  run.account = account + "\n  run:      " + what + "\n  status:   " +
                std::to_string(run.status) + "\n  console:  " + printable(run.console) +
                "\n  result:   " + (run.result ? printable(*run.result) : std::string("(none)"));
  if (!outcome.standardOutput.empty())
    finding("standard output was written: " + printable(outcome.standardOutput), run.account);
  // The result file is expected only if it could be read after the run, so its absence is no
  // finding here, nor is its presence when it was not named; callers can tell from `result`.
  // Sorting puts the added name in its place, since the lists are compared in order.
  std::vector<std::string> expected = workplaceEntries();
  if (run.result) expected.emplace_back("result.txt");
  std::sort(expected.begin(), expected.end());
  if (entriesOf(work.directory) != expected || !entriesOf(work.feedback).empty())
    finding("the run left a file behind or removed one", run.account);
  return run;
}

}  // namespace intcheck::fuzz
