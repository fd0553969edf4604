// SPDX-License-Identifier: MIT
// The words of a program's options as one channel gives them: arguments of
// the command line, each whole, or a text split on blanks (the environment
// variable INTCHECK_OPTIONS, the words a program was built with). No channel
// gives an empty word: an empty argument (DOMjudge passes one for two spaces
// in a row in a problem's flags) is passed over as a run of blanks is.
#pragma once

#include <string_view>

#include "framework/texts/char_set.h"
#include "platform/process.h"

namespace intcheck {

class OptionWords {
 public:
  // No words.
  constexpr OptionWords() = default;

  // The command line's arguments `first` to `first + count - 1`, each one
  // word however it is spelled; an empty argument is no word.
  static constexpr OptionWords arguments(int first, int count) {
    OptionWords words;
    words.first_ = first;
    words.count_ = count > 0 ? count : 0;
    return words;
  }

  // The words of `text` between runs of blanks (BlankChars); never empty.
  static constexpr OptionWords splitText(std::string_view text) {
    OptionWords words;
    words.text_ = text;
    return words;
  }

  // Calls visit(word) for each word in order, as long as visit returns true;
  // a word is never empty.
  template <class Visit>
  constexpr void forEach(Visit visit) const {
    for (int index = 0; index < count_; ++index) {
      const std::string_view word(platform::argument(first_ + index));
      if (!word.empty() && !visit(word)) return;
    }
    std::size_t at = 0;
    while (at < text_.size()) {
      while (at < text_.size() && BlankChars.contains(static_cast<unsigned char>(text_[at])))
        ++at;
      const std::size_t start = at;
      while (at < text_.size() && !BlankChars.contains(static_cast<unsigned char>(text_[at])))
        ++at;
      if (at > start && !visit(std::string_view(text_.data() + start, at - start))) return;
    }
  }

  // True when the channel gives no word at all: no argument, empty ones
  // only, or a text of blanks only.
  constexpr bool empty() const {
    bool found = false;
    forEach([&found](std::string_view) {
      found = true;
      return false;
    });
    return !found;
  }

 private:
  int first_ = 0;
  int count_ = 0;
  std::string_view text_;
};

}  // namespace intcheck
