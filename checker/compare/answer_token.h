// SPDX-License-Identifier: MIT
// The answer's token held for the modes that must know what it is (a number,
// an integer, yes or no) before the output's is read: held up to
// heldTokenCapacity bytes, scanned and quoted as it is read. Read once per
// token in a mode's loop, so the reading is inline.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "framework/numbers/decimal.h"
#include "framework/numbers/number_syntax.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {

// The answer's token, held as far as heldTokenCapacity.
extern char held[heldTokenCapacity];

// The answer's next token: held up to heldTokenCapacity bytes and quoted;
// `complete` tells whether it was held whole, `scanner` what it is.
struct AnswerToken {
  std::size_t length = 0;
  bool complete = true;
  NumberScanner scanner;
  Quote quote;
  std::uint64_t line = 0;
};

// The token holdAnswerToken read last; empty and complete before the first.
extern AnswerToken answerToken;

// Reads the answer's token up to the capacity; the rest stays in the stream.
inline void holdAnswerToken(Reader& answer) {
  AnswerToken& a = answerToken;
  a.length = 0;
  a.complete = true;
  a.scanner.reset();
  a.quote.clear();
  a.line = answer.line();
  // In the buffer's wide steps: the lookahead, then the token's bytes that
  // follow it in the buffer, as far as the capacity.
  while (!answer.atEnd() && !isWhitespace(answer.peek())) {
    if (a.length == heldTokenCapacity) {
      a.complete = false;
      return;
    }
    const unsigned char first = answer.peek();
    const std::string_view rest = answer.stream().buffered();
    const std::size_t room = heldTokenCapacity - a.length - 1;
    std::size_t run = firstWhitespace(rest.data(), rest.size());
    if (run > room) run = room;
    char* const start = held + a.length;
    start[0] = static_cast<char>(first);
    std::memcpy(start + 1, rest.data(), run);
    a.length += run + 1;
    for (std::size_t i = 0; i <= run; ++i) a.scanner.take(start[i]);
    a.quote.add(first);
    a.quote.addRun(rest.data(), run);
    answer.takeRun(run, 0);
  }
}

}  // namespace intcheck::comparator
