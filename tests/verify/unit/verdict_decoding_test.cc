// SPDX-License-Identifier: MIT
#include "verify/verdict_decoding.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// Checks the two steps that follow a checker's run. decodeVerdict takes the protocol, the run's
// ending, its standard output and the memory limit, and gives a verdict, a note and a flag for
// undefined statuses. composeReport joins the message file, standard output and standard error
// into one report, with its full length and whether it is UTF-8. exited() and source() build the
// inputs, and the verdicts' names and classes are checked in between.
constexpr std::int64_t memoryLimitKib = std::int64_t{1024} * 1024;

// The default peak of 1000 KiB stays far below half the limit, 524288 KiB, so a failing status is
// not taken for the memory limit.
RunEnding exited(int status, std::int64_t peakKib = 1000) {
  RunEnding ending;
  ending.end = RunEnding::End::Exited;
  ending.exitStatus = status;
  ending.peakKib = peakKib;
  return ending;
}

// The flag is kept apart from the verdict because they can differ: status 44 on Kattis is Failed
// with the flag set, while status 5 on Native is Failed without it.
struct StatusCase {
  Protocol protocol;
  int status;
  Verdict verdict;
  bool undefinedStatus;
};

TEST(VerdictDecoding, ExitStatusesOfEachProtocol) {
  // A status has a meaning only within its protocol: 5 is a fault on Native but a wrong answer on
  // Ejudge, and 6 is a partial score on Native but a fault on Ejudge. Cms has no row for status 0,
  // because there the verdict depends on standard output, which the next test covers.
  const std::vector<StatusCase> cases = {
      {Protocol::Native, 0, Verdict::Accepted, false},
      {Protocol::Native, 1, Verdict::WrongAnswer, false},
      {Protocol::Native, 2, Verdict::PresentationError, false},
      {Protocol::Native, 3, Verdict::UndefinedStatus, true},
      {Protocol::Native, 4, Verdict::UndefinedStatus, true},
      {Protocol::Native, 5, Verdict::Failed, false},
      {Protocol::Native, 6, Verdict::Partial, false},
      {Protocol::Native, 127, Verdict::Partial, false},
      {Protocol::Native, 255, Verdict::Partial, false},
      {Protocol::Kattis, 42, Verdict::Accepted, false},
      {Protocol::Kattis, 43, Verdict::Rejected, false},
      {Protocol::Kattis, 0, Verdict::Failed, true},
      {Protocol::Kattis, 1, Verdict::Failed, true},
      {Protocol::Kattis, 5, Verdict::Failed, true},
      {Protocol::Kattis, 44, Verdict::Failed, true},
      {Protocol::Ejudge, 0, Verdict::Accepted, false},
      {Protocol::Ejudge, 1, Verdict::WrongAnswer, false},
      {Protocol::Ejudge, 2, Verdict::PresentationError, false},
      {Protocol::Ejudge, 3, Verdict::UndefinedStatus, true},
      {Protocol::Ejudge, 4, Verdict::PresentationError, false},
      {Protocol::Ejudge, 5, Verdict::WrongAnswer, false},
      {Protocol::Ejudge, 6, Verdict::Failed, false},
      {Protocol::Ejudge, 7, Verdict::UndefinedStatus, true},
      {Protocol::Ejudge, 42, Verdict::UndefinedStatus, true},
      {Protocol::Cms, 1, Verdict::Failed, false},
      {Protocol::Cms, 5, Verdict::Failed, false},
      {Protocol::Cms, 255, Verdict::Failed, false},
  };
  for (const StatusCase& c : cases) {
    // Every row gets an output that would mean full marks on Cms. The Cms rows must still be
    // Failed, so a nonzero status outranks the output.
    const Decoded decoded = decodeVerdict(c.protocol, exited(c.status), "1.0\n", memoryLimitKib);
    const std::string where =
        std::string(protocolName(c.protocol)) + " status " + std::to_string(c.status);
    EXPECT_EQ(decoded.verdict, c.verdict) << where;
    EXPECT_EQ(decoded.undefinedStatus, c.undefinedStatus) << where;
    // An undefined status is named in the tool's note.
    if (c.undefinedStatus) {
      EXPECT_EQ(decoded.note, "exit status " + std::to_string(c.status)) << where;
    }
    // These verdicts explain themselves, so the note must stay empty.
    if (c.verdict == Verdict::Accepted || c.verdict == Verdict::WrongAnswer) {
      EXPECT_EQ(decoded.note, "") << where;
    }
  }
}

TEST(VerdictDecoding, CmsOutcomeOnTheFirstLineOfStandardOutput) {
  struct Case {
    std::string output;
    Verdict verdict;
  };
  // The value counts, not its spelling: 1, 1.000, +1.0 and 1e0 are all accepted. Anything from 0
  // to below 1 is Rejected, not Partial, and -0.0 counts as 0. Numbers outside 0 to 1 are
  // undefined, and so are inf, nan and 0x1, which strtod would read. An empty first line is not
  // skipped in search of a number further down.
  const std::vector<Case> cases = {
      {"1.0\n", Verdict::Accepted},
      {"1\n", Verdict::Accepted},
      {"1.000", Verdict::Accepted},
      {" 1.0 \r\n", Verdict::Accepted},
      {"+1.0\n", Verdict::Accepted},
      {"1e0\n", Verdict::Accepted},
      {"1.0\nwhatever follows\n", Verdict::Accepted},
      {"0.0\n", Verdict::Rejected},
      {"0\n", Verdict::Rejected},
      {"-0.0\n", Verdict::Rejected},
      {"0.5\n", Verdict::Rejected},
      {"0.9999\n", Verdict::Rejected},
      {"", Verdict::UndefinedStatus},
      {"\n1.0\n", Verdict::UndefinedStatus},
      {"ok\n", Verdict::UndefinedStatus},
      {"1.0 1.0\n", Verdict::UndefinedStatus},
      {"1.5\n", Verdict::UndefinedStatus},
      {"-0.5\n", Verdict::UndefinedStatus},
      {"++1\n", Verdict::UndefinedStatus},
      {"inf\n", Verdict::UndefinedStatus},
      {"nan\n", Verdict::UndefinedStatus},
      {"0x1\n", Verdict::UndefinedStatus},
  };
  for (const Case& c : cases) {
    // Status 0 leaves the decision to the output.
    const Decoded decoded = decodeVerdict(Protocol::Cms, exited(0), c.output, memoryLimitKib);
    EXPECT_EQ(decoded.verdict, c.verdict) << ::testing::PrintToString(c.output);
    EXPECT_EQ(decoded.undefinedStatus, c.verdict == Verdict::UndefinedStatus)
        << ::testing::PrintToString(c.output);
  }
  // An empty output and one that holds no number share a verdict, so only the note tells them
  // apart.
  EXPECT_EQ(decodeVerdict(Protocol::Cms, exited(0), "", memoryLimitKib).note,
            "no outcome on standard output");
  EXPECT_EQ(decodeVerdict(Protocol::Cms, exited(0), "ok", memoryLimitKib).note,
            "no number on standard output");
  // Only CMS reads standard output.
  EXPECT_EQ(decodeVerdict(Protocol::Native, exited(0), "", memoryLimitKib).verdict,
            Verdict::Accepted);
}

TEST(VerdictDecoding, SignalsTimeAndMemoryOnEveryProtocol) {
  for (const Protocol protocol :
       {Protocol::Native, Protocol::Kattis, Protocol::Cms, Protocol::Ejudge}) {
    const std::string name(protocolName(protocol));
    RunEnding signalled;
    signalled.end = RunEnding::End::Signalled;
    signalled.signalName = "SIGSEGV";
    signalled.peakKib = 1000;
    // The output says full marks, yet the signal decides, even on Cms.
    const Decoded crashed = decodeVerdict(protocol, signalled, "1.0\n", memoryLimitKib);
    EXPECT_EQ(crashed.verdict, Verdict::Crashed) << name;
    EXPECT_EQ(crashed.note, "SIGSEGV") << name;
    EXPECT_FALSE(crashed.undefinedStatus) << name;

    // A crash after using half the memory or more is the memory limit.
    signalled.peakKib = memoryLimitKib / 2;
    // Exactly half the limit already counts: 1048576 / 2 is 524288 KiB, shown in the note as 512
    // MiB. The signal's name stays in front.
    const Decoded memory = decodeVerdict(protocol, signalled, "1.0\n", memoryLimitKib);
    EXPECT_EQ(memory.verdict, Verdict::MemoryLimit) << name;
    EXPECT_EQ(memory.note, "SIGSEGV, peak 512 MiB") << name;
    // One KiB below half, the same signal is a plain crash again.
    signalled.peakKib = memoryLimitKib / 2 - 1;
    EXPECT_EQ(decodeVerdict(protocol, signalled, "", memoryLimitKib).verdict, Verdict::Crashed)
        << name;

    RunEnding late;
    late.end = RunEnding::End::OutOfTime;
    // Even at the whole memory limit, a run that was out of time stays a timeout.
    late.peakKib = memoryLimitKib;
    EXPECT_EQ(decodeVerdict(protocol, late, "1.0\n", memoryLimitKib).verdict, Verdict::Timeout)
        << name;
  }
  // A failure after using much memory is the memory limit; a verdict after
  // it stands.
  EXPECT_EQ(decodeVerdict(Protocol::Native, exited(5, memoryLimitKib), "", memoryLimitKib).verdict,
            Verdict::MemoryLimit);
  // An undefined status is treated as a failure here, so high memory use replaces it too.
  EXPECT_EQ(decodeVerdict(Protocol::Native, exited(3, memoryLimitKib), "", memoryLimitKib).verdict,
            Verdict::MemoryLimit);
  // A rejection is an answer the checker did reach, so the peak does not change it.
  EXPECT_EQ(decodeVerdict(Protocol::Native, exited(1, memoryLimitKib), "", memoryLimitKib).verdict,
            Verdict::WrongAnswer);
  EXPECT_EQ(decodeVerdict(Protocol::Kattis, exited(42, memoryLimitKib), "", memoryLimitKib).verdict,
            Verdict::Accepted);
}

TEST(VerdictDecoding, VerdictNamesAndClasses) {
  struct Case {
    Verdict verdict;
    const char* name;
    bool rejection;
    bool fault;
  };
  // Every verdict except Accepted belongs to exactly one class, rejection or fault. A new verdict
  // needs a row here and a place in one of them.
  const std::vector<Case> cases = {
      {Verdict::Accepted, "accepted", false, false},
      {Verdict::WrongAnswer, "wrong answer", true, false},
      {Verdict::PresentationError, "presentation error", true, false},
      {Verdict::Partial, "partial", true, false},
      {Verdict::Rejected, "rejected", true, false},
      {Verdict::Failed, "failed", false, true},
      {Verdict::Crashed, "crashed", false, true},
      {Verdict::Timeout, "timeout", false, true},
      {Verdict::MemoryLimit, "memory limit", false, true},
      {Verdict::UndefinedStatus, "undefined status", false, true},
      {Verdict::OutputLimit, "output limit", false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(verdictName(c.verdict), c.name);
    EXPECT_EQ(isRejection(c.verdict), c.rejection) << c.name;
    EXPECT_EQ(isFault(c.verdict), c.fault) << c.name;
  }
}

// Makes a source that was read whole: its size equals the bytes held. A size larger than the bytes
// describes a source of which only the beginning was read.
ReportSource source(const std::string& bytes) { return ReportSource{bytes, bytes.size()}; }

TEST(VerdictDecoding, ReportOfEachProtocol) {
  const ReportSource message = source("WA message\n");
  const ReportSource output = source("out");
  const ReportSource error = source("first line\r\nsecond line\n");
  // The order is message file, standard output, standard error. "out" does not end in a line feed,
  // so one is put after it; the message already has its own and gets no second.
  EXPECT_EQ(composeReport(Protocol::Kattis, message, output, error).text,
            "WA message\nout\nfirst line\r\nsecond line\n");
  // The message file is left out here, and on Ejudge below.
  EXPECT_EQ(composeReport(Protocol::Native, message, output, error).text,
            "out\nfirst line\r\nsecond line\n");
  EXPECT_EQ(composeReport(Protocol::Ejudge, message, output, error).text,
            "out\nfirst line\r\nsecond line\n");
  // Cms reports the first line of standard error without its line end. Both CR and LF go, which
  // leaves 10 bytes.
  const RunReport cms = composeReport(Protocol::Cms, message, output, error);
  EXPECT_EQ(cms.text, "first line");
  EXPECT_EQ(cms.length, 10U);

  // Empty sources add nothing, not even a line feed.
  const RunReport alone = composeReport(Protocol::Kattis, source(""), source(""), error);
  EXPECT_EQ(alone.text, "first line\r\nsecond line\n");
  // The length equals that of the single source, so no separator was counted for the empty ones.
  EXPECT_EQ(alone.length, error.size);
  const RunReport none = composeReport(Protocol::Native, source(""), source(""), source(""));
  EXPECT_EQ(none.text, "");
  EXPECT_EQ(none.length, 0U);
  // An empty report counts as UTF-8.
  EXPECT_TRUE(none.utf8);
  // On Cms, standard output carries the outcome, so it never enters the report.
  EXPECT_EQ(composeReport(Protocol::Cms, source(""), source("1.0\n"), source("")).text, "");
}

// The file-size limit is the output limit, whatever the exit status and the
// memory; a SIGXFSZ without one is a crash like any other signal.
TEST(VerdictDecoding, FileLimitIsTheOutputLimit) {
  RunEnding ending;
  ending.end = RunEnding::End::FileLimit;
  ending.fileLimitBytes = std::uint64_t{16} << 20;
  for (const Protocol protocol :
       {Protocol::Native, Protocol::Kattis, Protocol::Cms, Protocol::Ejudge}) {
    // The second peak is the whole memory limit, which would turn a crash into MemoryLimit; the
    // file limit must win over it.
    for (const std::int64_t peak : {std::int64_t{1000}, memoryLimitKib}) {
      ending.peakKib = peak;
      const Decoded decoded = decodeVerdict(protocol, ending, "1.0\n", memoryLimitKib);
      EXPECT_EQ(decoded.verdict, Verdict::OutputLimit) << protocolName(protocol);
      EXPECT_EQ(decoded.note, "a file of 16 MiB, the file-size limit");
    }
  }
  RunEnding signalled;
  signalled.end = RunEnding::End::Signalled;
  signalled.signalName = "SIGXFSZ";
  // The signal's name alone does not make an output limit; the ending has to be FileLimit.
  EXPECT_EQ(decodeVerdict(Protocol::Native, signalled, "", memoryLimitKib).verdict,
            Verdict::Crashed);
}

TEST(VerdictDecoding, ReportLengthAndEncoding) {
  // A long source: its first reportLimit bytes and the lookahead were read.
  // A character across the limit is judged on its bytes past it: whole, or
  // a fault when they do not complete it, or complete an invalid form.
  struct CutCase {
    std::string across;  // the bytes from reportLimit - 1 on
    bool utf8;
  };
  // The first byte of each row is the last one inside the limit, so only a character that starts
  // there is judged. In the row "a" and three 80 bytes, the faults start past the limit and do not
  // count. The literal with "A" is split because A is a hex digit and would join the escape.
  const std::vector<CutCase> cuts = {
      {"\xD0\xB4", true},              // д
      {"\xE2\x9C\x93", true},          // ✓
      {"\xF0\x9D\x84\x9E", true},      // 𝄞, three bytes past the limit
      {"a\xE2\x9C", true},              // a character after the limit is not judged
      {"a\x80\x80\x80", true},
      {"\xE2\x9C" "A", false},          // a lead byte and too few continuations
      {"\xED\xA0\x80", false},          // a surrogate's form, whole but invalid
      {"\xE0\x80\xAF", false},          // an overlong form
      {"\xF4\x90\x80\x80", false},      // past U+10FFFF
  };
  for (const CutCase& cut : cuts) {
    const std::string head = std::string(reportLimit - 1, 'a') + cut.across;
    // Keeps the rows honest: a longer one would hold bytes that are never read from a real source.
    // Four bytes from reportLimit - 1 on need a lookahead of at least 3.
    ASSERT_LE(head.size(), reportLimit + reportLookahead);
    // The size of 300000 says that the source goes on beyond the bytes held.
    const ReportSource longError{head, 300000};
    const RunReport report =
        composeReport(Protocol::Native, source(""), source("x\n"), longError);
    // The length counts the sources in full, 2 bytes of output and 300000 of error, although the
    // text is cut to reportLimit.
    EXPECT_EQ(report.length, 2U + 300000U);
    EXPECT_EQ(report.text.size(), reportLimit);
    // The encoding is judged on each source up to its own limit, not on the joined text. The "x\n"
    // in front pushes the character across the limit out of the text, and a fault in it still
    // counts.
    EXPECT_EQ(report.utf8, cut.utf8) << ::testing::PrintToString(cut.across);
  }
  // A source whose end lies inside the character across the limit: all of
  // it was read, and it ends cut short.
  const std::string ended = std::string(reportLimit - 1, 'a') + "\xF0\x9D\x84";
  // source() gives the size of the bytes held, so nothing follows the three bytes of a four-byte
  // character.
  EXPECT_FALSE(composeReport(Protocol::Native, source(""), source(ended), source("")).utf8);

  EXPECT_FALSE(composeReport(Protocol::Native, source(""), source("ok\xFF"), source("")).utf8);
  EXPECT_FALSE(composeReport(Protocol::Kattis, source("\xC3("), source(""), source("")).utf8);
  // A character cut by the end of a source read whole is a fault.
  EXPECT_FALSE(composeReport(Protocol::Ejudge, source(""), source(""), source("\xD0")).utf8);
  // The message file counts on Kattis alone, and CMS reads one line.
  EXPECT_TRUE(composeReport(Protocol::Native, source("\xFF"), source(""), source("")).utf8);
  // The bad byte is on the second line, which Cms does not report, so it does not count. On the
  // first line, in the next check, it does.
  EXPECT_TRUE(composeReport(Protocol::Cms, source(""), source(""), source("ok\n\xFF")).utf8);
  EXPECT_FALSE(composeReport(Protocol::Cms, source(""), source(""), source("\xFF\n")).utf8);
  EXPECT_TRUE(
      composeReport(Protocol::Native, source(""), source("Ответ ✓\n"), source("")).utf8);
}

}  // namespace
}  // namespace intcheck::verify
