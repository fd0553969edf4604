// SPDX-License-Identifier: MIT
// The comparator's readers: a stream read with its place (the line of its
// next byte, the bytes taken), and the places of both files in the modes
// that go token by token. Every call here runs per byte or per token in a
// mode's loop, so all of it is inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/compare/quote.h"
#include "framework/framework.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {

// True for the six whitespace bytes; false for every other, NUL included.
inline bool isWhitespace(unsigned char c) { return WhitespaceChars.contains(c); }

// A stream read with its place: the line of its next byte, the tokens read.
class Reader {
 public:
  explicit Reader(TokenStream& stream) : stream_(stream) {}

  // True when the stream has no byte left.
  bool atEnd() const { return stream_.atEnd(); }
  // The next byte, not taken; the stream's end marker at the end.
  unsigned char peek() const { return stream_.lookahead; }
  // Takes the next byte, counting a line feed; at the end, the stream's
  // failure for a read past it.
  unsigned char take() {
    const unsigned char c = stream_.next();
    if (c == '\n') ++line_;
    ++offset_;
    return c;
  }
  // Takes the lookahead and the first `count` bytes of the stream's
  // buffered(), of which `lineFeeds` (the lookahead's included) are line
  // feeds.
  void takeRun(std::size_t count, std::uint64_t lineFeeds) {
    stream_.takeBuffered(count);
    line_ += lineFeeds;
    offset_ += count + 1;
  }
  // Takes the rest of a token (nothing when the next byte is whitespace or
  // the end) in wide steps, adding it to `quote`. Always inlined: it is the
  // loop of every token compared as a string.
  [[gnu::always_inline]] void takeTokenInto(Quote& quote) {
    while (!atEnd() && !isWhitespace(peek())) {
      const char first = static_cast<char>(peek());
      const std::string_view rest = stream_.buffered();
      const std::size_t run = firstWhitespace(rest.data(), rest.size());
      quote.add(static_cast<unsigned char>(first));
      quote.addRun(rest.data(), run);
      takeRun(run, 0);
    }
  }
  // Takes whitespace; true when any was taken.
  bool skipWhitespace() {
    bool any = false;
    while (!atEnd() && isWhitespace(peek())) {
      take();
      any = true;
    }
    return any;
  }
  // Takes whitespace but line feeds; true when a token follows on the line.
  bool skipToTokenInLine() {
    while (!atEnd() && peek() != '\n' && isWhitespace(peek())) take();
    return !atEnd() && peek() != '\n';
  }
  // The line of the next byte, from 1.
  std::uint64_t line() const { return line_; }
  // The bytes taken so far; 0 before the first.
  std::uint64_t offset() const { return offset_; }
  // The stream read, for its buffer's wide steps.
  TokenStream& stream() { return stream_; }

 private:
  TokenStream& stream_;
  std::uint64_t line_ = 1;
  std::uint64_t offset_ = 0;
};

// Both files' places in the modes that go token by token, at their starts.
struct Places {
  Reader answer{answerStream};
  Reader output{outputStream};
  std::uint64_t token = 0;  // the number of the token being compared, from 1
};

// A UTF-8 byte order mark at the answer's start is the jury's editor's; a
// UTF-16 one is a file the comparator cannot read as the jury meant.
void passAnswerByteOrderMark();

}  // namespace intcheck::comparator
