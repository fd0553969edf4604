// SPDX-License-Identifier: MIT
// The ejudge validator protocol (test_checker_cmd): <input file>, which
// ejudge also gives on standard input; the words in INTCHECK_OPTIONS
// (test_checker_env). The file named is read, standard input only when no
// file is named. The report line on standard error, which ejudge keeps with
// the run, nothing for a valid input; exit status 0 valid, 1 invalid, 6 when
// the validator failed.

#include "framework/judges/validator_interface.h"
#include "framework/run/options.h"
#include "framework/run/start_up.h"
#include "framework/run/validation.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"

namespace intcheck {
namespace {

namespace statuses = judge::validator::ejudge;

}  // namespace

void startUp() {
  takeValidatorOptions(environmentOptions());
  const int count = platform::argumentCount();
  if (count > 1) reportUsage(" [<input file>]");
  openValidatedInput(count == 1 ? platform::argument(1) : nullptr);
}

void deliver(const Decision& decision) {
  endValidation(decision, {statuses::valid, statuses::invalid, statuses::failed}, false);
}

}  // namespace intcheck
