// SPDX-License-Identifier: MIT
// The two languages' texts and the filling of their placeholders.

#include "framework/texts/language.h"

namespace intcheck {

// Holds the run's language and fills a phrase's placeholders in one pass, copying the plain
// stretches between them.
Language reportLanguage = Language::Russian;

Text sayWith(const Phrase& phrase, std::string_view first, std::string_view second,
             std::string_view third, std::string_view fourth, std::string_view fifth) {
  const std::string_view values[] = {first, second, third, fourth, fifth};
  const std::string_view sentence = say(phrase);
  Text text;
  std::size_t from = 0;
  for (std::size_t at = 0; at + 2 < sentence.size(); ++at) {
    if (sentence[at] != '{' || sentence[at + 2] != '}') continue;
    const char which = sentence[at + 1];
    // Anything else in braces, such as {9}, stays in the text as written, since `from` does not
    // move.
    if (which < '1' || which > '5') continue;
    text += std::string_view(sentence.data() + from, at - from);
    text += values[which - '1'];
    from = at + 3;
    // With the loop's own step this passes all three characters: a placeholder at 4 resumes the
    // scan at 7.
    at += 2;
  }
  text += std::string_view(sentence.data() + from, sentence.size() - from);
  return text;
}

}  // namespace intcheck
