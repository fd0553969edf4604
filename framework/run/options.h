// SPDX-License-Identifier: MIT
// The options of a run: the words a program was built with, replaced by the
// words its protocol's channel gives at run time, read once at start-up. The
// framework's own word, `language`, is understood by every program; the
// other words are the rule's arguments (see rule_arguments.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string_view>

#include "framework/judges/judge_interface.h"
#include "framework/options/option_syntax.h"
#include "framework/options/option_words.h"

namespace intcheck {

// The words the program was built with, blank-separated: what
// intcheck_add_checker's OPTIONS gave. Each checker program defines it; a
// program built otherwise gets the framework's default, "".
extern const char builtInOptionWords[];

// The environment variable the native and ejudge protocols read their
// options from.
using judge::optionsVariable;

// The framework's own options: `language ru` or `language en`.
inline constexpr OptionDeclaration frameworkOptions[] = {{judge::languageWord, true}};

// The framework's words of an interactor: `language` first, then the words of
// the interactive protocols, each with a value: the native runner's time
// limit and transcript, and which arguments ejudge passes after the two
// files. Each is read by the protocol it means something to; the others
// take them and their values as they take `language`.
inline constexpr OptionDeclaration interactorOptions[] = {
    {judge::languageWord, true}, {"time_limit", true}, {"transcript", true},
    {"ejudge_arguments", true}};
inline constexpr std::size_t interactorTimeLimitWord = 1;
inline constexpr std::size_t interactorTranscriptWord = 2;
inline constexpr std::size_t interactorEjudgeArgumentsWord = 3;

// The most framework words any kind of program has.
inline constexpr std::size_t maxFrameworkOptions = 8;
static_assert(std::size(interactorOptions) <= maxFrameworkOptions);

// The framework's words of this program: frameworkOptions, unless its kind
// chose others (`language` always first) before takeOptions. A rule's
// argument is any word outside these and their values.
extern std::span<const OptionDeclaration> programOptions;

// What the words in force said of programOptions' word `index`; an index out
// of range gives an option not given.
const OptionValue& frameworkOption(std::size_t index);

// Reads the options as a protocol's start-up does, before anything can be
// reported: the built-in words first, which set the language of every
// report; then, when `runTime` gives any word (an empty argument is none),
// those words instead of the built-in ones. A fault (a value missing or other than `ru`
// and `en`, `language` twice) ends the run as a checker failure that names
// the word, in the language the built-in words chose. Then, for a rule that
// declares options of its own (see rule_declaration.h), the words in force
// are read as those, each fault of readRuleOptions a checker failure in the
// language chosen.
void takeOptions(const OptionWords& runTime);

// The words of the environment variable INTCHECK_OPTIONS; none when it is
// not set.
OptionWords environmentOptions();

// The words in force since takeOptions: the run-time ones, or the built-in.
const OptionWords& optionWords();

// What the words in force said of the rule's declared option `index` (its
// place in ruleDeclaration.options); an index out of range gives an option
// not given.
const OptionValue& ruleOption(std::size_t index);

// The mode the words in force chose among the rule's declared modes, or its
// default mode.
std::uint8_t ruleMode();

// Calls visit(word) for every word in force that is not the framework's own
// nor its value, in order, as long as visit returns true.
template <class Visit>
void forEachRuleWord(Visit visit) {
  forEachUndeclaredWord(optionWords(), programOptions, visit);
}

}  // namespace intcheck
