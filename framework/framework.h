// SPDX-License-Identifier: MIT
// The checking framework, for writing a checker: one source file that
// defines intcheck::checkerRule(). When the rule runs, the command line has
// been accepted and inputStream, outputStream and answerStream are open; the
// rule reads them and ends by calling finish with its verdict.
#pragma once

#include "framework/numbers/integer_syntax.h"
#include "framework/run/options.h"
#include "framework/run/rule_arguments.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/strict_reading.h"
#include "framework/streams/token_stream.h"
#include "framework/texts/char_set.h"
#include "framework/texts/language.h"
#include "framework/texts/text.h"
#include "framework/verdict/verdict.h"

namespace intcheck {

// The checker's own rule, defined by the checker program. It must end in
// finish; a rule that returns is a checker failure.
void checkerRule();

}  // namespace intcheck
