// SPDX-License-Identifier: MIT
// What intcheck-verify finds: the outcome of each probe (PASS, WARN, FAIL or
// SKIP) from its family and verdict, and the protocol findings that the runs
// show together, each counted once on the first probe that shows it. Pure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/judge_protocol.h"
#include "verify/probes.h"
#include "verify/verdict_decoding.h"

namespace intcheck::verify {

enum class Outcome : std::uint8_t { Pass, Warn, Fail, Skip };

// "PASS", "WARN", "FAIL" or "SKIP".
std::string_view outcomeName(Outcome outcome);

// The outcome of a probe of `family` given `verdict`: a fault fails every
// family; a must-accept probe fails when rejected, a lenient one warns; a
// must-reject probe fails when accepted, a should-reject one warns (fails
// with `oneAnswer`); a must-survive probe passes with either verdict.
// Steady probes are steadyOutcome's.
Outcome outcomeOf(Family family, Verdict verdict, bool oneAnswer);

// The outcome of running the right output again: FAIL when `again` is a
// fault or differs from `first`, the right output's verdict.
Outcome steadyOutcome(Verdict first, Verdict again);

// One line of the tool's list: a probe, or a protocol finding.
struct ProbeResult {
  std::string name;
  Expected expected = Expected::Either;
  std::optional<Verdict> verdict;  // none when skipped
  Outcome outcome = Outcome::Skip;
  double seconds = 0;
  std::int64_t peakKib = 0;
  // The checker's report as its judge shows it; for a skipped probe why it
  // was skipped, for a protocol finding what was found.
  std::string report;
  // The tool's own words on the verdict ("exit status 3", "SIGSEGV"), shown
  // before the report on the terminal; empty when there are none.
  std::string note;
};

// The protocol findings of a whole run of the tool.
class ProtocolFindings {
 public:
  ProtocolFindings(Protocol protocol, double timeLimitSeconds);

  // Says that the checker is a Kattis folder without an executable `build`:
  // protocol:no-build is found on the next run taken in.
  void noteWithoutBuild() { withoutBuild_ = true; }

  // Takes one run of a probe in: `run` as listed, with the verdict decoded
  // and the report composed. A finding already made is not made again.
  void noteRun(const ProbeResult& run, const Decoded& decoded, const RunReport& report);

  // The findings made, as list entries: protocol:status (FAIL), then
  // protocol:no-report, protocol:report-encoding, protocol:report-length,
  // protocol:slow and protocol:no-build (WARN), each carrying the verdict,
  // time and memory of the probe that showed it.
  std::vector<ProbeResult> results() const;

 private:
  enum Kind { Status, NoReport, Encoding, Length, Slow, NoBuild, kindCount };
  void find(Kind kind, const ProbeResult& run, const std::string& text);

  Protocol protocol_;
  double timeLimitSeconds_;
  bool withoutBuild_ = false;
  std::optional<ProbeResult> found_[kindCount];
};

}  // namespace intcheck::verify
