// SPDX-License-Identifier: MIT
// What a judge and a checker agree on, for each protocol: the exit statuses,
// the files and the option channel. The checkers' protocols speak it, and so
// does intcheck-verify, which runs checkers and links none of the framework:
// this header holds constants only and includes nothing.
#pragma once

namespace intcheck::judge {

// The environment variable the native and ejudge programs read their option
// words from (Kattis passes them as arguments, CMS none).
inline constexpr char optionsVariable[] = "INTCHECK_OPTIONS";

// The framework's own option word, understood by every program.
inline constexpr char languageWord[] = "language";

// The native protocol: <input> <output> <answer> [<result file>]. Without a
// result file the status is the verdict's code (0 accepted, 1 wrong answer,
// 2 presentation error, 6 to 255 partially correct); with one, 0 after the
// file is written; a failure is always 5.
namespace native {
inline constexpr int accepted = 0;
inline constexpr int wrongAnswer = 1;
inline constexpr int presentationError = 2;
inline constexpr int failed = 5;
inline constexpr int firstPartial = 6;
// A user's interrupt (the console's Ctrl+C) ends any program with this.
inline constexpr int interrupted = 255;
}  // namespace native

// The native runner of an interactor: the verdict, or how the program's run
// decided it first.
namespace interactor {
inline constexpr int accepted = 0;
inline constexpr int wrongAnswer = 1;
inline constexpr int presentationError = 2;
inline constexpr int timeLimit = 3;
inline constexpr int programFailed = 4;
inline constexpr int failed = 5;
}  // namespace interactor

// Kattis and DOMjudge: <input> <answer> <feedback dir> [<words>...] <
// <output>; the report in <feedback dir>/judgemessage.txt.
namespace kattis {
inline constexpr int accepted = 42;
inline constexpr int rejected = 43;
// Any status but 42 and 43 is a judge error; this is the one a checker gives.
inline constexpr int judgeError = 5;
inline constexpr char messageFile[] = "judgemessage.txt";
// The grade of a scoring problem, and a multi-pass problem's next input.
inline constexpr char scoreFile[] = "score.txt";
inline constexpr char nextPassFile[] = "nextpass.in";
}  // namespace kattis

// CMS: <input> <correct output> <contestant output>; the outcome on standard
// output, the message on standard error.
namespace cms {
inline constexpr char acceptedOutcome[] = "1.0\n";
inline constexpr char rejectedOutcome[] = "0.0\n";
// Standard error's line for an accepted output: CMS shows its own words.
inline constexpr char successMessage[] = "translate:success\n";
// The status of a failure: no outcome. Every non-zero status is one to CMS.
inline constexpr int failed = 5;
}  // namespace cms

// ejudge with use_corr = 1: <input> <output> <answer>; the report on
// standard error.
namespace ejudge {
inline constexpr int accepted = 0;
inline constexpr int wrongAnswer = 5;
inline constexpr int presentationError = 4;
inline constexpr int checkFailed = 6;
}  // namespace ejudge

}  // namespace intcheck::judge
