// SPDX-License-Identifier: MIT
// The options' syntax: which of a channel's words are declared options, and
// their values, found without side effects. What a word means, and the
// checker failure a fault becomes, are the callers'.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/option_words.h"

namespace intcheck {

// One declared option: its word, and whether the next word is its value.
struct OptionDeclaration {
  std::string_view word;
  bool takesValue = false;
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
  };
  Kind kind = Kind::None;
  std::string_view word;  // the option's word
};

// Finds the declared options among `words` into `values` (one per
// declaration, in the same order). Empty words are skipped; a declared word
// takes the next non-empty word as its value (whatever it is); a word without
// a value given twice counts once. Words that are not declared are left for
// the rule. Stops at the first fault.
OptionFault readDeclaredOptions(const OptionWords& words,
                                std::span<const OptionDeclaration> declared,
                                std::span<OptionValue> values);

// Calls visit(word) for each word that is no declared option nor an
// option's value, empty ones included, in order, as long as visit returns
// true: the words the rule reads as its arguments.
template <class Visit>
void forEachUndeclaredWord(const OptionWords& words, std::span<const OptionDeclaration> declared,
                           Visit visit) {
  bool valueNext = false;
  words.forEach([&](std::string_view word) {
    if (valueNext) {
      if (word.empty()) return true;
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
