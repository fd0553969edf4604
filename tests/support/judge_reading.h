// SPDX-License-Identifier: MIT
// How each judge reads a run of a checker built for it: what Kattis and
// DOMjudge take from an output validator, what CMS takes from a comparator,
// what ejudge takes from a checker; and the line a judge's report holds.
// Used by the end-to-end suites and by the in-process fuzz targets alike, so
// nothing here needs GoogleTest.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace intcheck::testing {

// Code page 866 bytes as a judge's report line shows them: each byte as its
// glyph in UTF-8 by the console's table, except that bell, backspace, line
// feed and carriage return are shown as • ◘ ◙ ♪ and NUL as ␀ (U+2400).
std::string judgeGlyphs(const std::string& cp866);

// The same for CMS's message line: the six glyphs that fall in the range CMS
// refuses (those of 0x14, 0x15, 0xF8, 0xFA, 0xFD and 0xFF) are shown as "?".
std::string cmsGlyphs(const std::string& cp866);

// True when CMS takes `line` as a message: valid UTF-8 holding no character
// in U+0000 to U+0008, U+000A to U+001F or U+007F to U+00BF (a line feed
// included, so a message of two lines is refused too).
bool cmsAcceptsMessage(const std::string& line);

// A run as a judge sees it from outside: how the process ended and what it
// wrote on its standard streams.
struct RunEnd {
  int exitStatus = -1;  // -1 when a signal ended it
  int signal = 0;
  std::string standardOutput;
  std::string standardError;
};

// ---- Kattis and DOMjudge ----------------------------------------------------

// An output validator's run as Kattis and DOMjudge read it.
struct KattisReading {
  // "accepted" (exit 42), "rejected" (exit 43), or "judge error (exit N)"
  // and "judge error (signal N)" for every other end.
  std::string verdict;
  // <feedback dir>/judgemessage.txt, shown to the jury; none when the run
  // left no such file.
  std::optional<std::string> judgeMessage;
  // Every other entry the run left in the feedback folder (teammessage.txt
  // and score.txt among them), by name, sorted.
  std::vector<std::string> otherFeedback;
  // What DOMjudge appends to the judge message.
  std::string standardOutput;
  std::string standardError;

  bool operator==(const KattisReading&) const = default;
};

// Reads a run whose feedback folder was `feedbackFolder`. Entries listed in
// `before` (what the folder held before the run) are not reported as left
// by it, unless it is judgemessage.txt.
KattisReading readAsKattis(const RunEnd& run, const std::string& feedbackFolder,
                           const std::vector<std::string>& before = {});

// The reading of a verdict that was recorded: status 42, 43 or another,
// `line` in judgemessage.txt, nothing else in the folder, nothing on the
// standard streams.
KattisReading kattisRecorded(int status, const std::string& line);

// The reading of a judge error with `line` on standard error and no judge
// message.
KattisReading kattisUnrecorded(int status, const std::string& line);

void PrintTo(const KattisReading& reading, std::ostream* out);

// ---- CMS --------------------------------------------------------------------

// A comparator's run as CMS reads it.
struct CmsReading {
  // "outcome 1.0" or "outcome 0.0" (exit 0 and that one line on standard
  // output), "unreadable outcome <standard output>" for exit 0 without one,
  // or "failed evaluation (exit N)" / "failed evaluation (signal N)", with
  // ", standard output <bytes>" when anything was written there.
  std::string evaluation;
  // Standard error's first line, without its line feed: the contestant's
  // message.
  std::string message;
  // Whatever standard error holds after the first line feed (a report that
  // took more than one line, or a missing line end).
  std::string afterMessage;
  // cmsAcceptsMessage(message).
  bool messageAccepted = false;

  bool operator==(const CmsReading&) const = default;
};

CmsReading readAsCms(const RunEnd& run);

// The reading of an outcome ("1.0" or "0.0") with `message`, or of a failed
// evaluation (exit `status`) when `outcome` is empty. `message` must be one
// acceptable line, ended by one line feed.
CmsReading cmsExpected(const std::string& outcome, int status, const std::string& message);

void PrintTo(const CmsReading& reading, std::ostream* out);

// ---- ejudge -----------------------------------------------------------------

// A checker's run as ejudge reads it.
struct EjudgeReading {
  // ejudge's verdict: "OK" (exit 0), "WA" (1 and 5), "PE" (2 and 4), "CF"
  // (check failed: 6, 7, any other status or a signal), with the status:
  // "WA (exit 5)".
  std::string verdict;
  // The checker's log as the report reaches it: standard error.
  std::string log;
  // Standard output, which ejudge adds to the log too; nothing goes there.
  std::string standardOutput;

  bool operator==(const EjudgeReading&) const = default;
};

EjudgeReading readAsEjudge(const RunEnd& run);

// The reading of exit `status` with `line` on standard error alone.
EjudgeReading ejudgeExpected(int status, const std::string& line);

void PrintTo(const EjudgeReading& reading, std::ostream* out);

}  // namespace intcheck::testing
