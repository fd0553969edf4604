// SPDX-License-Identifier: MIT
#include "verify/validator_reading.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace intcheck::verify {
namespace {

// Checks how the way a validator's run ended is decoded into a verdict, a flag for a status its
// protocol does not define, and a note. One table holds the endings: plain exits come from
// exited(), while the signal, timeout and file-limit endings are filled in by hand. Each row goes
// through decodeValidatorRun with the same memory limit, 1 GiB.
constexpr std::int64_t mib = 1024;  // in KiB
constexpr std::int64_t memoryLimitKib = 1024 * mib;

// The default peak, 1 MiB, is far below half the limit, so the status alone decides unless a row
// gives its own peak.
RunEnding exited(int status, std::int64_t peakKib = mib) {
  RunEnding ending;
  ending.exitStatus = status;
  ending.peakKib = peakKib;
  return ending;
}

// The flag is separate from the verdict: status 5 is Failed on both Native and Kattis, but
// undefined only on Kattis.
struct Case {
  Protocol protocol;
  RunEnding ending;
  Verdict verdict;
  bool undefined;
  std::string note;
};

// Each protocol's statuses for a validator, every other status, and the
// ends that are no status at all.
TEST(ValidatorReading, EachProtocolsStatuses) {
  RunEnding signalled;
  signalled.end = RunEnding::End::Signalled;
  signalled.signalName = "SIGSEGV";
  RunEnding outOfTime;
  outOfTime.end = RunEnding::End::OutOfTime;
  RunEnding fileLimit;
  fileLimit.end = RunEnding::End::FileLimit;
  fileLimit.fileLimitBytes = 16 << 20;
  // The threshold itself counts as the memory limit: a peak of 524288 KiB gives MemoryLimit, and
  // 524287 leaves Failed. The peak enters the note only in the first case.
  const std::vector<Case> cases = {
      {Protocol::Native, exited(0), Verdict::Accepted, false, ""},
      {Protocol::Native, exited(1), Verdict::Rejected, false, ""},
      {Protocol::Native, exited(5), Verdict::Failed, false, "exit status 5"},
      {Protocol::Native, exited(2), Verdict::UndefinedStatus, true, "exit status 2"},
      {Protocol::Native, exited(6), Verdict::UndefinedStatus, true, "exit status 6"},
      {Protocol::Native, exited(42), Verdict::UndefinedStatus, true, "exit status 42"},
      {Protocol::Kattis, exited(42), Verdict::Accepted, false, ""},
      {Protocol::Kattis, exited(43), Verdict::Rejected, false, ""},
      {Protocol::Kattis, exited(0), Verdict::Failed, true, "exit status 0"},
      {Protocol::Kattis, exited(1), Verdict::Failed, true, "exit status 1"},
      {Protocol::Kattis, exited(5), Verdict::Failed, true, "exit status 5"},
      {Protocol::Ejudge, exited(0), Verdict::Accepted, false, ""},
      {Protocol::Ejudge, exited(1), Verdict::Rejected, false, ""},
      {Protocol::Ejudge, exited(6), Verdict::Failed, false, "exit status 6"},
      {Protocol::Ejudge, exited(5), Verdict::UndefinedStatus, true, "exit status 5"},
      {Protocol::Ejudge, exited(4), Verdict::UndefinedStatus, true, "exit status 4"},
      {Protocol::Native, signalled, Verdict::Crashed, false, "SIGSEGV"},
      {Protocol::Kattis, outOfTime, Verdict::Timeout, false, ""},
      {Protocol::Ejudge, fileLimit, Verdict::OutputLimit, false,
       "a file of 16 MiB, the file-size limit"},
      // A fault after half the memory limit is the memory limit; a verdict
      // is not.
      {Protocol::Native, exited(5, 512 * mib), Verdict::MemoryLimit, false,
       "exit status 5, peak 512 MiB"},
      {Protocol::Native, exited(5, 512 * mib - 1), Verdict::Failed, false, "exit status 5"},
      {Protocol::Kattis, exited(43, memoryLimitKib), Verdict::Rejected, false, ""},
  };
  for (const Case& c : cases) {
    // Names the row in any failure below, until the end of this pass of the loop.
    SCOPED_TRACE(std::string(protocolName(c.protocol)) + " " + c.note);
    const Decoded decoded = decodeValidatorRun(c.protocol, c.ending, memoryLimitKib);
    // Comparing names makes a mismatch print words instead of enumerator values.
    EXPECT_EQ(verdictName(decoded.verdict), verdictName(c.verdict));
    EXPECT_EQ(decoded.undefinedStatus, c.undefined);
    EXPECT_EQ(decoded.note, c.note);
  }
}

}  // namespace
}  // namespace intcheck::verify
