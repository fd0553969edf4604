// SPDX-License-Identifier: MIT
// What a judge and an input validator agree on, for each protocol that runs
// validators: the exit statuses and the validator's own option word. The
// validator programs speak it, and so may intcheck-verify, which runs them
// and links none of the framework: this header holds constants only and
// includes nothing. CMS and DOMjudge run no input validators; their juries
// run the native or the Kattis program while they prepare the tests.
#pragma once

namespace intcheck::judge::validator {

// The word `bounds FILE` of every validator program: after a valid input, the
// table of the bounds the strict readers reached is appended to FILE.
inline constexpr char boundsWord[] = "bounds";

// The native protocol: <input file>, words in INTCHECK_OPTIONS; the report
// on standard error ("ok" for a valid input).
namespace native {
inline constexpr int valid = 0;
inline constexpr int invalid = 1;
inline constexpr int failed = 5;
}  // namespace native

// The problem package format (problemtools, BAPCtools, Kattis): [<words>...]
// < <input file>; the report on standard error, nothing for a valid input.
// Any status but 42 and 43 is the validator's failure; this is the one it
// gives, the checkers' judge error.
namespace kattis {
inline constexpr int valid = 42;
inline constexpr int invalid = 43;
inline constexpr int failed = 5;
}  // namespace kattis

// ejudge's test_checker_cmd: <input file>, the same file on standard input,
// words in INTCHECK_OPTIONS (test_checker_env); the report on standard
// error, nothing for a valid input. ejudge takes any status but 0 as an
// invalid test.
namespace ejudge {
inline constexpr int valid = 0;
inline constexpr int invalid = 1;
inline constexpr int failed = 6;
}  // namespace ejudge

}  // namespace intcheck::judge::validator
