// SPDX-License-Identifier: MIT
// The input of the examples' problem, "add two integers": one line of two
// integers a and b, each in [-10^9, 10^9], one space between them, the line
// ended by a line feed and nothing after it. Every fault, however small (a
// second space, a CR LF line end, "+5", "007", "-0"), makes the input
// invalid, with a report that names the place and the value.

#include <intcheck/validator.h>

namespace intcheck {

void validatorRule() {
  // The validator takes no words of its own (`language` and `bounds` are
  // the framework's): a judge that passes any was set up for another one.
  refuseRuleArguments();
  readInteger(inputStream, -1000000000, 1000000000, "a");
  readSpace(inputStream);
  readInteger(inputStream, -1000000000, 1000000000, "b");
  readNewline(inputStream);
  readEnd(inputStream);
}

}  // namespace intcheck
