// SPDX-License-Identifier: MIT
#include "framework/run/rule_arguments.h"

#include "framework/run/options.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"

namespace intcheck {

// Counts, finds or refuses the rule's arguments by walking the words afresh on each call, with no
// list kept.
int ruleArgumentCount() {
  int count = 0;
  forEachRuleWord([&count](std::string_view) {
    ++count;
    return true;
  });
  return count;
}

std::string_view ruleArgument(int index) {
  std::string_view found;
  int at = 0;
  forEachRuleWord([&](std::string_view word) {
    // For index 2 the first word makes `at` 1 and the walk goes on; the second matches. Index 0
    // matches no word, so the result stays empty.
    if (++at < index) return true;
    if (at == index) found = word;
    return false;
  });
  return found;
}

void refuseRuleArguments() {
  if (ruleArgumentCount() == 0) return;
  finish(Fail, sayWith({"Лишний параметр \"{1}\""_cp866, "Unexpected argument \"{1}\""_cp866},
                       spelledName(ruleArgument(1))));
}

}  // namespace intcheck
