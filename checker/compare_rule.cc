// SPDX-License-Identifier: MIT
// intcheck-compare: the standard comparator. The contestant's output must
// match the jury's answer token by token (the default), line by line, byte
// for byte, integer for integer or yes for yes, numbers within a tolerance
// decided exactly. Every byte is data; whitespace is the six bytes of
// WhitespaceChars. The files are read in order, the answer's token (line,
// byte) before the output's at each place, and the first fault met decides.
// No token, line or file is held whole: a token is held only as far as a
// number's test needs it (a jury's number, at most heldTokenCapacity bytes),
// and both streams are otherwise compared as they come.
// Each mode is a unit of checker/compare/; this file declares the rule: its
// option table, its default mode, and the run that passes the answer's byte
// order mark, chooses the case and starts the mode.

#include <cstdint>

#include "checker/compare/modes.h"
#include "checker/compare/reader.h"
#include "checker/compare/token_match.h"
#include "framework/framework.h"

namespace intcheck {
namespace comparator {
namespace {

constexpr std::uint32_t in(Mode mode) { return std::uint32_t{1} << mode; }
constexpr std::uint32_t caseGroup = 1;
constexpr std::uint32_t absoluteGroup = 2;
constexpr std::uint32_t relativeGroup = 4;

}  // namespace

// The order of the table is the order of the indices in modes.h.
constexpr OptionDeclaration compareOptions[] = {
    {"tokens", false, false, tokens},
    {"lines", false, false, lines},
    {"bytes", false, false, bytes},
    {"integers", false, false, integers},
    {"yesno", false, false, yesno},
    {"case_sensitive", false, false, 0, in(tokens) | in(lines) | in(yesno), caseGroup},
    {"case_insensitive", false, false, 0, in(tokens) | in(lines) | in(yesno), caseGroup},
    {"space_change_sensitive", false, false, 0, in(tokens)},
    {"float_absolute_tolerance", true, true, 0, in(tokens), absoluteGroup},
    {"float_relative_tolerance", true, true, 0, in(tokens), relativeGroup},
    {"float_tolerance", true, true, 0, in(tokens), absoluteGroup | relativeGroup},
    {"exact_integers", false, false, 0, in(tokens), 0, absoluteGroup | relativeGroup},
    {"ignore_blank_lines", false, false, 0, in(lines)},
};

bool caseMatters = false;

}  // namespace comparator

using namespace comparator;

extern const RuleDeclaration ruleDeclaration = {StreamData::EveryByte, compareOptions, tokens};

void checkerRule() {
  const std::uint8_t mode = ruleMode();
  if (mode == bytes) compareBytes();
  passAnswerByteOrderMark();
  // Case: insensitive in tokens and yesno, sensitive in lines, unless said.
  caseMatters = mode == lines;
  if (ruleOption(caseSensitive).given) caseMatters = true;
  if (ruleOption(caseInsensitive).given) caseMatters = false;
  switch (mode) {
    case lines:
      compareLines();
    case integers:
      compareIntegers();
    case yesno:
      compareYesNo();
    default:
      compareTokens(ruleOption(spaceChangeSensitive).given);
  }
}

}  // namespace intcheck
