// Start-up: the command line turned into the three open test streams and the
// result-file setting, before the checker's rule runs.
#pragma once

#include "framework/file_name.h"
#include "framework/text.h"
#include "framework/token_stream.h"

namespace intcheck {

// The test's input file (argument 1), read by the rule only if it wants to.
extern TokenStream inputStream;
// The contestant's output file (argument 2).
extern TokenStream outputStream;
// The jury's answer file (argument 3).
extern TokenStream answerStream;
// Argument 4, or no name when there are three: then the report goes to the
// console. A checker failure forgets it, so that no result file is written
// after one. An empty fourth argument names no file that can be created.
extern FileName resultFileName;
// The usage line, built only when the command line has the wrong shape.
extern Text programName;

// Checks the command line (3 or 4 arguments, else the usage text as a checker
// failure), sets resultFileName and opens the input, output and answer
// streams in that order. Run once by the framework's entry, before the rule.
void startUp();

}  // namespace intcheck
