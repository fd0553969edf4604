// SPDX-License-Identifier: MIT
#include "framework/texts/value_name.h"

#include "framework/texts/file_name.h"

namespace intcheck {

void appendInteger(Text& text, std::int64_t value) {
  // Twenty places are enough: the largest magnitude, 2^63, has 19 digits, and the sign goes
  // straight to the text.
  char digits[20];
  std::size_t count = 0;
  // Negating in unsigned arithmetic also gives the right magnitude for the lowest value, whose
  // positive counterpart does not fit in int64_t.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  // Digits come lowest first, so 120 is stored as 0, 2, 1 and read backwards below. Testing at the
  // end lets 0 yield one digit.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) text.append(static_cast<unsigned char>('-'));
  while (count > 0) text.append(static_cast<unsigned char>(digits[--count]));
}

namespace {

// The name with its indices put in (`withIndices`) or left out.
Text built(std::string_view written, const std::int64_t* indices, int count, bool withIndices) {
  Text text;
  int used = 0;
  for (std::size_t at = 0; at < written.size(); ++at) {
    if (written[at] == '{' && at + 1 < written.size() && written[at + 1] == '}') {
      ++at;
      if (withIndices && used < count) appendInteger(text, indices[used]);
      // Counted even when the index is dropped, so that the loop after this one brackets only the
      // indices that no "{}" took.
      ++used;
      if (!withIndices) {
        // A space left before punctuation or the end goes with the index.
        const char after = at + 1 < written.size() ? written[at + 1] : '\0';
        const bool closes = after == '\0' || after == ',' || after == ':' || after == ')' ||
                            after == ']';
        // For "edge {}, u" the text so far is "edge " and "," follows, so the space goes and the
        // result is "edge, u".
        if (closes && !text.empty() && text[text.size() - 1] == ' ') {
          const Text kept = Text(std::string_view(text.data(), text.size() - 1));
          text = kept;
        }
      }
      continue;
    }
    text.append(static_cast<unsigned char>(written[at]));
  }
  for (; used < count; ++used) {
    text.append(static_cast<unsigned char>('['));
    if (withIndices) appendInteger(text, indices[used]);
    text.append(static_cast<unsigned char>(']'));
  }
  return spelledName(text);
}

}  // namespace

Text ValueName::shown() const { return built(written_, indices_, count_, true); }

Text ValueName::counted() const { return built(written_, indices_, count_, false); }

}  // namespace intcheck
