// SPDX-License-Identifier: MIT
// The options' syntax: which of a channel's words are declared options, and
// their values, found without side effects. What a word means, and the
// checker failure a fault becomes, are the callers'.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/options/option_words.h"

namespace intcheck {

// One declared option: its word, whether the next word is its value, and for
// a rule's options what the word may meet (see readRuleOptions).
struct OptionDeclaration {
  std::string_view word;
  bool takesValue = false;
  // The value must be a number (framework/numbers/number_syntax.h) that is not
  // negative; "-0" is zero.
  bool valueIsNumber = false;
  // The mode the word chooses, 1 to 31; 0 for a word that is no mode.
  std::uint8_t mode = 0;
  // The modes the word means something in, as bits 1 << mode; 0 for all.
  std::uint32_t modes = 0;
  // Groups the word belongs to, as bits: two words given together that
  // share one are a fault.
  std::uint32_t excludes = 0;
  // Groups of which a word must be given too, as bits of `excludes`.
  std::uint32_t needs = 0;
};

// What the words said of one declared option.
struct OptionValue {
  bool given = false;
  std::string_view value;  // the value word, for an option that takes one
};

// What was wrong with the words; Kind::None when nothing was.
struct OptionFault {
  enum class Kind : std::uint8_t {
    None,
    MissingValue,  // an option that takes a value is the last word
    GivenTwice,    // an option that takes a value is given again
    Unknown,       // a word that no table declares (rule options only)
    NotANumber,    // `other` is the value: no number, or a negative one
    Together,      // `other` is a word given with it: two modes, or a group
    Meaningless,   // `other` is the mode, whose word it means nothing in
    Needs,         // none of the groups it needs is given
  };
  Kind kind = Kind::None;
  std::string_view word;   // the option's word (an unknown word as given)
  std::string_view other;  // as the kind says
};

// Finds the declared options among `words` into `values` (one per
// declaration, in the same order). A declared word takes the next word as
// its value (whatever it is; OptionWords gives no empty one); a word without
// a value given twice counts once. Words that are not declared are left for
// the rule; a word of `others` that takes a value passes over its value, so
// that the words read the same in every table's reading. Stops at the first
// fault.
OptionFault readDeclaredOptions(const OptionWords& words,
                                std::span<const OptionDeclaration> declared,
                                std::span<OptionValue> values,
                                std::span<const OptionDeclaration> others = {});

// The options of a rule that declares its own: its table `declared`, the
// framework's words `others` (read elsewhere, skipped here with their
// values), and `defaultMode`, the mode when no mode word is given. In the
// words' order: a word in neither table (Unknown), readDeclaredOptions's
// faults, a value that must be a number and is not one, or is negative;
// then two different mode
// words, or two words sharing an `excludes` group (Together, the first pair
// in the table's order); a word whose `modes` leave out the chosen mode (Meaningless); a
// word none of whose `needs` groups is given (Needs). `mode` is the mode
// chosen. The first fault found is returned.
OptionFault readRuleOptions(const OptionWords& words, std::span<const OptionDeclaration> declared,
                            std::span<const OptionDeclaration> others, std::uint8_t defaultMode,
                            std::span<OptionValue> values, std::uint8_t& mode);

// Calls visit(word) for each word that is no declared option nor an
// option's value, in order, as long as visit returns true: the words the
// rule reads as its arguments. None of them is empty.
template <class Visit>
void forEachUndeclaredWord(const OptionWords& words, std::span<const OptionDeclaration> declared,
                           Visit visit) {
  bool valueNext = false;
  words.forEach([&](std::string_view word) {
    if (valueNext) {
      valueNext = false;
      return true;
    }
    for (const OptionDeclaration& option : declared) {
      if (word != option.word) continue;
      valueNext = option.takesValue;
      return true;
    }
    return visit(word);
  });
}

}  // namespace intcheck
