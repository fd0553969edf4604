// SPDX-License-Identifier: MIT
// option_bound_probe: a checker whose rule declares as many options as the
// build says (INTCHECK_PROBE_OPTION_COUNT; when unset 32, the framework's
// maxRuleOptions), so that tests can see a rule with the most options start
// and read each of them, and a rule with one more refused. The words are
// o00, o01, ...; the last one takes a number as its value and is the one
// mode word (mode 31, the highest a mode may be). It gives WA with the
// comment "options <count> mode <mode> given <indices> value <value, or ->".

#include "framework/framework.h"

#ifndef INTCHECK_PROBE_OPTION_COUNT
#define INTCHECK_PROBE_OPTION_COUNT 32
#endif

namespace intcheck {
namespace {

constexpr std::size_t optionCount = INTCHECK_PROBE_OPTION_COUNT;
static_assert(optionCount >= 2 && optionCount <= 99, "the words have two digits");

// The words, "o00" on: three letters and a NUL each.
constexpr struct Words {
  char text[optionCount][4] = {};
  constexpr Words() {
    for (std::size_t i = 0; i < optionCount; ++i) {
      text[i][0] = 'o';
      text[i][1] = static_cast<char>('0' + i / 10);
      text[i][2] = static_cast<char>('0' + i % 10);
    }
  }
} words;

constexpr std::uint8_t lastMode = 31;

constexpr struct Table {
  OptionDeclaration options[optionCount] = {};
  constexpr Table() {
    for (std::size_t i = 0; i < optionCount; ++i) options[i].word = {words.text[i], 3};
    OptionDeclaration& last = options[optionCount - 1];
    last.takesValue = true;
    last.valueIsNumber = true;
    last.mode = lastMode;
  }
} table;

}  // namespace

extern const RuleDeclaration ruleDeclaration = {StreamData::EveryByte, table.options};

void checkerRule() {
  Text comment("options ");
  appendDecimal(comment, static_cast<int>(optionCount));
  comment += " mode ";
  appendDecimal(comment, ruleMode());
  comment += " given";
  for (std::size_t i = 0; i < optionCount; ++i) {
    if (!ruleOption(i).given) continue;
    comment += " ";
    appendDecimal(comment, static_cast<int>(i));
  }
  comment += " value ";
  const OptionValue& last = ruleOption(optionCount - 1);
  comment += last.given ? last.value : std::string_view("-");
  finish(WA, comment);
}

}  // namespace intcheck
