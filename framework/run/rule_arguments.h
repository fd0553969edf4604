// SPDX-License-Identifier: MIT
// Arguments for the rule itself: the option words of the run that are not the
// framework's own (see options.h). Kattis and DOMjudge pass them after the
// test files (a problem's validator flags, say); the native and ejudge
// programs take them from INTCHECK_OPTIONS; every program may have them
// built in.
#pragma once

#include <string_view>

namespace intcheck {

// How many arguments the rule was given; 0 when there are none.
int ruleArgumentCount();

// Rule argument `index`, from 1 to ruleArgumentCount(), whole as the judge
// gave it and never empty (an empty argument of the command line is none);
// any other index gives "". The text lives as long as the process.
std::string_view ruleArgument(int index);

// For a rule that takes no arguments: when there is any, ends the run as a
// checker failure `Лишний параметр "<argument>"` naming the first, so that a
// misconfigured problem shows on its first test instead of judging otherwise.
void refuseRuleArguments();

}  // namespace intcheck
