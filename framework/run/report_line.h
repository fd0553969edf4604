// SPDX-License-Identifier: MIT
// The report line a judge reads: one line of UTF-8 text, "<verdict text>"
// and, when there is a comment, a space and the comment, ended by a line feed.
#pragma once

#include <cstddef>

#include "framework/verdict/verdict.h"
#include "platform/standard_streams.h"

namespace intcheck {

// Which characters the line may show.
enum class LineGlyphs : unsigned char {
  All,      // every byte as its glyph
  ForCms,   // the glyphs CMS refuses in a message (U+0000 to U+0008, U+000A
            // to U+001F, U+007F to U+00BF) shown as "?"
};

// True for the glyphs CMS refuses in a message, which LineGlyphs::ForCms
// shows as "?".
bool refusedByCms(char32_t glyph);

// A report line, built in place. Every byte of the texts is shown as its
// code page 866 glyph, control codes included (bell •, backspace ◘, line
// feed ◙, carriage return ♪), so that the line acts on nothing and stays one
// line; only its last byte is a line feed.
class ReportLine {
 public:
  explicit ReportLine(const Decision& decision, LineGlyphs glyphs = LineGlyphs::All);

  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }

  // Writes the whole line to the standard stream; false when it cannot be
  // written.
  bool writeTo(platform::StandardStream stream) const {
    return platform::writeStandard(stream, bytes_, size_);
  }

 private:
  void put(const Text& text, LineGlyphs glyphs);

  // Two texts of textLimit characters of at most 3 bytes each, a space, a
  // line feed.
  char bytes_[2 * textLimit * 3 + 2] = {};
  std::size_t size_ = 0;
};

}  // namespace intcheck
