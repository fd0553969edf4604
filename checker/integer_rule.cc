// SPDX-License-Identifier: MIT
// intcheck: the contestant's integer must equal the jury's, with nothing but
// blanks after it.

#include <cstdint>

#include "framework/framework.h"

namespace intcheck {

namespace {

// The two values, read once each and then only compared.
constinit std::int32_t answerValue = 0;
constinit std::int32_t outputValue = 0;

}  // namespace

void checkerRule() {
  // The integer checker takes no flags: a judge that passes any was set up
  // for another checker.
  refuseRuleArguments();
  // The answer first: when both files are unusable, the jury's file is the
  // one reported.
  answerValue = answerStream.readLongint();
  outputValue = outputStream.readLongint();
  // Compared, never subtracted, so the whole 32-bit range is exact.
  if (answerValue < outputValue) finish(WA, say({"Слишком много!"_cp866, "Too large"_cp866}));
  if (answerValue > outputValue)
    finish(WA, say({"Обмануть нас хочешь?!"_cp866, "Too small"_cp866}));
  // finish turns this into PE when anything but blanks follows the integer.
  finish(Ok, "");
}

}  // namespace intcheck
