// SPDX-License-Identifier: MIT
// Taking the options: the built-in words, the run-time words that replace
// them, the framework's `language`, and the checker failure of a fault.

#include "framework/options.h"


#include "framework/file_name.h"
#include "framework/language.h"
#include "framework/verdict.h"
#include "platform/environment.h"

namespace intcheck {
namespace {

constinit OptionWords wordsInForce;

// The language the framework's words of `words` choose, Russian when they
// name none; the first fault ends the run, in the language set so far.
Language languageOf(const OptionWords& words) {
  OptionValue values[std::size(frameworkOptions)];
  const OptionFault fault = readDeclaredOptions(words, frameworkOptions, values);
  switch (fault.kind) {
    case OptionFault::Kind::MissingValue:
      finish(Fail, sayWith({"Не задано значение параметра \"{1}\""_cp866,
                            "No value given for the option \"{1}\""_cp866},
                           fault.word));
    case OptionFault::Kind::GivenTwice:
      finish(Fail, sayWith({"Параметр \"{1}\" задан дважды"_cp866,
                            "The option \"{1}\" is given twice"_cp866},
                           fault.word));
    case OptionFault::Kind::None:
      break;
  }
  const OptionValue& language = values[0];
  if (!language.given || language.value == "ru") return Language::Russian;
  if (language.value != "en") {
    finish(Fail, sayWith({"Неверное значение \"{2}\" параметра \"{1}\": ожидалось ru или en"_cp866,
                          "Invalid value \"{2}\" of the option \"{1}\": expected ru or en"_cp866},
                         frameworkOptions[0].word, spelledName(language.value)));
  }
  return Language::English;
}

}  // namespace

void takeOptions(const OptionWords& runTime) {
  wordsInForce = OptionWords::splitText(builtInOptionWords);
  reportLanguage = languageOf(wordsInForce);
  if (runTime.empty()) return;
  // Replaced entirely: run-time words that name no language leave Russian.
  wordsInForce = runTime;
  reportLanguage = languageOf(wordsInForce);
}

OptionWords environmentOptions() {
  const char* text = platform::environmentVariable(optionsVariable);
  return text == nullptr ? OptionWords() : OptionWords::splitText(text);
}

const OptionWords& optionWords() { return wordsInForce; }

}  // namespace intcheck
