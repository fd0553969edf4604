// SPDX-License-Identifier: MIT
#include "verify/validator_reading.h"

#include <string>

#include "framework/judges/judge_interface.h"

namespace intcheck::verify {

// Turns the end of a validator's run into a verdict, using three exit statuses per protocol. A run
// ended by a signal, the time limit or the file-size limit goes to decodeVerdict without the
// table. An exited one is matched against the table here, and a fault may then become the memory
// limit.
ValidatorStatuses validatorStatuses(Protocol protocol) {
  switch (protocol) {
    case Protocol::Kattis: return {judge::kattis::accepted, judge::kattis::rejected, -1};
    case Protocol::Ejudge: return {judge::ejudge::accepted, 1, judge::ejudge::checkFailed};
    default: return {judge::native::accepted, judge::native::wrongAnswer, judge::native::failed};
  }
}

Decoded decodeValidatorRun(Protocol protocol, const RunEnding& ending,
                           std::int64_t memoryLimitKib) {
  if (ending.end != RunEnding::End::Exited)
    return decodeVerdict(protocol, ending, "", memoryLimitKib);
  const ValidatorStatuses statuses = validatorStatuses(protocol);
  const int status = ending.exitStatus;
  const std::string note = "exit status " + std::to_string(status);
  Decoded decoded;
  // The -1 of Kattis equals no exit status of a process, so its failures fall through to the
  // Kattis branch.
  if (status == statuses.valid)
    decoded = Decoded{Verdict::Accepted, false, ""};
  else if (status == statuses.invalid)
    decoded = Decoded{Verdict::Rejected, false, ""};
  else if (status == statuses.failed)
    decoded = Decoded{Verdict::Failed, false, note};
  else if (protocol == Protocol::Kattis)
    decoded = Decoded{Verdict::Failed, true, note};
  else
    decoded = Decoded{Verdict::UndefinedStatus, true, note};
  if (isFault(decoded.verdict) && memoryLimitKib > 0 && ending.peakKib * 2 >= memoryLimitKib) {
    decoded.verdict = Verdict::MemoryLimit;
    // Each fault set above already has the exit status as its note, so the comma needs no check.
    decoded.note += ", peak " + std::to_string(ending.peakKib / 1024) + " MiB";
  }
  return decoded;
}

}  // namespace intcheck::verify
