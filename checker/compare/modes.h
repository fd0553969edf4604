// SPDX-License-Identifier: MIT
// The comparator's modes: their numbers, the indices of the option words in
// the rule's table (compare_rule.cc), and each mode's comparison, defined in
// a unit of its own (tokens.cc, lines.cc, bytes.cc, integers.cc, yesno.cc).
// A new mode is a file here, a row of the table and a case of checkerRule.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/framework.h"

namespace intcheck::comparator {

// The modes by their numbers in the option table; 0 is no mode.
enum Mode : std::uint8_t { tokens = 1, lines, bytes, integers, yesno };

// The rule's option table, defined in compare_rule.cc, in the order of the
// indices below; the mode words come first, at the indices 0 to 4.
extern const OptionDeclaration compareOptions[];
enum Option : std::size_t {
  caseSensitive = 5,
  caseInsensitive,
  spaceChangeSensitive,
  absoluteTolerance,
  relativeTolerance,
  eitherTolerance,
  exactIntegers,
  ignoreBlankLines,
};

// Each mode reads both files from where they are and ends the run with its
// verdict: the first fault met decides, and an answer that breaks the mode's
// rules is a checker failure. The byte order mark is passed before every
// mode but bytes, and caseMatters set.

// Tokens, as strings or, with a tolerance, as numbers; `spaceSensitive`
// compares the whitespace before each token and after the last.
[[noreturn]] void compareTokens(bool spaceSensitive);
// Lines, each as its tokens joined by one space.
[[noreturn]] void compareLines();
// The files as they are, byte for byte.
[[noreturn]] void compareBytes();
// Integers of any size, by value.
[[noreturn]] void compareIntegers();
// Yes and no, in any case.
[[noreturn]] void compareYesNo();

}  // namespace intcheck::comparator
