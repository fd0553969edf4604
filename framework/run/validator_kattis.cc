// SPDX-License-Identifier: MIT
// The validator protocol of the problem package format (problemtools,
// BAPCtools, Kattis): [<words>...] < <input file>, the words being the
// input_validator_args of the problem or its test group; the report line on
// standard error, nothing for a valid input; exit status 42 valid, 43
// invalid, 5 when the validator failed (any other status is a failure to
// these tools).

#include "framework/judges/validator_interface.h"
#include "framework/run/start_up.h"
#include "framework/run/validation.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"

namespace intcheck {
namespace {

namespace statuses = judge::validator::kattis;

}  // namespace

void startUp() {
  // Every argument is a word; there is no file to name.
  takeValidatorOptions(OptionWords::arguments(1, platform::argumentCount()));
  openValidatedInput(nullptr);
}

void deliver(const Decision& decision) {
  endValidation(decision, {statuses::valid, statuses::invalid, statuses::failed}, false);
}

}  // namespace intcheck
