/*
 * Keeps the range of command-line arguments that belongs to the rule; until setRuleArguments
 * stores one, the count is 0 and every lookup gives "".
 */
#include "framework/rule_arguments.h"

#include "framework/file_name.h"
#include "framework/verdict.h"
#include "platform/process.h"

namespace intcheck {
namespace {

int firstArgument = 0;
int argumentTotal = 0;

}  // namespace

int ruleArgumentCount() { return argumentTotal; }

const char* ruleArgument(int index) {
  if (index < 1 || index > argumentTotal) return "";
  // With `first` 4, index 1 reads argument 4 and index 2 argument 5.
  return platform::argument(firstArgument + index - 1);
}

void refuseRuleArguments() {
  if (argumentTotal == 0) return;
  finish(Fail, "Лишний параметр \""_cp866 + spelledName(ruleArgument(1)) + "\"");
}

void setRuleArguments(int first, int count) {
  firstArgument = first;
  argumentTotal = count > 0 ? count : 0;
}

}  // namespace intcheck
