// SPDX-License-Identifier: MIT
// What the interactive protocols share: the start of an interactor's run
// (its words, its test files, the exchange on the program's pipes), the
// multi-pass writer, and the tail of the exchange as a rejection's report
// shows it.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/options/option_words.h"
#include "framework/run/report_line.h"
#include "framework/streams/writer.h"

namespace intcheck {

// Whether the interactor's rule reads the jury's answer: made by
// intcheck_add_interactor (READS_ANSWER). A rule that does not has an
// answerStream that is never opened (at its end), and a CMS program.
extern const bool interactorReadsAnswer;

// Reads the interactor's words (see interactorOptions) from `runTime` as
// takeOptions does.
void takeInteractorOptions(const OptionWords& runTime);

// The writer to the next pass's input of a multi-pass problem (Kattis and
// DOMjudge: nextpass.in in the feedback folder, created at the first call);
// an accepted verdict after it asks the judge for another pass. Where the
// judge runs no such problems, the first call is a checker failure
// "multi-pass problems are not run by this judge".
Writer& nextPass();

// The failure of nextPass where no pass can follow.
[[noreturn]] void refuseNextPass();

// The tail of the exchange (see exchange.h) as lines for a jury's report,
// each `prefix`, then "< " for what the program wrote or "> " for what it
// was sent, then the bytes as the glyphs of a report line (`glyphs`), then a
// line feed; a line ends at a line feed of the exchange (not shown) and
// where the direction turns. Empty when nothing passed. Valid until the next
// call.
std::string_view exchangeTailLines(std::string_view prefix, LineGlyphs glyphs);

}  // namespace intcheck
