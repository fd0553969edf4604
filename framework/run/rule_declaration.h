// SPDX-License-Identifier: MIT
// What a rule declares of itself before the test files are opened: how its
// streams take their bytes, and its own option words. A rule that declares
// nothing gets the framework's default: streams that end at byte 26, and
// every option word that is not the framework's left to it as an argument.
#pragma once

#include <cstdint>
#include <span>

#include "framework/options/option_syntax.h"
#include "framework/streams/token_stream.h"

namespace intcheck {

struct RuleDeclaration {
  // How the input, output and answer streams take their bytes.
  StreamData testData = StreamData::EndsAt26;
  // The rule's own option words. When there are any, a word in neither this
  // table nor the framework's is a fault, and so is each fault of
  // readRuleOptions; the rule reads the values with ruleOption().
  std::span<const OptionDeclaration> options;
  // The mode when no mode word is given (see OptionDeclaration::mode).
  std::uint8_t defaultMode = 0;
};

// Defined by a rule's source as
//   extern const RuleDeclaration ruleDeclaration = {...};
// A program whose rule defines none links the framework's default, which
// sits alone in its archive member for that reason.
extern const RuleDeclaration ruleDeclaration;

// The most options a rule may declare.
inline constexpr std::size_t maxRuleOptions = 32;

}  // namespace intcheck
