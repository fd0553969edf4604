// SPDX-License-Identifier: MIT
// The native validator protocol: <input file>, the words in INTCHECK_OPTIONS;
// the report line on standard error, "ok" for a valid input; exit status 0
// valid, 1 invalid, 5 when the validator failed.

#include "framework/judges/validator_interface.h"
#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/start_up.h"
#include "framework/run/validation.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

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
  const Decision settled = settledDecision(decision);
  // A console that cannot be written changes nothing: the status is the
  // verdict.
  static_cast<void>(ReportLine(settled).writeTo(platform::StandardStream::Error));
  switch (validityOf(settled)) {
    case Validity::Valid:
      closeStream(inputStream);
      platform::endProcess(statuses::valid);
    case Validity::Invalid:
      closeStream(inputStream);
      platform::endProcess(statuses::invalid);
    case Validity::Failed:
      break;
  }
  platform::endProcess(statuses::failed);
}

}  // namespace intcheck
