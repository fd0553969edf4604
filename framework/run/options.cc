// SPDX-License-Identifier: MIT
// Taking the options: the built-in words, the run-time words that replace
// them, the framework's `language`, and the checker failure of a fault.

#include "framework/run/options.h"


#include "framework/run/rule_declaration.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"
#include "platform/environment.h"

namespace intcheck {
namespace {

constexpr Phrase missingValue = {"Не задано значение параметра \"{1}\""_cp866,
                                 "No value given for the option \"{1}\""_cp866};
constexpr Phrase givenTwice = {"Параметр \"{1}\" задан дважды"_cp866,
                               "The option \"{1}\" is given twice"_cp866};

// The state of one run, set by takeOptions and read through the accessors below. Entries of
// ruleValues follow the order of ruleDeclaration.options, and those of frameworkValues the order
// of programOptions, so an index means the same place in both.
constinit OptionWords wordsInForce;
constinit OptionValue ruleValues[maxRuleOptions];
constinit std::uint8_t chosenMode = 0;
// What the accessors return for an index out of range. They return references, so it has to
// outlive the call.
constinit OptionValue notGiven;
constinit OptionValue frameworkValues[maxFrameworkOptions];

// Reads the rule's declared options from the words in force; the first
// fault ends the run, in the report language.
void readRuleWords() {
  const RuleDeclaration& rule = ruleDeclaration;
  // Set before the early return below, so that a rule with modes but no options, or none of
  // either, still gets its default from ruleMode.
  chosenMode = rule.defaultMode;
  // Empty before every reading, so that a process that runs the checker
  // more than once (the fuzz targets) starts each run afresh.
  for (OptionValue& value : ruleValues) value = {};
  if (rule.options.empty()) return;
  // Checked before the span over ruleValues is made, which would otherwise reach past the end of
  // the array.
  if (rule.options.size() > maxRuleOptions)
    finish(Fail, say({"Правило объявило слишком много параметров"_cp866,
                      "The rule declares too many options"_cp866}));
  const OptionFault fault =
      readRuleOptions(wordsInForce, rule.options, programOptions, rule.defaultMode,
                      std::span<OptionValue>(ruleValues, rule.options.size()), chosenMode);
  // What `other` holds depends on the fault: the value for NotANumber, the second option for
  // Together, the mode for Meaningless. The phrases number their places, so a translation may name
  // {2} before {1}.
  const Text word = spelledName(fault.word);
  const Text other = spelledName(fault.other);
  switch (fault.kind) {
    case OptionFault::Kind::None:
      return;
    case OptionFault::Kind::MissingValue:
      finish(Fail, sayWith(missingValue, word));
    case OptionFault::Kind::GivenTwice:
      finish(Fail, sayWith(givenTwice, word));
    case OptionFault::Kind::Unknown:
      finish(Fail, sayWith({"Неизвестный параметр \"{1}\""_cp866, "Unknown option \"{1}\""_cp866},
                           word));
    case OptionFault::Kind::NotANumber:
      finish(Fail, sayWith({"Значение \"{2}\" параметра \"{1}\" должно быть "
                            "неотрицательным числом"_cp866,
                            "The value \"{2}\" of the option \"{1}\" must be a number "
                            "that is not negative"_cp866},
                           word, other));
    case OptionFault::Kind::Together:
      finish(Fail, sayWith({"Параметры \"{1}\" и \"{2}\" несовместимы"_cp866,
                            "The options \"{1}\" and \"{2}\" cannot be given together"_cp866},
                           word, other));
    case OptionFault::Kind::Meaningless:
      finish(Fail, sayWith({"Параметр \"{1}\" не имеет смысла в режиме \"{2}\""_cp866,
                            "The option \"{1}\" means nothing in the mode \"{2}\""_cp866},
                           word, other));
    case OptionFault::Kind::Needs:
      finish(Fail, sayWith({"Параметр \"{1}\" задан без параметра, которого он требует"_cp866,
                            "The option \"{1}\" is given without an option it needs"_cp866},
                           word));
  }
}

// The language the framework's words of `words` choose, Russian when they
// name none; the first fault ends the run, in the language set so far.
Language languageOf(const OptionWords& words) {
  // Cleared because takeOptions may come here twice. With "language en" built in and only
  // "time_limit 5" at run time, a value left from the first reading would keep English where
  // Russian is due.
  for (OptionValue& value : frameworkValues) value = {};
  if (programOptions.size() > maxFrameworkOptions)
    finish(Fail, say({"Слишком много параметров программы"_cp866,
                      "The program declares too many framework options"_cp866}));
  const std::span<OptionValue> values(frameworkValues, programOptions.size());
  const OptionFault fault =
      readDeclaredOptions(words, programOptions, values, ruleDeclaration.options);
  // Only these two faults end the run here. The rule's own words are judged later, by
  // readRuleWords, once the report language is settled.
  switch (fault.kind) {
    case OptionFault::Kind::MissingValue:
      finish(Fail, sayWith(missingValue, fault.word));
    case OptionFault::Kind::GivenTwice:
      finish(Fail, sayWith(givenTwice, fault.word));
    default:
      break;
  }
  // Relies on `language` being the first entry of programOptions, whatever kind of program it is.
  const OptionValue& language = values[0];
  // The comparison is exact, so "RU" is refused below like any other unknown value.
  if (!language.given || language.value == "ru") return Language::Russian;
  if (language.value != "en") {
    finish(Fail, sayWith({"Неверное значение \"{2}\" параметра \"{1}\": ожидалось ru или en"_cp866,
                          "Invalid value \"{2}\" of the option \"{1}\": expected ru or en"_cp866},
                         programOptions[0].word, spelledName(language.value)));
  }
  return Language::English;
}

}  // namespace

// Must not change after takeOptions: frameworkValues is filled by position in this list, and
// another list would pair the values with the wrong words.
constinit std::span<const OptionDeclaration> programOptions = frameworkOptions;

const OptionValue& frameworkOption(std::size_t index) {
  // The second bound keeps the read inside frameworkValues even when programOptions is longer than
  // the array.
  if (index >= programOptions.size() || index >= maxFrameworkOptions) return notGiven;
  return frameworkValues[index];
}

// The built-in words are read even when run-time words will replace them, so a fault in their
// `language` ends the run either way. The rule's options are read once, at the end, from whichever
// words won.
void takeOptions(const OptionWords& runTime) {
  wordsInForce = OptionWords::splitText(builtInOptionWords);
  reportLanguage = languageOf(wordsInForce);
  if (!runTime.empty()) {
    // Replaced entirely: run-time words that name no language leave Russian.
    wordsInForce = runTime;
    // The language changes only after languageOf returns, so a fault it finds in the run-time
    // words is still reported in the built-in language.
    reportLanguage = languageOf(wordsInForce);
  }
  readRuleWords();
}

const OptionValue& ruleOption(std::size_t index) {
  if (index >= ruleDeclaration.options.size() || index >= maxRuleOptions) return notGiven;
  return ruleValues[index];
}

std::uint8_t ruleMode() { return chosenMode; }

OptionWords environmentOptions() {
  const char* text = platform::environmentVariable(optionsVariable);
  // An unset variable gives an empty list, which takeOptions takes as no replacement, leaving the
  // built-in words in force.
  return text == nullptr ? OptionWords() : OptionWords::splitText(text);
}

// The reference is to the stored words themselves, so another takeOptions changes what it shows.
const OptionWords& optionWords() { return wordsInForce; }

}  // namespace intcheck
