// SPDX-License-Identifier: MIT
#include "framework/options/option_syntax.h"

#include "framework/numbers/number_syntax.h"

namespace intcheck {
namespace {

// True when `token` is a number whose value is below zero: a minus sign
// before a digit other than 0 (so "-0" and "-0.0e5" are zero).
bool negative(std::string_view token) {
  if (token.empty() || token[0] != '-') return false;
  for (const char c : token) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return true;
  }
  return false;
}

// One pass over the words in their order, so that the first fault is the
// first met: the declared words into `values`, a value missing or given
// twice; the words of `others` passed over with their values. When
// `strict`, also a word in neither table, and a value that must be a number
// and is none.
OptionFault readWords(const OptionWords& words, std::span<const OptionDeclaration> declared,
                      std::span<const OptionDeclaration> others, std::span<OptionValue> values,
                      bool strict) {
  OptionFault fault;
  std::size_t awaiting = declared.size();
  bool skipping = false;
  words.forEach([&](std::string_view word) {
    if (skipping) {
      skipping = false;
      return true;
    }
    if (awaiting < declared.size()) {
      const OptionDeclaration& option = declared[awaiting];
      values[awaiting].value = word;
      awaiting = declared.size();
      if (strict && option.valueIsNumber && (!isNumber(word) || negative(word))) {
        fault = {OptionFault::Kind::NotANumber, option.word, word};
        return false;
      }
      return true;
    }
    for (std::size_t index = 0; index < declared.size(); ++index) {
      if (word != declared[index].word) continue;
      if (declared[index].takesValue) {
        if (values[index].given) {
          fault = {OptionFault::Kind::GivenTwice, declared[index].word, {}};
          return false;
        }
        awaiting = index;
      }
      values[index].given = true;
      return true;
    }
    for (const OptionDeclaration& option : others) {
      if (word != option.word) continue;
      skipping = option.takesValue;
      return true;
    }
    if (!strict) return true;
    fault = {OptionFault::Kind::Unknown, word, {}};
    return false;
  });
  if (fault.kind == OptionFault::Kind::None && awaiting < declared.size())
    fault = {OptionFault::Kind::MissingValue, declared[awaiting].word, {}};
  return fault;
}

}  // namespace

OptionFault readDeclaredOptions(const OptionWords& words,
                                std::span<const OptionDeclaration> declared,
                                std::span<OptionValue> values,
                                std::span<const OptionDeclaration> others) {
  return readWords(words, declared, others, values, false);
}

OptionFault readRuleOptions(const OptionWords& words, std::span<const OptionDeclaration> declared,
                            std::span<const OptionDeclaration> others, std::uint8_t defaultMode,
                            std::span<OptionValue> values, std::uint8_t& mode) {
  mode = defaultMode;
  OptionFault fault = readWords(words, declared, others, values, true);
  if (fault.kind != OptionFault::Kind::None) return fault;

  const OptionDeclaration* modeWord = nullptr;
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const OptionDeclaration& option = declared[i];
    if (!values[i].given || option.mode == 0) continue;
    if (modeWord != nullptr && modeWord->mode != option.mode)
      return {OptionFault::Kind::Together, modeWord->word, option.word};
    modeWord = &option;
    mode = option.mode;
  }
  for (std::size_t i = 0; i < declared.size(); ++i) {
    if (!values[i].given || declared[i].excludes == 0) continue;
    for (std::size_t j = i + 1; j < declared.size(); ++j)
      if (values[j].given && (declared[i].excludes & declared[j].excludes) != 0)
        return {OptionFault::Kind::Together, declared[i].word, declared[j].word};
  }
  std::string_view modeName;
  for (const OptionDeclaration& option : declared)
    if (option.mode == mode && option.mode != 0) modeName = option.word;
  std::uint32_t givenGroups = 0;
  for (std::size_t i = 0; i < declared.size(); ++i)
    if (values[i].given) givenGroups |= declared[i].excludes;
  for (std::size_t i = 0; i < declared.size(); ++i) {
    const OptionDeclaration& option = declared[i];
    if (!values[i].given) continue;
    if (option.modes != 0 && (option.modes & (std::uint32_t{1} << mode)) == 0)
      return {OptionFault::Kind::Meaningless, option.word, modeName};
    if (option.needs != 0 && (option.needs & givenGroups) == 0)
      return {OptionFault::Kind::Needs, option.word, {}};
  }
  return {};
}

}  // namespace intcheck
