// SPDX-License-Identifier: MIT
// What the comparator's reports quote of a token or a line, gathered byte by
// byte as the modes read it, never holding more than its two ends.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/framework.h"

namespace intcheck::comparator {

// What a report quotes of a token or a line: its first and last bytes, the
// middle left out when it is long, each part spelled as names are (valid
// UTF-8 in its code page 866 spelling, other bytes as themselves).
class Quote {
 public:
  // The most bytes kept of each end.
  static constexpr std::size_t part = 36;

  // Back to nothing quoted.
  void clear() {
    headLength_ = 0;
    total_ = 0;
  }
  // One more byte, of any value; past `part` bytes only the tail keeps it.
  void add(unsigned char c) {
    if (headLength_ < part) head_[headLength_++] = static_cast<char>(c);
    tail_[total_ % part] = static_cast<char>(c);
    ++total_;
  }
  // add() for each of the `count` bytes at `bytes`, in one step.
  void addRun(const char* bytes, std::size_t count) {
    std::size_t at = 0;
    while (headLength_ < part && at < count) head_[headLength_++] = bytes[at++];
    at = count > part ? count - part : 0;
    for (; at < count; ++at) tail_[(total_ + at) % part] = bytes[at];
    total_ += count;
  }
  // The bytes added since the last clear(), all of them counted.
  std::uint64_t size() const { return total_; }

  // The quote as a report shows it; empty when nothing was added.
  Text shown() const;

 private:
  char head_[part] = {};
  std::size_t headLength_ = 0;
  char tail_[part] = {};
  std::uint64_t total_ = 0;
};

// The output's token or line as quoted so far, by whichever mode runs;
// cleared by each before it quotes.
extern Quote outputQuote;

}  // namespace intcheck::comparator
