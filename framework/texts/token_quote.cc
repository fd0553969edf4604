// SPDX-License-Identifier: MIT
#include "framework/texts/token_quote.h"

#include "framework/texts/file_name.h"

namespace intcheck {

Text TokenQuote::shown() const {
  if (total_ <= part) return spelledName({head_, headLength_});
  // The head stops before a UTF-8 character cut short; the tail starts
  // after the continuation bytes of one.
  std::size_t headEnd = headLength_;
  std::size_t lead = headEnd;
  while (lead > 0 && headEnd - lead < 3 &&
         (static_cast<unsigned char>(head_[lead - 1]) & 0xC0) == 0x80)
    --lead;
  if (lead > 0) {
    const auto c = static_cast<unsigned char>(head_[lead - 1]);
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (c >= 0xC0 && lead - 1 + length > headLength_) headEnd = lead - 1;
  }
  // The tail: what follows the head's shown bytes, as far as the last
  // `part` bytes reach.
  char tail[part];
  const std::size_t tailLength =
      total_ - headEnd < part ? static_cast<std::size_t>(total_ - headEnd) : part;
  for (std::size_t i = 0; i < tailLength; ++i)
    tail[i] = tail_[(total_ - tailLength + i) % part];
  std::size_t tailStart = 0;
  while (tailStart < tailLength && tailStart < 3 &&
         (static_cast<unsigned char>(tail[tailStart]) & 0xC0) == 0x80)
    ++tailStart;
  Text text = spelledName({head_, headEnd});
  // The middle left out, or the bytes of a character cut at either end.
  text += total_ > headEnd + (tailLength - tailStart) ? "..." : "";
  text += spelledName({tail + tailStart, tailLength - tailStart});
  return text;
}

}  // namespace intcheck
