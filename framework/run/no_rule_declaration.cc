// SPDX-License-Identifier: MIT
// The declaration of a rule that declares nothing (the integer checker, a
// jury's rule): alone in its object, so that a rule's own definition keeps
// the linker from taking this one.

#include "framework/run/rule_declaration.h"

namespace intcheck {

extern const RuleDeclaration ruleDeclaration = {};

}  // namespace intcheck
