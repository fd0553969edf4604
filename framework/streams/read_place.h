// SPDX-License-Identifier: MIT
// Where the strict readers (strict_reading.h) stand in a stream, kept at
// almost no cost per byte: the line feeds they take are counted as they take
// them, and a column (in characters of UTF-8, where each byte that is no
// UTF-8 counts one) is worked out only for a report, from the bytes the
// stream's buffer still holds. What a refill would take away first adds its
// characters to the count of the line it ends in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace intcheck {

// The characters of UTF-8 in `bytes` after the `carryLength` bytes of
// `carry`, which come first (a character that the end of an earlier block
// cut): a valid sequence in its shortest form (no surrogate, at most
// U+10FFFF) is one, and every other byte is one. When `final` is false, a
// valid sequence that the block's end cuts is not counted; its bytes are
// left in `carry` (and `carryLength`), to be counted with the next block.
// When true, they count one each and the carry is emptied.
std::int64_t utf8Characters(unsigned char* carry, std::size_t& carryLength,
                            std::string_view bytes, bool final);

// One line's characters counted so far: those of the bytes from its start up
// to `countedTo`, less the cut character in `carry`, which begins there.
struct LineCount {
  std::int64_t start = 0;      // the byte offset of the line's first byte
  std::int64_t countedTo = 0;  // counted up to this offset (at least start)
  std::int64_t characters = 0; // in [start, countedTo)
  unsigned char carry[3] = {};
  std::uint8_t carryLength = 0;
};

// What a stream's strict readers know of where they are. A stream that was
// never opened, or was just opened, is at line 1, column 1, byte 0. All zero
// at the start, so that a stream stays zero-filled data.
struct ReadPlace {
  std::int64_t lineFeeds = 0;  // taken by the strict readers
  LineCount line;              // of the line the stream is on
  // The value being read or read last (none while `marked` is false): its
  // byte offset, its line (markLineFeeds, as lineFeeds was, set when that
  // line ends: while the mark lies on the present line, that is lineFeeds),
  // and, once `markCounted`, its characters from its line's start, worked
  // out by a refill or a report.
  bool marked = false;
  bool markCounted = false;
  std::int64_t mark = 0;
  std::int64_t markLineFeeds = 0;
  std::int64_t markCharacters = 0;
  // The count of the mark's line as it was when that line ended, for a mark
  // on an earlier line whose characters are still to be worked out.
  LineCount markLine;

  // A value starts at `offset`, on the present line: two stores, as each
  // value read costs them.
  void setMark(std::int64_t offset) {
    marked = true;
    markCounted = false;
    mark = offset;
  }
  // True when the mark lies on the present line (its offset is not before
  // the line's start); also true with no mark.
  bool markOnPresentLine() const { return mark >= line.start; }
  // The line feeds before the mark's line.
  std::int64_t markLines() const { return markOnPresentLine() ? lineFeeds : markLineFeeds; }
  // A line feed at `offset` was taken: the mark's line, when it is this one,
  // keeps the count it ends with.
  void takeLineFeed(std::int64_t offset) {
    if (markOnPresentLine()) {
      markLineFeeds = lineFeeds;
      if (!markCounted) markLine = line;
    }
    ++lineFeeds;
    // Field by field: only carryLength of the carry's bytes are read.
    line.start = line.countedTo = offset + 1;
    line.characters = 0;
    line.carryLength = 0;
  }
  // A value from `start` on the present line up to a line feed at `feed`
  // was read, and the line feed taken: as setMark(start), then, when start
  // is the line's first byte, the mark counted at column 1, then
  // takeLineFeed(feed).
  void takeLine(std::int64_t start, std::int64_t feed) {
    if (start == line.start) {
      marked = true;
      markCounted = true;
      mark = start;
      markCharacters = 0;
      markLineFeeds = lineFeeds;
      ++lineFeeds;
      line.start = line.countedTo = feed + 1;
      line.characters = 0;
      line.carryLength = 0;
    } else {
      setMark(start);
      takeLineFeed(feed);
    }
  }
  // The `count` bytes at `bytes`, from byte offset `start` on, are all taken
  // and about to leave the buffer: the present line's characters among them
  // are counted, and the mark's worked out when it is among them.
  void leaveBuffer(const unsigned char* bytes, std::size_t count, std::int64_t start);
  // Back to the start of a file.
  void reset() { *this = ReadPlace{}; }
};

// The line's characters up to an offset: those `count` holds, then its carry
// and `bytes`, which run from countedTo + carryLength to that offset. This is
// the column there less 1. A character the offset cuts counts a byte each.
std::int64_t charactersUpTo(const LineCount& count, std::string_view bytes);

}  // namespace intcheck
