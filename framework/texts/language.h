// SPDX-License-Identifier: MIT
// The language of a run's reports, and the texts written in both: every text
// a program writes exists in Russian (the default) and in English, side by
// side where it is used.
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/texts/text.h"

namespace intcheck {

enum class Language : std::uint8_t { Russian, English };

// The language every report of this run is written in: Russian until the
// options (the word `language`) say otherwise at start-up.
extern Language reportLanguage;

// One text in both languages, each a whole sentence. A sentence may hold the
// placeholders {1} to {5}, which sayWith fills, in whatever order each
// language puts them. English texts are plain ASCII.
struct Phrase {
  TextLiteral russian;
  TextLiteral english;
};

// The phrase in reportLanguage.
inline TextLiteral say(const Phrase& phrase) {
  return reportLanguage == Language::English ? phrase.english : phrase.russian;
}

// The phrase in reportLanguage with {1} replaced by `first`, {2} by `second`
// and so on, each once and never again inside what was put in; the result is
// cut to textLimit characters, as every text is.
Text sayWith(const Phrase& phrase, std::string_view first, std::string_view second = {},
             std::string_view third = {}, std::string_view fourth = {},
             std::string_view fifth = {});

}  // namespace intcheck
