// SPDX-License-Identifier: MIT
// The probing of an input validator, the --validator half of a run of
// intcheck-verify: the valid files copied, every probe made from them, run
// and judged in turn, the protocol findings after them. The session around
// it (session.h) lists what it finds.
#pragma once

#include <functional>
#include <string>

#include "verify/command_line.h"
#include "verify/findings.h"

namespace intcheck::verify {

// What the probing hands the session around it.
struct ValidatorListing {
  // What the tool is doing now ("[3/40] reject:crlf, running").
  std::function<void(const std::string& step)> progress;
  // One probe or finding, as it is done.
  std::function<void(const ProbeResult& result)> emit;
};

// Runs every probe of validatorProbeList on the validator `program`
// (absolute), its files in the tool's private `folder`, and hands each
// result to `listing` in order, the protocol findings last. The random
// probes draw from settings.seed, or randomSeed when it has none, and say
// which in their note. A valid file it cannot read, a probe it cannot write
// and a validator that cannot be started throw ToolFailure, a request to
// stop StopRequest.
void probeValidator(const Settings& settings, const std::string& program,
                    const std::string& folder, const ValidatorListing& listing);

// The seed of a run's random probes: --seed, or randomSeed.
std::uint64_t validatorSeed(const Settings& settings);

}  // namespace intcheck::verify
