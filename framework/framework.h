// SPDX-License-Identifier: MIT
// The checking framework, for writing a checker: one source file that
// defines intcheck::checkerRule(). When the rule runs, the command line has
// been accepted and inputStream, outputStream and answerStream are open; the
// rule reads them and ends by calling finish with its verdict.
#pragma once

#include "framework/char_set.h"
#include "framework/integer_syntax.h"
#include "framework/language.h"
#include "framework/options.h"
#include "framework/rule_declaration.h"
#include "framework/rule_arguments.h"
#include "framework/start_up.h"
#include "framework/text.h"
#include "framework/token_stream.h"
#include "framework/verdict.h"

namespace intcheck {

// The checker's own rule, defined by the checker program. It must end in
// finish; a rule that returns is a checker failure.
void checkerRule();

}  // namespace intcheck
