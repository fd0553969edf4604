// SPDX-License-Identifier: MIT
#include "verify/findings.h"

#include <cstdio>

namespace intcheck::verify {

// Grades probe runs and collects what they show about the protocol. outcomeOf and steadyOutcome
// work from verdicts alone and keep no state. ProtocolFindings is fed one run at a time through
// noteRun, whose tests pass what they notice to find; that keeps the first run for each kind, and
// results lists what was kept.
std::string_view outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Pass: return "PASS";
    case Outcome::Warn: return "WARN";
    case Outcome::Fail: return "FAIL";
    default: return "SKIP";
  }
}

Outcome outcomeOf(Family family, Verdict verdict, bool oneAnswer) {
  // Comes before the families: a must-reject probe passes on any verdict but Accepted, so a fault
  // would otherwise count as a rejection.
  if (isFault(verdict)) return Outcome::Fail;
  const bool accepted = verdict == Verdict::Accepted;
  switch (family) {
    case Family::MustAccept: return accepted ? Outcome::Pass : Outcome::Fail;
    case Family::Lenient: return accepted ? Outcome::Pass : Outcome::Warn;
    case Family::MustReject: return accepted ? Outcome::Fail : Outcome::Pass;
    case Family::ShouldReject:
      if (!accepted) return Outcome::Pass;
      return oneAnswer ? Outcome::Fail : Outcome::Warn;
    default: return Outcome::Pass;
  }
}

Outcome steadyOutcome(Verdict first, Verdict again) {
  // Equality alone is not enough: the same fault twice is steady but still fails.
  return isFault(again) || again != first ? Outcome::Fail : Outcome::Pass;
}

ProtocolFindings::ProtocolFindings(Protocol protocol, double timeLimitSeconds)
    : protocol_(protocol), timeLimitSeconds_(timeLimitSeconds) {}

void ProtocolFindings::find(Kind kind, const ProbeResult& run, const std::string& text) {
  if (found_[kind]) return;
  // Indexed by Kind, so the names must stand in the enumeration's order, and a new kind needs its
  // name at the same place.
  static constexpr const char* names[kindCount] = {
      "protocol:status", "protocol:no-report", "protocol:report-encoding",
      "protocol:report-length", "protocol:slow", "protocol:no-build"};
  // The copy carries over the verdict, time and memory; the probe's name moves into the report
  // text, as the finding has its own.
  ProbeResult entry = run;
  entry.name = names[kind];
  entry.outcome = kind == Status ? Outcome::Fail : Outcome::Warn;
  entry.report = run.name + ": " + text;
  entry.note.clear();
  found_[kind] = std::move(entry);
}

void ProtocolFindings::noteRun(const ProbeResult& run, const Decoded& decoded,
                               const RunReport& report) {
  if (decoded.undefinedStatus)
    find(Status, run,
         decoded.note + ", which the " + std::string(protocolName(protocol_)) +
             " protocol does not define");
  // A report of blanks and line ends alone counts as none.
  if (isRejection(decoded.verdict) &&
      report.text.find_first_not_of(" \t\r\n") == std::string::npos)
    find(NoReport, run, "a rejection with no report");
  if (!report.utf8) find(Encoding, run, "the report is not UTF-8");
  if (report.length > reportLimit)
    find(Length, run,
         "the report is " + std::to_string(report.length) + " bytes, more than 64 KiB");
  // With a limit of 10 s a run of 2.6 s is found slow, and one of exactly 2.5 s is not.
  if (run.seconds > timeLimitSeconds_ / 4) {
    char text[128];
    static_cast<void>(std::snprintf(text, sizeof text,
                                    "%.3f s, more than a quarter of the %g s time limit",
                                    run.seconds, timeLimitSeconds_));
    find(Slow, run, text);
  }
  // The flag stays set, so each run gets here, but find keeps the first alone.
  if (withoutBuild_)
    find(NoBuild, run,
         "the folder has no executable build, so problemtools finds no output validator in it");
}

std::vector<ProbeResult> ProtocolFindings::results() const {
  std::vector<ProbeResult> results;
  // Goes by kind and not by when each was found, so the list's order does not depend on the order
  // of the probes.
  for (const std::optional<ProbeResult>& finding : found_)
    if (finding) results.push_back(*finding);
  return results;
}

}  // namespace intcheck::verify
