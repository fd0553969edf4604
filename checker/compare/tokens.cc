// SPDX-License-Identifier: MIT
// The tokens mode, the default: the answer's tokens in order, each matched by
// the output's token in the same place, as strings or, with a tolerance set,
// as numbers within it. Equal bytes and short numbers go in long steps; the
// token loop judges and reports the rest.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/compare/answer_token.h"
#include "checker/compare/modes.h"
#include "checker/compare/numbers.h"
#include "checker/compare/quote.h"
#include "checker/compare/reader.h"
#include "checker/compare/reports.h"
#include "checker/compare/token_match.h"
#include "framework/framework.h"
#include "framework/numbers/alike_pairs.h"
#include "framework/numbers/decimal.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/number_syntax.h"
#include "framework/numbers/short_number.h"
#include "framework/numbers/tolerance_interval.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {
namespace {

constinit Decimal absoluteValue;
constinit Decimal relativeValue;

constexpr Phrase notANumber = {
    "Токен {1} (строка {2} вывода): ожидалось число, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected a number, got \"{3}\""_cp866};
constexpr Phrase spaceDiffers = {
    "Пробельные символы перед токеном {1} (строка {2} вывода) не такие, как в ответе"_cp866,
    "The whitespace before token {1} (output line {2}) differs from the answer's"_cp866};
constexpr Phrase trailingSpaceDiffers = {
    "Пробельные символы после последнего токена (строка {1} вывода) не такие, как в ответе"_cp866,
    "The whitespace after the last token (output line {1}) differs from the answer's"_cp866};

// Takes the bytes both streams have alike up to the end of the last token
// that ends within them, counting those tokens as matched; nothing when no
// token ends there. Called between tokens, where the next byte of each is
// whitespace, the start of a token, or the end. Equal bytes are equal tokens
// with equal whitespace in every option of the tokens mode, so what is taken
// here is what the token loop would have taken, with the same count.
void takeEqualTokens(Places& at) {
  const Alike alike = alikeAhead(at.answer, at.output);
  if (!alike.equal) return;
  const std::size_t cut = lastTokenEnd(alike.same.data(), alike.same.size());
  if (cut == 0) return;
  const unsigned char first = at.answer.peek();
  const RunCount run = countRun(alike.same.data(), cut, isWhitespace(first));
  at.token += run.tokens + (isWhitespace(first) ? 0 : 1);
  const std::uint64_t lineFeeds = run.lineFeeds + (first == '\n' ? 1 : 0);
  at.answer.takeRun(cut, lineFeeds);
  at.output.takeRun(cut, lineFeeds);
}

// Compares the readers' next tokens (each begins with a byte that is not

// Reads the output's token into outputQuote, comparing it as a string with
// the answer's; true when they are equal (case as chosen). The answer's
// bytes past the held ones are read in step.
bool outputEqualsAnswer(Places& at) {
  Reader& output = at.output;
  Reader& answer = at.answer;
  outputQuote.clear();
  bool equal = true;
  std::size_t index = 0;
  for (;;) {
    const bool outputEnds = output.atEnd() || isWhitespace(output.peek());
    bool answerEnds;
    unsigned char expected = 0;
    if (index < answerToken.length) {
      answerEnds = false;
      expected = static_cast<unsigned char>(held[index]);
    } else if (answerToken.complete) {
      answerEnds = true;
    } else {
      answerEnds = answer.atEnd() || isWhitespace(answer.peek());
      if (!answerEnds) {
        expected = answer.take();
        answerToken.scanner.take(static_cast<char>(expected));
        answerToken.quote.add(expected);
      }
    }
    if (outputEnds || answerEnds) {
      if (outputEnds != answerEnds) equal = false;
      break;
    }
    const unsigned char got = output.take();
    outputQuote.add(got);
    ++index;
    if (got != expected && (caseMatters || folded(got) != folded(expected))) {
      equal = false;
      break;
    }
  }
  // The rest of the output's token, for the report.
  while (!output.atEnd() && !isWhitespace(output.peek())) outputQuote.add(output.take());
  return equal;
}

// The common case of a tolerance, in long steps: from the pair of tokens
// the streams are at (the answer's counted as at.token), every pair that
// lies whole in both buffers as short numbers, each output within its
// answer's interval, is taken with the whitespace between them (one pair
// only when whitespace matters). True when the first pair was taken. A pair
// it does not take (a long or odd token, the exact integers' rule, a number
// outside) is left to the general path, which judges and reports it: both
// decide a pair they both see alike, from the same short ends and the same
// exact comparison. Pairs written alike go the quickest way, `alike` (null
// when whitespace matters); the others are read as short numbers, their
// tokens found first, from whitespace masks, so that each pair is read
// without waiting for the one before.
bool takeShortNumbers(Places& at, bool exact, bool spaceSensitive, const ShortValue* absolute,
                      const ShortValue* relative, const PairTolerance* alike) {
  constexpr std::size_t batch = 64;
  static std::uint32_t answerStarts[batch], answerEnds[batch];
  static std::uint32_t outputStarts[batch], outputEnds[batch];
  const std::string_view a = at.answer.stream().ahead();
  const std::string_view o = at.output.stream().ahead();
  std::size_t answerTaken = 0;  // bytes of the views taken so far
  std::size_t outputTaken = 0;
  std::uint64_t pairs = 0;
  for (;;) {
    // After a run of alike pairs, one pair the other way, then alike again.
    std::size_t most = spaceSensitive ? 1 : batch;
    if (alike) {
      const AlikeRun run = takeAlikePairs(a, answerTaken, o, outputTaken, *alike);
      if (run.pairs > 0) {
        pairs += run.pairs;
        answerTaken = run.answerEnd;
        outputTaken = run.outputEnd;
        most = 1;
      }
    }
    const std::size_t answerFound = findTokens(a.data() + answerTaken, a.size() - answerTaken,
                                               answerStarts, answerEnds, most);
    const std::size_t outputFound = findTokens(o.data() + outputTaken, o.size() - outputTaken,
                                               outputStarts, outputEnds, most);
    const std::size_t count = answerFound < outputFound ? answerFound : outputFound;
    std::size_t k = 0;
    for (; k < count; ++k) {
      const std::string_view answerRest = a.substr(answerTaken + answerStarts[k]);
      const std::string_view outputRest = o.substr(outputTaken + outputStarts[k]);
      ShortValue answer;
      ShortValue output;
      if (readShortNumber(answerRest, answer) != answerEnds[k] - answerStarts[k] ||
          readShortNumber(outputRest, output) != outputEnds[k] - outputStarts[k])
        break;
      if (exact && isInteger(answerRest.substr(0, answerEnds[k] - answerStarts[k]))) break;
      const int within = shortPairWithin(answer, output, absolute, relative);
      if (within == 0) break;
      if (within < 0) {
        NumberInterval::ShortEnds ends;
        if (!shortEndsOf(answer, absolute, relative, ends) || !shortWithin(output, ends)) break;
      }
    }
    if (k > 0) {
      pairs += k;
      answerTaken += answerEnds[k - 1];
      outputTaken += outputEnds[k - 1];
    }
    if (k < count || count < most || spaceSensitive) break;
  }
  if (pairs == 0) return false;
  at.token += pairs - 1;
  // The lines of what is taken: the views' bytes up to the last pair's end.
  at.answer.takeRun(answerTaken - 1, countRun(a.data(), answerTaken, true).lineFeeds);
  at.output.takeRun(outputTaken - 1, countRun(o.data(), outputTaken, true).lineFeeds);
  return true;
}


}  // namespace

[[noreturn]] void compareTokens(bool spaceSensitive) {
  Places at;
  const bool tolerance = ruleOption(absoluteTolerance).given ||
                         ruleOption(relativeTolerance).given ||
                         ruleOption(eitherTolerance).given;
  const Decimal* absolute = nullptr;
  const Decimal* relative = nullptr;
  // The framework has checked each value's grammar and sign; a value longer
  // than a held number can be is the setting's fault too.
  auto readValue = [](Option option, Decimal& value) {
    if (readTolerance(ruleOption(option).value, value) != ToleranceRead::Tolerance)
      finish(Fail, sayWith({"Значение параметра \"{1}\" длиннее 65536 байт"_cp866,
                            "The value of the option \"{1}\" is longer than 65536 bytes"_cp866},
                           compareOptions[option].word));
    return &value;
  };
  if (ruleOption(eitherTolerance).given) {
    absolute = readValue(eitherTolerance, absoluteValue);
    relative = absolute;
  }
  if (ruleOption(absoluteTolerance).given) absolute = readValue(absoluteTolerance, absoluteValue);
  if (ruleOption(relativeTolerance).given) relative = readValue(relativeTolerance, relativeValue);
  const bool exact = ruleOption(exactIntegers).given;
  // The tolerances as short values too, for the short path, when both are
  // short (a tolerance too long for it leaves every pair to the general one).
  ShortValue shortAbsoluteValue;
  ShortValue shortRelativeValue;
  const ShortValue* shortAbsolute = nullptr;
  const ShortValue* shortRelative = nullptr;
  bool shortPath = tolerance;
  auto readShort = [&shortPath](Option option, ShortValue& value) {
    shortPath = shortPath && readShortValue(ruleOption(option).value, value);
    return &value;
  };
  if (ruleOption(eitherTolerance).given) {
    shortAbsolute = readShort(eitherTolerance, shortAbsoluteValue);
    shortRelative = shortAbsolute;
  }
  if (ruleOption(absoluteTolerance).given)
    shortAbsolute = readShort(absoluteTolerance, shortAbsoluteValue);
  if (ruleOption(relativeTolerance).given)
    shortRelative = readShort(relativeTolerance, shortRelativeValue);
  const PairTolerance alike(shortAbsolute, shortRelative, exact);
  for (;;) {
    takeEqualTokens(at);
    // The whitespace before the next token, compared byte for byte when it
    // matters: the runs differ when either has whitespace left after the
    // bytes they share.
    bool spaceMismatch = false;
    if (spaceSensitive) {
      while (!at.answer.atEnd() && !at.output.atEnd() && isWhitespace(at.answer.peek()) &&
             at.output.peek() == at.answer.peek()) {
        at.answer.take();
        at.output.take();
      }
      spaceMismatch = (!at.answer.atEnd() && isWhitespace(at.answer.peek())) ||
                      (!at.output.atEnd() && isWhitespace(at.output.peek()));
    }
    const std::uint64_t spaceLine = at.output.line();
    at.answer.skipWhitespace();
    at.output.skipWhitespace();
    if (at.answer.atEnd()) {
      if (spaceMismatch && at.output.atEnd())
        finish(PE, sayWith(trailingSpaceDiffers, decimal(spaceLine)));
      finishAfterLastToken(at);
    }
    ++at.token;
    if (!tolerance) {
      // Strings: compared as they come, neither held.
      answerToken.line = at.answer.line();
      if (at.output.atEnd()) {
        answerToken.quote.clear();
        at.answer.takeTokenInto(answerToken.quote);
        outputEnded(at);
      }
      if (spaceMismatch) finish(PE, sayWith(spaceDiffers, decimal(at.token), decimal(spaceLine)));
      const std::uint64_t outputTokenLine = at.output.line();
      answerToken.quote.clear();
      outputQuote.clear();
      if (!tokensEqual(at.answer, at.output, answerToken.quote, outputQuote))
        finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                           decimal(outputTokenLine), answerToken.quote.shown(),
                           outputQuote.shown()));
      continue;
    }
    if (shortPath && !spaceMismatch &&
        takeShortNumbers(at, exact, spaceSensitive, shortAbsolute, shortRelative,
                         spaceSensitive ? nullptr : &alike))
      continue;
    holdAnswerToken(at.answer);
    if (at.output.atEnd()) outputEnded(at);
    if (spaceMismatch) finish(PE, sayWith(spaceDiffers, decimal(at.token), decimal(spaceLine)));
    const std::uint64_t outputTokenLine = at.output.line();
    if (tolerance && !answerToken.complete) {
      // Too long to hold: compared as a string, unless the whole of it turns
      // out to be a number, which the tolerance cannot be applied to.
      const bool equal = outputEqualsAnswer(at);
      while (!at.answer.atEnd() && !isWhitespace(at.answer.peek())) {
        const unsigned char c = at.answer.take();
        answerToken.scanner.take(static_cast<char>(c));
        answerToken.quote.add(c);
      }
      if (answerToken.scanner.isNumber()) readAnswerValue(at);
      if (!equal)
        finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                           decimal(outputTokenLine), answerToken.quote.shown(),
                           outputQuote.shown()));
      continue;
    }
    if (tolerance && answerToken.scanner.isNumber()) {
      readAnswerValue(at);
      const bool integerNeeded = exact && answerToken.scanner.isInteger();
      if (integerNeeded)
        interval.setExact(answerValue);
      else
        interval.setTolerance(answerValue, absolute, relative);
      const StreamedResult result = streamOutputNumber(at.output);
      if (integerNeeded && !result.integer)
        finish(PE, sayWith(notAnInteger, decimal(at.token), decimal(outputTokenLine),
                           outputQuote.shown()));
      if (!result.number)
        finish(PE, sayWith(notANumber, decimal(at.token), decimal(outputTokenLine),
                           outputQuote.shown()));
      if (!result.within)
        finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                           decimal(outputTokenLine), answerToken.quote.shown(),
                           outputQuote.shown()));
      continue;
    }
    if (!outputEqualsAnswer(at)) {
      // An answer token held only in part is quoted as far as it was read.
      finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                         decimal(outputTokenLine), answerToken.quote.shown(),
                         outputQuote.shown()));
    }
  }
}

}  // namespace intcheck::comparator
