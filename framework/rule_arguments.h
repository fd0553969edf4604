// Arguments for the rule itself: what a judge's protocol passes after the
// test files (a problem's validator flags, say). The native protocol passes
// none.
#pragma once

namespace intcheck {

// How many arguments the rule was given; 0 in a protocol that passes none.
int ruleArgumentCount();

// Rule argument `index`, from 1 to ruleArgumentCount(), whole as the judge
// gave it (it may be empty); any other index gives "".
const char* ruleArgument(int index);

// For a rule that takes no arguments: when there is any, ends the run as a
// checker failure `Лишний параметр "<argument>"` naming the first, so that a
// misconfigured problem shows on its first test instead of judging otherwise.
void refuseRuleArguments();

// Set by the protocol at start-up: the rule's arguments are the command
// line's arguments `first` to `first + count - 1`.
void setRuleArguments(int first, int count);

}  // namespace intcheck
