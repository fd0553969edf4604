// SPDX-License-Identifier: MIT
// What a report quotes of a token or a line that may be of any length,
// gathered byte by byte as a reader takes it, never holding more than its
// two ends: the comparator's way of quoting, for the framework's readers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/texts/text.h"

namespace intcheck {

// A token's or a line's first and last bytes, the middle left out when it is
// long, each part spelled as names are (valid UTF-8 in its code page 866
// spelling, other bytes as themselves; a report line shows byte 0 and the
// other control codes as glyphs).
class TokenQuote {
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

  // The quote as a report shows it: all of it when it has at most `part`
  // bytes, else the head, "..." for the bytes left out and the tail, neither
  // end cutting a UTF-8 character; empty when nothing was added.
  Text shown() const;

 private:
  char head_[part] = {};
  std::size_t headLength_ = 0;
  char tail_[part] = {};
  std::uint64_t total_ = 0;
};

}  // namespace intcheck
