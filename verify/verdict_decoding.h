// SPDX-License-Identifier: MIT
// How each protocol's judge reads what one run of a checker left: its end
// (exit status, signal, time), its outcome line on CMS, its report. Pure:
// the running is judge_run's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "verify/judge_protocol.h"

namespace intcheck::verify {

enum class Verdict : std::uint8_t {
  Accepted,
  WrongAnswer,
  PresentationError,
  Partial,          // native: a partial code, a rejection
  Rejected,         // Kattis and CMS, which do not say how
  Failed,           // the checker's own failure (a judge error on Kattis)
  Crashed,          // a signal ended it
  Timeout,          // past the time limit
  MemoryLimit,      // ended without a verdict after using much of its memory
  UndefinedStatus,  // an exit status (a CMS outcome) the protocol does not define
  OutputLimit,      // it wrote a file up to the file-size limit, or past it
};

// "accepted", "wrong answer", "presentation error", "partial", "rejected",
// "failed", "crashed", "timeout", "memory limit", "undefined status" or
// "output limit".
std::string_view verdictName(Verdict verdict);

// True for the verdicts that reject an output: wrong answer, presentation
// error, partial, rejected.
bool isRejection(Verdict verdict);

// True for the verdicts that are no judgement of the output at all: a
// failure, a crash, a timeout, the memory limit, an undefined status, the
// output limit.
bool isFault(Verdict verdict);

// How a run ended, as the platform saw it.
struct RunEnding {
  // FileLimit: SIGXFSZ ended it under the file-size limit, or a file of it
  // reached the limit.
  enum class End : std::uint8_t { Exited, Signalled, OutOfTime, FileLimit } end = End::Exited;
  int exitStatus = 0;      // for Exited
  std::string signalName;  // for Signalled: "SIGSEGV"
  std::int64_t peakKib = 0;
  std::uint64_t fileLimitBytes = 0;  // the file-size limit of the run; 0 for none
};

// A verdict with what the tool adds to it.
struct Decoded {
  Verdict verdict = Verdict::Failed;
  // The exit status, or the CMS outcome, is one the protocol does not
  // define (on Kattis also when the verdict is the judge error, Failed).
  bool undefinedStatus = false;
  // The tool's own words on an unusual end ("exit status 3", "SIGSEGV",
  // "no outcome on standard output"); empty for an ordinary verdict.
  std::string note;
};

// The verdict a protocol's judge gives a run. `standardOutput` is the
// beginning of what it wrote there (CMS reads its first line). A run that
// gives no verdict (a failure, a crash, an undefined status) after its peak
// memory reached half of `memoryLimitKib` is the memory limit: the
// address-space limit makes its allocations fail, and what it does then is
// its own. A run at the file-size limit is the output limit whatever its
// memory.
Decoded decodeVerdict(Protocol protocol, const RunEnding& ending,
                      std::string_view standardOutput, std::int64_t memoryLimitKib);

// What the judges show of a report: its first 64 KiB.
inline constexpr std::size_t reportLimit = 65536;

// The bytes read past reportLimit: the rest of a UTF-8 character that the
// limit cuts, so that the character is judged whole.
inline constexpr std::size_t reportLookahead = 3;

// One file of a run as far as it was read.
struct ReportSource {
  std::string head;        // its first bytes, at most reportLimit + reportLookahead
  std::uint64_t size = 0;  // its whole length
};

// A run's report as its judge shows it.
struct RunReport {
  // The report, at most reportLimit bytes: the sources in order, each after
  // a line feed when the one before does not end in one.
  std::string text;
  std::uint64_t length = 0;  // its whole length, beyond what `text` holds
  // Every character that starts in the first reportLimit bytes of each
  // source is UTF-8, judged on all its bytes (the lookahead's included):
  // one that the cut splits is whole when its bytes past the cut complete
  // it, and a fault when they do not, or when the source ends inside it.
  bool utf8 = true;
};

// The report of a run: on CMS standard error's first line (without its line
// end); on Kattis the message file, standard output and standard error, as
// DOMjudge shows them; else standard output and standard error.
RunReport composeReport(Protocol protocol, const ReportSource& messageFile,
                        const ReportSource& standardOutput, const ReportSource& standardError);

}  // namespace intcheck::verify
