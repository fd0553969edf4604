// SPDX-License-Identifier: MIT
// How a decided verdict reads in each judge's terms, for the checkers' and
// the interactors' protocol units alike.
#pragma once

#include <string_view>

#include "framework/verdict/verdict.h"

namespace intcheck {

// A grade as the judges' files show it: six digits after the point and a
// line feed ("0.500000\n"). Valid until the next call.
std::string_view gradeLine(double score);

// CMS's outcome line: "1.0" or "0.0", or the grade (gradeLine) when there
// is one. Valid until the next call.
std::string_view cmsOutcome(const Decision& decision);

// ejudge's exit status: 0 accepted, 4 presentation error, 6 failure, and 5
// for a wrong answer and every partial code.
int ejudgeStatus(VerdictCode code);

// Kattis and DOMjudge: a verdict that cannot be recorded in the feedback
// folder is not given. The report goes to standard error and the process
// ends with the judge's error status.
[[noreturn]] void failUnrecordedKattis(const Decision& failure);

}  // namespace intcheck
