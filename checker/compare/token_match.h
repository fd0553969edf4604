// SPDX-License-Identifier: MIT
// Tokens compared as strings, case as chosen, and the bytes both files have
// alike ahead: the tokens and lines modes' comparisons. Each runs per token
// or per byte in a mode's loop, so all of it is inline.
#pragma once

#include <cstddef>
#include <string_view>

#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {

// True when letters must match in case; set by checkerRule (compare_rule.cc)
// from the mode and the case_ words before a mode runs, false until then.
extern bool caseMatters;

// The ASCII letter A-Z as its small letter; every other byte as it is.
inline unsigned char folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The bytes both streams have alike from here on, as far as their buffers
// show them: `equal` when their next bytes are equal (neither at its end),
// and then `same`, the equal bytes after those in the answer's buffer.
struct Alike {
  bool equal = false;
  std::string_view same;
};

// What both readers have alike ahead; not `equal` when either is at its end.
inline Alike alikeAhead(Reader& answer, Reader& output) {
  if (answer.atEnd() || output.atEnd() || answer.peek() != output.peek()) return {};
  const std::string_view a = answer.stream().buffered();
  const std::string_view o = output.stream().buffered();
  const std::size_t most = a.size() < o.size() ? a.size() : o.size();
  return {true, a.substr(0, equalLength(a.data(), o.data(), most))};
}

// Compares the readers' next tokens (each begins with a byte that is not
// whitespace) as strings, case as chosen, in the buffers' wide steps, adding
// each to its quote; true when they are equal. Both tokens are taken whole.
// Always inlined, into the tokens mode's loop as into the lines mode's,
// however large those grow.
[[gnu::always_inline]] inline bool tokensEqual(Reader& answer, Reader& output,
                                               Quote& answerQuote, Quote& outputQuote) {
  bool equal = true;
  for (;;) {
    const bool answerEnds = answer.atEnd() || isWhitespace(answer.peek());
    const bool outputEnds = output.atEnd() || isWhitespace(output.peek());
    if (answerEnds || outputEnds) {
      equal = answerEnds == outputEnds;
      break;
    }
    const unsigned char expected = answer.peek();
    const unsigned char got = output.peek();
    if (got != expected && (caseMatters || folded(got) != folded(expected))) {
      equal = false;
      break;
    }
    // Equal bytes: with them, the bytes of the answer's token that the
    // buffers show, as far as the output has them alike (looked for in the
    // token alone: the files may be alike far past it).
    const std::string_view a = answer.stream().buffered();
    const std::string_view o = output.stream().buffered();
    const std::size_t run =
        got == expected
            ? equalTokenLength(a.data(), o.data(), a.size() < o.size() ? a.size() : o.size())
            : 0;
    answerQuote.add(expected);
    outputQuote.add(got);
    answerQuote.addRun(a.data(), run);
    outputQuote.addRun(o.data(), run);
    answer.takeRun(run, 0);
    output.takeRun(run, 0);
  }
  answer.takeTokenInto(answerQuote);
  output.takeTokenInto(outputQuote);
  return equal;
}

}  // namespace intcheck::comparator
