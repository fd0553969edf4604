// SPDX-License-Identifier: MIT
// Start-up: the command line turned into the three open test streams before
// the checker's rule runs. Which argument is which file is the protocol's.
#pragma once

#include "framework/streams/token_stream.h"
#include "framework/texts/file_name.h"
#include "framework/texts/text.h"

namespace intcheck {

// The test's input file, read by the rule only if it wants to.
extern TokenStream inputStream;
// The contestant's output.
extern TokenStream outputStream;
// The jury's answer file.
extern TokenStream answerStream;
// The usage line, built only when the command line has the wrong shape.
extern Text programName;

// Checks the command line as the program's protocol reads it (a wrong shape
// is a checker failure with the usage text) and opens the input, output and
// answer streams in that order. Run once by the framework's entry, before
// the rule. The native protocol takes <input file> <output file> <answer
// file> [<result file>].
void startUp();

}  // namespace intcheck
