// SPDX-License-Identifier: MIT
// The compare fuzz targets: the in-process run every rule's targets share
// (in_process_run.h); the comparator's driver (compare_fuzz.cc), which turns
// an input into option words, a jury answer and a contestant output and asks
// the oracle (compare_oracle.h) for the verdict; and one half per protocol
// (compare_<protocol>.cc), linked with the framework of that protocol, which
// gives the words through its channel, starts the runs a judge would
// (judge_runs.h) and reads each as that judge does. This header is what the
// comparator's driver and its halves share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/compare_oracle.h"
#include "tests/fuzz/in_process_run.h"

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

// ---- The protocol's half --------------------------------------------------------

// Runs the comparator on the workplace's files as the protocol's judge
// starts it, once or more, with the case's words through the protocol's
// channel, and checks each run against the case's verdict as that judge
// reads it. Defined once per protocol.
void checkProtocolRuns(const Case& run);

}  // namespace intcheck::fuzz::compareRun
