// SPDX-License-Identifier: MIT
// How each judge reads a run of an input validator: the exit statuses of
// valid, invalid and the validator's own failure, per protocol, and the
// verdict of a run from how it ended. CMS and DOMjudge run no validator.
// Pure: the running is validator_run's.
#pragma once

#include <cstdint>

#include "verify/judge_protocol.h"
#include "verify/verdict_decoding.h"

namespace intcheck::verify {

// The exit statuses a protocol gives an input validator.
struct ValidatorStatuses {
  int valid = 0;
  int invalid = 1;
  // Its own failure; -1 on Kattis, where every status but valid and
  // invalid is one.
  int failed = 5;
};

// Native: 0, 1 and 5, as the framework's programs; Kattis (the problem
// package format): 42 and 43, any other a failure; ejudge: 0, 1 and 6.
// Also for CMS, which has none, the native ones.
ValidatorStatuses validatorStatuses(Protocol protocol);

// The verdict of one validator run: valid is accepted and invalid
// rejected; the failure status is failed ("exit status 5"); any status the
// protocol does not define is an undefined status, and on Kattis every
// other status is failed and undefined too, as for its checkers. A signal,
// the time limit, the file-size limit and a fault after half the memory
// limit read as decodeVerdict reads them.
Decoded decodeValidatorRun(Protocol protocol, const RunEnding& ending,
                           std::int64_t memoryLimitKib);

}  // namespace intcheck::verify
