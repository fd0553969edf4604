// SPDX-License-Identifier: MIT
// options_probe: a checker whose rule declares options of its own, two modes
// and a tolerance, and reads every byte as data, so that tests can see the
// framework read a rule's words through every channel. It gives WA with the
// comment "mode <mode> tolerance <value, or -> bytes <bytes in the output>".

#include "framework/framework.h"

namespace intcheck {
namespace {

enum : std::uint8_t { tokens = 1, lines = 2 };

constexpr OptionDeclaration probeOptions[] = {
    {"tokens", false, false, tokens},
    {"lines", false, false, lines},
    {"float_tolerance", true, true, 0, 1u << tokens},
};

}  // namespace

extern const RuleDeclaration ruleDeclaration = {StreamData::EveryByte, probeOptions, tokens};

void checkerRule() {
  Text comment("mode ");
  appendDecimal(comment, ruleMode());
  comment += " tolerance ";
  comment += ruleOption(2).given ? ruleOption(2).value : std::string_view("-");
  int bytes = 0;
  while (!outputStream.atEnd()) {
    outputStream.next();
    ++bytes;
  }
  comment += " bytes ";
  appendDecimal(comment, bytes);
  finish(WA, comment);
}

}  // namespace intcheck
