// SPDX-License-Identifier: MIT
// A protocol: where a checker program's three test files come from, and how
// its verdict leaves the process. Each program links exactly one protocol
// unit: native (the checker's own command line, console and result file),
// Kattis/DOMjudge, CMS or ejudge. The rule, the streams, the readers and
// finish's decisions are the same in all of them.
#pragma once

#include <string_view>

#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"

namespace intcheck {

// The failure of a protocol whose report file cannot be written: the native
// result file, the Kattis judge message.
inline constexpr Phrase cannotCreateResult = {
    "Невозможно создать файл с результатом проверки {1}"_cp866,
    "Cannot create the result file {1}"_cp866};

// True when nothing but blanks is left of the contestant's output, which an
// accepted verdict needs (more is a presentation error). Defined above the
// verdict by the program's kind: a checker's libraries read the rest of its
// output stream (run/checker_output_end.cc); an interactor or a validator
// has none to read.
bool outputHasOnlyBlanksLeft();

// Reports a decided verdict as the protocol does and ends the process.
// Called by finish only.
[[noreturn]] void deliver(const Decision& decision);

// Ends the run as a checker failure with the usage text: "Тестирующая
// программа должна вызываться со следующими параметрами:" ("Usage:"), a line
// end, then the program's name (argument 0 through its last backslash) and
// `parameters`.
[[noreturn]] void reportUsage(std::string_view parameters);

}  // namespace intcheck
