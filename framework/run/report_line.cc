// SPDX-License-Identifier: MIT
#include "framework/run/report_line.h"

#include "platform/code_page.h"

namespace intcheck {
// Builds the report line in the object's own buffer: the constructor passes each text to put,
// which appends every glyph's UTF-8 at size_.
bool refusedByCms(char32_t glyph) {
  return glyph <= 0x08 || (glyph >= 0x0A && glyph <= 0x1F) ||
         (glyph >= 0x7F && glyph <= 0xBF);
}

ReportLine::ReportLine(const Decision& decision, LineGlyphs glyphs) {
  put(decision.description, glyphs);
  if (!decision.comment.empty()) {
    bytes_[size_++] = ' ';
    put(decision.comment, glyphs);
  }
  bytes_[size_++] = '\n';
}

void ReportLine::put(const Text& text, LineGlyphs glyphs) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t glyph = platform::inertGlyph(text[i]);
    // The test sees the glyph, not the byte: a byte 10 is already ◙ here and stays.
    if (glyphs == LineGlyphs::ForCms && refusedByCms(glyph)) glyph = '?';
    size_ += platform::encodeUtf8(glyph, bytes_ + size_);
  }
}

}  // namespace intcheck
