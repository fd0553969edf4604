// SPDX-License-Identifier: MIT
#include "verify/findings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// The outcome tests loop over this list, which is kept by hand: a new Verdict that is not added
// here goes untested by them.
constexpr Verdict everyVerdict[] = {
    Verdict::Accepted, Verdict::WrongAnswer, Verdict::PresentationError, Verdict::Partial,
    Verdict::Rejected, Verdict::Failed,      Verdict::Crashed,           Verdict::Timeout,
    Verdict::MemoryLimit, Verdict::UndefinedStatus};

// The table needs no column for faults, since a fault is expected to fail in every family,
// MustSurvive included. That leaves acceptance and rejection, each with and without --one-answer.
TEST(Findings, OutcomeOfEachFamilyForEachVerdict) {
  struct Case {
    Family family;
    Outcome accepted;
    Outcome rejected;
    Outcome rejectedOneAnswer;  // and accepted with --one-answer
    // Rows are filled by position, and here the rejected column comes before the accepted one.
    // ShouldReject reads Warn, Pass, Pass, Fail: accepting is a warning that --one-answer turns
    // into a failure. It is the only row that the flag changes.
    Outcome acceptedOneAnswer;
  };
  const std::vector<Case> cases = {
      {Family::MustAccept, Outcome::Pass, Outcome::Fail, Outcome::Fail, Outcome::Pass},
      {Family::Lenient, Outcome::Pass, Outcome::Warn, Outcome::Warn, Outcome::Pass},
      {Family::MustReject, Outcome::Fail, Outcome::Pass, Outcome::Pass, Outcome::Fail},
      {Family::ShouldReject, Outcome::Warn, Outcome::Pass, Outcome::Pass, Outcome::Fail},
      {Family::MustSurvive, Outcome::Pass, Outcome::Pass, Outcome::Pass, Outcome::Pass},
  };
  for (const Case& c : cases) {
    for (const Verdict verdict : everyVerdict) {
      const std::string name(verdictName(verdict));
      for (const bool oneAnswer : {false, true}) {
        // The order of the tests matters: faults are taken out first, then Accepted, and whatever
        // is left counts as a rejection. Which verdicts are faults is asked of isFault and not
        // pinned here.
        const Outcome expected = isFault(verdict)         ? Outcome::Fail
                                 : verdict == Verdict::Accepted
                                     ? (oneAnswer ? c.acceptedOneAnswer : c.accepted)
                                     : (oneAnswer ? c.rejectedOneAnswer : c.rejected);
        EXPECT_EQ(outcomeOf(c.family, verdict, oneAnswer), expected)
            << static_cast<int>(c.family) << " " << name << " one answer " << oneAnswer;
      }
    }
  }
}

TEST(Findings, SteadyWantsTheSameVerdictAgain) {
  for (const Verdict first : everyVerdict)
    for (const Verdict again : everyVerdict) {
      // Agreement alone is not enough: the same fault twice is steady and still fails.
      const Outcome expected = first == again && !isFault(again) ? Outcome::Pass : Outcome::Fail;
      EXPECT_EQ(steadyOutcome(first, again), expected)
          << verdictName(first) << " then " << verdictName(again);
    }
}

TEST(Findings, OutcomeNames) {
  EXPECT_EQ(outcomeName(Outcome::Pass), "PASS");
  EXPECT_EQ(outcomeName(Outcome::Warn), "WARN");
  EXPECT_EQ(outcomeName(Outcome::Fail), "FAIL");
  EXPECT_EQ(outcomeName(Outcome::Skip), "SKIP");
}

// The fixed values serve as marks. A finding made from this probe must show the 900 KiB again, but
// neither the note nor this report text, which gives way to the finding's own wording.
ProbeResult run(const std::string& name, Verdict verdict, double seconds = 0.01) {
  ProbeResult result;
  result.name = name;
  result.expected = Expected::Rejected;
  result.verdict = verdict;
  result.outcome = Outcome::Pass;
  result.seconds = seconds;
  result.peakKib = 900;
  result.report = "the checker's words";
  result.note = "a note";
  return result;
}

// Length and the UTF-8 flag stand apart from the text, so a test can claim a long or badly encoded
// report without building one.
RunReport report(const std::string& text, bool utf8 = true) {
  return RunReport{text, text.size(), utf8};
}

// The undefined-status flag is separate from the verdict, and the note is the text that a status
// finding quotes, such as "exit status 3".
Decoded decoded(Verdict verdict, bool undefinedStatus = false, const std::string& note = "") {
  return Decoded{verdict, undefinedStatus, note};
}

TEST(Findings, EachProtocolFindingOnceOnTheFirstProbeThatShowsIt) {
  // With a limit of 8 s, a probe counts as slow above 2 s.
  ProtocolFindings findings(Protocol::Native, 8);
  findings.noteRun(run("accept:right", Verdict::Accepted), decoded(Verdict::Accepted),
                   report("ok"));
  EXPECT_TRUE(findings.results().empty());

  // One run can show several findings. The report is only white space, which counts as none, and
  // 2.5 s is over the 2 s mark, so this probe gives both protocol:no-report and protocol:slow.
  findings.noteRun(run("reject:empty", Verdict::WrongAnswer, 2.5), decoded(Verdict::WrongAnswer),
                   report(" \r\n"));
  findings.noteRun(run("reject:random", Verdict::UndefinedStatus),
                   decoded(Verdict::UndefinedStatus, true, "exit status 3"),
                   report("bad \xFF", false));
  RunReport longReport = report("...");
  // The text stays three bytes long; the finding must come from the length, 65536 + 1 = 65537.
  longReport.length = reportLimit + 1;
  // At 3 s this run is slow as well, but the slow finding stays with reject:empty: the first probe
  // keeps it, not the slowest.
  findings.noteRun(run("reject:nul", Verdict::WrongAnswer, 3), decoded(Verdict::WrongAnswer),
                   longReport);
  // The same faults again change nothing.
  findings.noteRun(run("should:doubled", Verdict::UndefinedStatus, 7),
                   decoded(Verdict::UndefinedStatus, true, "exit status 4"),
                   report("", false));

  const std::vector<ProbeResult> results = findings.results();
  struct Entry {
    const char* name;
    Outcome outcome;
    const char* report;
    double seconds;
  };
  // The order is fixed by kind and not by time of discovery: the status finding leads although
  // reject:empty ran before reject:random. It is also the only one of the five that fails; the
  // others warn.
  const std::vector<Entry> expected = {
      {"protocol:status", Outcome::Fail,
       "reject:random: exit status 3, which the native protocol does not define", 0.01},
      {"protocol:no-report", Outcome::Warn, "reject:empty: a rejection with no report", 2.5},
      {"protocol:report-encoding", Outcome::Warn, "reject:random: the report is not UTF-8", 0.01},
      {"protocol:report-length", Outcome::Warn,
       "reject:nul: the report is 65537 bytes, more than 64 KiB", 3},
      {"protocol:slow", Outcome::Warn,
       "reject:empty: 2.500 s, more than a quarter of the 8 s time limit", 2.5},
  };
  // The loop indexes results by the size of expected, so a shorter list has to stop the test here.
  ASSERT_EQ(results.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(results[i].name, expected[i].name);
    EXPECT_EQ(results[i].outcome, expected[i].outcome) << expected[i].name;
    EXPECT_EQ(results[i].report, expected[i].report) << expected[i].name;
    // The entry carries the verdict, time and memory of the probe that
    // showed it, and none of its note.
    EXPECT_EQ(results[i].seconds, expected[i].seconds) << expected[i].name;
    EXPECT_EQ(results[i].peakKib, 900) << expected[i].name;
    EXPECT_TRUE(results[i].verdict.has_value()) << expected[i].name;
    EXPECT_EQ(results[i].note, "") << expected[i].name;
  }
}

TEST(Findings, WhatIsNoProtocolFinding) {
  ProtocolFindings findings(Protocol::Kattis, 8);
  // Exactly a quarter of the limit is not slow; a report of several lines
  // or of exactly 64 KiB is none of the faults; an accepted output needs no
  // report; a failure that the protocol defines is no status finding.
  findings.noteRun(run("accept:right", Verdict::Accepted, 2), decoded(Verdict::Accepted),
                   report(""));
  findings.noteRun(run("reject:empty", Verdict::Rejected), decoded(Verdict::Rejected),
                   report("line one\nline two\n"));
  findings.noteRun(run("reject:nul", Verdict::Rejected), decoded(Verdict::Rejected),
                   report(std::string(reportLimit, 'x')));
  // The empty report draws no finding either: a missing report counts against a rejection, not
  // against a crash.
  findings.noteRun(run("survive:bytes", Verdict::Crashed),
                   decoded(Verdict::Crashed, false, "SIGSEGV"), report(""));
  EXPECT_TRUE(findings.results().empty());

  // Kattis's judge error: its status is one the protocol does not define.
  findings.noteRun(run("survive:line", Verdict::Failed),
                   decoded(Verdict::Failed, true, "exit status 5"), report("FAIL"));
  const std::vector<ProbeResult> results = findings.results();
  // results[0] below needs this to hold, and the count also shows that the report "FAIL" adds no
  // second finding.
  ASSERT_EQ(results.size(), 1U);
  EXPECT_EQ(results[0].report,
            "survive:line: exit status 5, which the kattis protocol does not define");
}

}  // namespace
}  // namespace intcheck::verify
