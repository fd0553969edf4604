// SPDX-License-Identifier: MIT
// The lines mode: line i of the output against line i of the answer, each
// compared as its tokens joined by one space; whole lines both files have
// alike are taken in one step.

#include <cstddef>
#include <cstdint>

#include "checker/compare/modes.h"
#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "checker/compare/reports.h"
#include "checker/compare/token_match.h"
#include "framework/framework.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {
namespace {

constexpr Phrase lineDiffers = {
    "Строка {1} ответа и строка {2} вывода различаются: ожидалось \"{3}\", получено \"{4}\""_cp866,
    "Answer line {1} and output line {2} differ: expected \"{3}\", got \"{4}\""_cp866};
constexpr Phrase outputEndsBeforeLine = {
    "Вывод закончился перед строкой {1} ответа: ожидалось \"{2}\""_cp866,
    "The output ends before answer line {1}: expected \"{2}\""_cp866};
constexpr Phrase extraLine = {"Лишняя строка {1} вывода: \"{2}\""_cp866,
                              "Extra output line {1}: \"{2}\""_cp866};
constexpr Phrase linesMatch = {"Совпадают все строки: {1}"_cp866, "Lines matched: {1}"_cp866};

constinit Quote answerLineQuote;

// Quotes the rest of a line (its tokens joined by one space) and takes its
// line feed.
void quoteRestOfLine(Reader& reader, Quote& quote, bool spaceFirst) {
  bool space = spaceFirst;
  while (reader.skipToTokenInLine()) {
    if (space) quote.add(' ');
    while (!reader.atEnd() && !isWhitespace(reader.peek())) quote.add(reader.take());
    space = true;
  }
  if (!reader.atEnd()) reader.take();
}

// Takes the line feed that ends a line, unless the line ended with the file.
void takeLineEnd(Reader& reader) {
  if (!reader.atEnd()) reader.take();
}

// True when the reader's next line is blank (only whitespace up to its line
// feed or the end); the reader stays at its start.
bool restOfLineBlank(Reader& reader) { return !reader.skipToTokenInLine(); }

}  // namespace

[[noreturn]] void compareLines() {
  Reader answer(answerStream);
  Reader output(outputStream);
  const bool skipBlank = ruleOption(ignoreBlankLines).given;
  std::uint64_t matched = 0;
  bool outputHadToken = false;  // for the report on an output of whitespace
  for (;;) {
    if (skipBlank) {
      while (!answer.atEnd() && restOfLineBlank(answer)) takeLineEnd(answer);
      while (!output.atEnd() && restOfLineBlank(output)) takeLineEnd(output);
    } else {
      // Whole lines that both have alike are lines that match, taken in one
      // step. (Blank lines skipped are not counted, so that option goes
      // line by line.)
      const Alike alike = alikeAhead(answer, output);
      const std::size_t cut =
          alike.equal ? lastLineEnd(alike.same.data(), alike.same.size()) : 0;
      if (cut > 0) {
        const unsigned char first = answer.peek();
        const RunCount run = countRun(alike.same.data(), cut, isWhitespace(first));
        const std::uint64_t lineFeeds = run.lineFeeds + (first == '\n' ? 1 : 0);
        matched += lineFeeds;
        if (run.tokens > 0 || !isWhitespace(first)) outputHadToken = true;
        answer.takeRun(cut, lineFeeds);
        output.takeRun(cut, lineFeeds);
      }
    }
    if (answer.atEnd()) {
      // Every line the output has left must be blank.
      while (!output.atEnd()) {
        const std::uint64_t line = output.line();
        if (!restOfLineBlank(output)) {
          Quote& quote = outputQuote;
          quote.clear();
          quoteRestOfLine(output, quote, false);
          finish(PE, sayWith(extraLine, decimal(line), quote.shown()));
        }
        takeLineEnd(output);
      }
      finish(Ok, sayWith(linesMatch, decimal(matched)));
    }
    const std::uint64_t answerLine = answer.line();
    const std::uint64_t outputLineNumber = output.line();
    if (output.atEnd()) {
      // Every line the answer has left must be blank.
      while (!answer.atEnd()) {
        if (!restOfLineBlank(answer)) {
          answerLineQuote.clear();
          const std::uint64_t line = answer.line();
          quoteRestOfLine(answer, answerLineQuote, false);
          if (output.offset() == 0) finish(WA, sayWith(outputEmpty, answerLineQuote.shown()));
          if (!outputHadToken) finish(WA, sayWith(outputBlank, answerLineQuote.shown()));
          finish(WA, sayWith(outputEndsBeforeLine, decimal(line), answerLineQuote.shown()));
        }
        takeLineEnd(answer);
      }
      finish(Ok, sayWith(linesMatch, decimal(matched)));
    }
    // One line of each, token by token.
    answerLineQuote.clear();
    outputQuote.clear();
    bool first = true;
    for (;;) {
      const bool answerHas = answer.skipToTokenInLine();
      const bool outputHas = output.skipToTokenInLine();
      if (!answerHas || !outputHas) {
        if (answerHas != outputHas) {
          // An output of whitespace alone is said to be one.
          if (!outputHadToken && answerHas) {
            output.skipWhitespace();
            if (output.atEnd()) {
              quoteRestOfLine(answer, answerLineQuote, !first);
              finish(WA, sayWith(output.offset() == 0 ? outputEmpty : outputBlank,
                                 answerLineQuote.shown()));
            }
          }
          quoteRestOfLine(answer, answerLineQuote, !first);
          quoteRestOfLine(output, outputQuote, !first);
          finish(WA, sayWith(lineDiffers, decimal(answerLine), decimal(outputLineNumber),
                             answerLineQuote.shown(), outputQuote.shown()));
        }
        break;
      }
      if (!first) {
        answerLineQuote.add(' ');
        outputQuote.add(' ');
      }
      first = false;
      outputHadToken = true;
      if (!tokensEqual(answer, output, answerLineQuote, outputQuote)) {
        quoteRestOfLine(answer, answerLineQuote, true);
        quoteRestOfLine(output, outputQuote, true);
        finish(WA, sayWith(lineDiffers, decimal(answerLine), decimal(outputLineNumber),
                           answerLineQuote.shown(), outputQuote.shown()));
      }
    }
    if (!answer.atEnd()) answer.take();
    if (!output.atEnd()) output.take();
    ++matched;
  }
}

}  // namespace intcheck::comparator
