// SPDX-License-Identifier: MIT
// The native validator protocol: <input file>, the words in INTCHECK_OPTIONS;
// the report line on standard error, "ok" for a valid input; exit status 0
// valid, 1 invalid, 5 when the validator failed.

#include "framework/judges/validator_interface.h"
#include "framework/run/options.h"
#include "framework/run/start_up.h"
#include "framework/run/validation.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"

namespace intcheck {
namespace {

namespace statuses = judge::validator::native;

}  // namespace

void startUp() {
  takeValidatorOptions(environmentOptions());
  if (platform::argumentCount() != 1) reportUsage(" <input file>");
  openValidatedInput(platform::argument(1));
}

void deliver(const Decision& decision) {
  endValidation(decision, {statuses::valid, statuses::invalid, statuses::failed}, true);
}

}  // namespace intcheck
