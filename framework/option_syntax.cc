// SPDX-License-Identifier: MIT
#include "framework/option_syntax.h"

namespace intcheck {

// Makes one pass over the words in one of two states: `awaiting` is either the index of the
// declaration owed a value, or declared.size() when the next word is to be looked up.
OptionFault readDeclaredOptions(const OptionWords& words,
                                std::span<const OptionDeclaration> declared,
                                std::span<OptionValue> values) {
  OptionFault fault;
  // The declaration whose value is the next non-empty word, if any.
  std::size_t awaiting = declared.size();
  words.forEach([&](std::string_view word) {
    if (word.empty()) return true;
    // Tested before the lookup, so a value spelled like a declared option is stored as a value and
    // does not mark that option given.
    if (awaiting < declared.size()) {
      values[awaiting].value = word;
      awaiting = declared.size();
      return true;
    }
    for (std::size_t index = 0; index < declared.size(); ++index) {
      if (word != declared[index].word) continue;
      if (declared[index].takesValue) {
        if (values[index].given) {
          fault = {OptionFault::Kind::GivenTwice, declared[index].word};
          return false;
        }
        awaiting = index;
      }
      values[index].given = true;
      return true;
    }
    return true;
  });
  // Empty words leave `awaiting` set, so an option followed only by them still lacks its value.
  if (fault.kind == OptionFault::Kind::None && awaiting < declared.size())
    fault = {OptionFault::Kind::MissingValue, declared[awaiting].word};
  return fault;
}

}  // namespace intcheck
