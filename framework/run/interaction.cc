// SPDX-License-Identifier: MIT
#include "framework/run/interaction.h"

#include "framework/run/options.h"
#include "framework/streams/exchange.h"
#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"
#include "platform/code_page.h"

namespace intcheck {
namespace {

// The tail's lines: each byte of the tail at most three bytes of UTF-8, and
// each line a prefix of its own.
constexpr std::size_t longestPrefix = 32;
// The worst case gives each byte a line of its own: 32 bytes of prefix, the mark, a space, 3 bytes
// of glyph and a line feed, 38 in all.
char tailLines[tailLimit * (3 + longestPrefix + 3)];

}  // namespace

void takeInteractorOptions(const OptionWords& runTime) {
  programOptions = interactorOptions;
  takeOptions(runTime);
}

void refuseNextPass() {
  finish(Fail, say({"Многопроходные задачи не запускаются этой системой"_cp866,
                    "Multi-pass problems are not run by this judge"_cp866}));
}

std::string_view exchangeTailLines(std::string_view prefix, LineGlyphs glyphs) {
  // A longer prefix would break the size bound of tailLines.
  if (prefix.size() > longestPrefix) prefix = prefix.substr(0, longestPrefix);
  std::size_t size = 0;
  const std::size_t count = tailSize();
  bool lineOpen = false;
  Direction direction = Direction::ToProgram;
  for (std::size_t i = 0; i < count; ++i) {
    const TailByte at = tailByte(i);
    // `direction` is compared only while a line is open, so its initial value has no effect.
    if (lineOpen && at.direction != direction) {
      tailLines[size++] = '\n';
      lineOpen = false;
    }
    if (!lineOpen) {
      for (const char c : prefix) tailLines[size++] = c;
      tailLines[size++] = at.direction == Direction::FromProgram ? '<' : '>';
      tailLines[size++] = ' ';
      lineOpen = true;
      direction = at.direction;
    }
    // Comes after the opening of a line, so that an empty line still shows its mark: "a\n\nb" from
    // the program with no prefix gives "< a", "< " and "< b".
    if (at.byte == '\n') {
      tailLines[size++] = '\n';
      lineOpen = false;
      continue;
    }
    char32_t glyph = platform::inertGlyph(at.byte);
    if (glyphs == LineGlyphs::ForCms && refusedByCms(glyph)) glyph = '?';
    size += platform::encodeUtf8(glyph, tailLines + size);
  }
  // Ends a line the tail left open, so a result that is not empty ends in a line feed.
  if (lineOpen) tailLines[size++] = '\n';
  return {tailLines, size};
}

}  // namespace intcheck
