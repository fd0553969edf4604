// SPDX-License-Identifier: MIT
// intcheck-compare: the standard comparator. The contestant's output must
// match the jury's answer token by token (the default), line by line, byte
// for byte, integer for integer or yes for yes, numbers within a tolerance
// decided exactly. Every byte is data; whitespace is the six bytes of
// WhitespaceChars. The files are read in order, the answer's token (line,
// byte) before the output's at each place, and the first fault met decides.
// No token, line or file is held whole: a token is held only as far as a
// number's test needs it (a jury's number, at most heldTokenCapacity bytes),
// and both streams are otherwise compared as they come.

#include <cstdint>
#include <cstring>

#include "framework/alike_pairs.h"
#include "framework/decimal.h"
#include "framework/decimal_stream.h"
#include "framework/file_name.h"
#include "framework/framework.h"
#include "framework/run_scan.h"

namespace intcheck {
namespace {

enum Mode : std::uint8_t { tokens = 1, lines, bytes, integers, yesno };

constexpr std::uint32_t in(Mode mode) { return std::uint32_t{1} << mode; }
constexpr std::uint32_t caseGroup = 1;
constexpr std::uint32_t absoluteGroup = 2;
constexpr std::uint32_t relativeGroup = 4;

// The order of the table is the order of the indices below.
constexpr OptionDeclaration compareOptions[] = {
    {"tokens", false, false, tokens},
    {"lines", false, false, lines},
    {"bytes", false, false, bytes},
    {"integers", false, false, integers},
    {"yesno", false, false, yesno},
    {"case_sensitive", false, false, 0, in(tokens) | in(lines) | in(yesno), caseGroup},
    {"case_insensitive", false, false, 0, in(tokens) | in(lines) | in(yesno), caseGroup},
    {"space_change_sensitive", false, false, 0, in(tokens)},
    {"float_absolute_tolerance", true, true, 0, in(tokens), absoluteGroup},
    {"float_relative_tolerance", true, true, 0, in(tokens), relativeGroup},
    {"float_tolerance", true, true, 0, in(tokens), absoluteGroup | relativeGroup},
    {"exact_integers", false, false, 0, in(tokens), 0, absoluteGroup | relativeGroup},
    {"ignore_blank_lines", false, false, 0, in(lines)},
};
enum Option : std::size_t {
  caseSensitive = 5,
  caseInsensitive,
  spaceChangeSensitive,
  absoluteTolerance,
  relativeTolerance,
  eitherTolerance,
  exactIntegers,
  ignoreBlankLines,
};

}  // namespace

extern const RuleDeclaration ruleDeclaration = {StreamData::EveryByte, compareOptions, tokens};

namespace {

bool isWhitespace(unsigned char c) { return WhitespaceChars.contains(c); }

unsigned char folded(unsigned char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// A decimal number in a text of its own.
Text decimal(std::uint64_t value) {
  char digits[24];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  Text text;
  while (count > 0) text.append(static_cast<unsigned char>(digits[--count]));
  return text;
}

// A byte as a report names it: 0x41, say.
Text hexByte(unsigned char c) {
  constexpr char hex[] = "0123456789ABCDEF";
  Text text("0x");
  text.append(static_cast<unsigned char>(hex[c >> 4]));
  text.append(static_cast<unsigned char>(hex[c & 15]));
  return text;
}

// What a report quotes of a token or a line: its first and last bytes, the
// middle left out when it is long, each part spelled as names are (valid
// UTF-8 in its code page 866 spelling, other bytes as themselves).
class Quote {
 public:
  static constexpr std::size_t part = 36;

  void clear() {
    headLength_ = 0;
    total_ = 0;
  }
  void add(unsigned char c) {
    if (headLength_ < part) head_[headLength_++] = static_cast<char>(c);
    tail_[total_ % part] = static_cast<char>(c);
    ++total_;
  }
  // add() for each of the `count` bytes at `bytes`, in one step.
  void addRun(const char* bytes, std::size_t count) {
    std::size_t at = 0;
    while (headLength_ < part && at < count) head_[headLength_++] = bytes[at++];
    at = count > part ? count - part : 0;
    for (; at < count; ++at) tail_[(total_ + at) % part] = bytes[at];
    total_ += count;
  }
  std::uint64_t size() const { return total_; }

  Text shown() const {
    if (total_ <= part) return spelledName({head_, headLength_});
    // The head stops before a UTF-8 character cut short; the tail starts
    // after the continuation bytes of one.
    std::size_t headEnd = headLength_;
    std::size_t lead = headEnd;
    while (lead > 0 && headEnd - lead < 3 &&
           (static_cast<unsigned char>(head_[lead - 1]) & 0xC0) == 0x80)
      --lead;
    if (lead > 0) {
      const auto c = static_cast<unsigned char>(head_[lead - 1]);
      const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
      if (c >= 0xC0 && lead - 1 + length > headLength_) headEnd = lead - 1;
    }
    // The tail: what follows the head's shown bytes, as far as the last
    // `part` bytes reach.
    char tail[part];
    const std::size_t tailLength =
        total_ - headEnd < part ? static_cast<std::size_t>(total_ - headEnd) : part;
    for (std::size_t i = 0; i < tailLength; ++i)
      tail[i] = tail_[(total_ - tailLength + i) % part];
    std::size_t tailStart = 0;
    while (tailStart < tailLength && tailStart < 3 &&
           (static_cast<unsigned char>(tail[tailStart]) & 0xC0) == 0x80)
      ++tailStart;
    Text text = spelledName({head_, headEnd});
    // The middle left out, or the bytes of a character cut at either end.
    text += total_ > headEnd + (tailLength - tailStart) ? "..." : "";
    text += spelledName({tail + tailStart, tailLength - tailStart});
    return text;
  }

 private:
  char head_[part] = {};
  std::size_t headLength_ = 0;
  char tail_[part] = {};
  std::uint64_t total_ = 0;
};

// A stream read with its place: the line of its next byte, the tokens read.
class Reader {
 public:
  explicit Reader(TokenStream& stream) : stream_(stream) {}

  bool atEnd() const { return stream_.atEnd(); }
  unsigned char peek() const { return stream_.lookahead; }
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
  // the end) in wide steps, adding it to `quote`.
  void takeTokenInto(Quote& quote) {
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
  std::uint64_t line() const { return line_; }
  std::uint64_t offset() const { return offset_; }
  TokenStream& stream() { return stream_; }

 private:
  TokenStream& stream_;
  std::uint64_t line_ = 1;
  std::uint64_t offset_ = 0;
};

constinit Decimal answerValue;
constinit Decimal absoluteValue;
constinit Decimal relativeValue;
constinit NumberInterval interval;
constinit StreamedNumber streamed;
// The answer's token, held as far as heldTokenCapacity.
char held[heldTokenCapacity];

bool caseMatters = false;

struct Places {
  Reader answer{answerStream};
  Reader output{outputStream};
  std::uint64_t token = 0;  // the number of the token being compared, from 1
};

// The answer's next token: held up to heldTokenCapacity bytes and quoted;
// `complete` tells whether it was held whole, `scanner` what it is.
struct AnswerToken {
  std::size_t length = 0;
  bool complete = true;
  NumberScanner scanner;
  Quote quote;
  std::uint64_t line = 0;
};

constinit AnswerToken answerToken;
constinit Quote outputQuote;

// Reads the answer's token up to the capacity; the rest stays in the stream.
void holdAnswerToken(Reader& answer) {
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

// Texts of the reports.
constexpr Phrase tokenDiffers = {
    "Токен {1} (строка {2} ответа, строка {3} вывода): ожидалось \"{4}\", получено \"{5}\""_cp866,
    "Token {1} (answer line {2}, output line {3}): expected \"{4}\", got \"{5}\""_cp866};
constexpr Phrase outputEndsEarly = {
    "Вывод закончился перед токеном {1} (строка {2} ответа): ожидалось \"{3}\""_cp866,
    "The output ends before token {1} (answer line {2}): expected \"{3}\""_cp866};
constexpr Phrase outputEmpty = {"Вывод пуст: ожидалось \"{1}\""_cp866,
                                "The output is empty: expected \"{1}\""_cp866};
constexpr Phrase outputBlank = {"В выводе одни пробельные символы: ожидалось \"{1}\""_cp866,
                                "The output holds only whitespace: expected \"{1}\""_cp866};
constexpr Phrase extraToken = {
    "Лишние данные после токена {1}: \"{2}\" в строке {3} вывода"_cp866,
    "Extra data after token {1}: \"{2}\" on output line {3}"_cp866};
constexpr Phrase notANumber = {
    "Токен {1} (строка {2} вывода): ожидалось число, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected a number, got \"{3}\""_cp866};
constexpr Phrase notAnInteger = {
    "Токен {1} (строка {2} вывода): ожидалось целое число, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected an integer, got \"{3}\""_cp866};
constexpr Phrase notYesNo = {
    "Токен {1} (строка {2} вывода): ожидалось yes или no, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected yes or no, got \"{3}\""_cp866};
constexpr Phrase caseDiffers = {
    "Токен {1} (строка {2} вывода): \"{3}\" отличается от \"{4}\" регистром букв"_cp866,
    "Token {1} (output line {2}): \"{3}\" differs from \"{4}\" in case"_cp866};
constexpr Phrase spaceDiffers = {
    "Пробельные символы перед токеном {1} (строка {2} вывода) не такие, как в ответе"_cp866,
    "The whitespace before token {1} (output line {2}) differs from the answer's"_cp866};
constexpr Phrase trailingSpaceDiffers = {
    "Пробельные символы после последнего токена (строка {1} вывода) не такие, как в ответе"_cp866,
    "The whitespace after the last token (output line {1}) differs from the answer's"_cp866};
constexpr Phrase answerNotInteger = {
    "Токен {1} ответа (строка {2}) не целое число: \"{3}\""_cp866,
    "Answer token {1} (line {2}) is no integer: \"{3}\""_cp866};
constexpr Phrase answerNotYesNo = {
    "Токен {1} ответа (строка {2}) не yes и не no: \"{3}\""_cp866,
    "Answer token {1} (line {2}) is neither yes nor no: \"{3}\""_cp866};
constexpr Phrase answerTooLong = {
    "Число в токене {1} ответа (строка {2}) длиннее 65536 байт"_cp866,
    "The number of answer token {1} (line {2}) is longer than 65536 bytes"_cp866};
constexpr Phrase tokensMatch = {"Совпадают все токены: {1}"_cp866, "Tokens matched: {1}"_cp866};

// The bytes both streams have alike from here on, as far as their buffers
// show them: `equal` when their next bytes are equal (neither at its end),
// and then `same`, the equal bytes after those in the answer's buffer.
struct Alike {
  bool equal = false;
  std::string_view same;
};

Alike alikeAhead(Reader& answer, Reader& output) {
  if (answer.atEnd() || output.atEnd() || answer.peek() != output.peek()) return {};
  const std::string_view a = answer.stream().buffered();
  const std::string_view o = output.stream().buffered();
  const std::size_t most = a.size() < o.size() ? a.size() : o.size();
  return {true, a.substr(0, equalLength(a.data(), o.data(), most))};
}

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
// whitespace) as strings, case as chosen, in the buffers' wide steps, adding
// each to its quote; true when they are equal. Both tokens are taken whole.
bool tokensEqual(Reader& answer, Reader& output, Quote& answerQuote, Quote& outputQuote) {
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

// The output at its end where the answer's token `token` was expected: a
// wrong answer that says how the output ended.
[[noreturn]] void outputEnded(Places& at) {
  const Text expected = answerToken.quote.shown();
  if (at.output.offset() == 0) finish(WA, sayWith(outputEmpty, expected));
  if (at.token == 1) finish(WA, sayWith(outputBlank, expected));
  finish(WA, sayWith(outputEndsEarly, decimal(at.token), decimal(answerToken.line), expected));
}

// The answer is over: the output must be too, but for whitespace; anything
// else is extra data, quoted.
[[noreturn]] void finishAfterLastToken(Places& at) {
  at.output.skipWhitespace();
  if (!at.output.atEnd()) {
    outputQuote.clear();
    const std::uint64_t line = at.output.line();
    while (!at.output.atEnd() && !isWhitespace(at.output.peek()))
      outputQuote.add(at.output.take());
    finish(PE, sayWith(extraToken, decimal(at.token), outputQuote.shown(), decimal(line)));
  }
  finish(Ok, sayWith(tokensMatch, decimal(at.token)));
}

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

// Streams the output's token through `streamed` against the interval set,
// quoting it; the result says what it was.
StreamedResult streamOutputNumber(Reader& output) {
  outputQuote.clear();
  streamed.start(interval);
  while (!output.atEnd() && !isWhitespace(output.peek())) {
    const char first = static_cast<char>(output.peek());
    const std::string_view rest = output.stream().buffered();
    const std::size_t run = firstWhitespace(rest.data(), rest.size());
    outputQuote.add(static_cast<unsigned char>(first));
    outputQuote.addRun(rest.data(), run);
    streamed.take(&first, 1);
    streamed.take(rest.data(), run);
    output.takeRun(run, 0);
  }
  return streamed.result();
}

// The answer's held token read as a value; a number longer than the
// capacity is the jury's fault.
void readAnswerValue(const Places& at) {
  if (!answerToken.complete)
    answerStream.streamError(
        Fail, sayWith(answerTooLong, decimal(at.token), decimal(answerToken.line)));
  static_cast<void>(answerValue.read({held, answerToken.length}));
}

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

[[noreturn]] void compareIntegers() {
  Places at;
  for (;;) {
    at.answer.skipWhitespace();
    if (at.answer.atEnd()) finishAfterLastToken(at);
    ++at.token;
    holdAnswerToken(at.answer);
    if (!answerToken.complete) {
      // Too long to hold: the rest still decides whether it is an integer.
      while (!at.answer.atEnd() && !isWhitespace(at.answer.peek())) {
        const unsigned char c = at.answer.take();
        answerToken.scanner.take(static_cast<char>(c));
        answerToken.quote.add(c);
      }
    }
    if (!answerToken.scanner.isInteger())
      answerStream.streamError(Fail, sayWith(answerNotInteger, decimal(at.token),
                                             decimal(answerToken.line),
                                             answerToken.quote.shown()));
    readAnswerValue(at);
    at.output.skipWhitespace();
    if (at.output.atEnd()) outputEnded(at);
    const std::uint64_t outputTokenLine = at.output.line();
    interval.setExact(answerValue);
    const StreamedResult result = streamOutputNumber(at.output);
    if (!result.integer)
      finish(PE, sayWith(notAnInteger, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown()));
    if (!result.within)
      finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                         decimal(outputTokenLine), answerToken.quote.shown(),
                         outputQuote.shown()));
  }
}

// "yes" or "no" in any case: 1 for yes, 0 for no, -1 for neither.
int yesOrNo(std::string_view token) {
  auto is = [&token](std::string_view word) {
    if (token.size() != word.size()) return false;
    const char* given = token.data();
    for (const char c : word)
      if (folded(static_cast<unsigned char>(*given++)) != static_cast<unsigned char>(c))
        return false;
    return true;
  };
  return is("yes") ? 1 : is("no") ? 0 : -1;
}

[[noreturn]] void compareYesNo() {
  Places at;
  char got[4];
  for (;;) {
    at.answer.skipWhitespace();
    if (at.answer.atEnd()) finishAfterLastToken(at);
    ++at.token;
    holdAnswerToken(at.answer);
    const std::string_view answer(held, answerToken.length);
    const int expected = answerToken.complete ? yesOrNo(answer) : -1;
    if (expected < 0)
      answerStream.streamError(Fail, sayWith(answerNotYesNo, decimal(at.token),
                                             decimal(answerToken.line),
                                             answerToken.quote.shown()));
    at.output.skipWhitespace();
    if (at.output.atEnd()) outputEnded(at);
    const std::uint64_t outputTokenLine = at.output.line();
    outputQuote.clear();
    std::size_t length = 0;
    while (!at.output.atEnd() && !isWhitespace(at.output.peek())) {
      const unsigned char c = at.output.take();
      outputQuote.add(c);
      if (length < sizeof got) got[length] = static_cast<char>(c);
      ++length;
    }
    const std::string_view given(got, length < sizeof got ? length : sizeof got);
    const int answered = length <= 3 ? yesOrNo(given) : -1;
    if (answered < 0)
      finish(PE, sayWith(notYesNo, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown()));
    if (answered != expected)
      finish(WA, sayWith(tokenDiffers, decimal(at.token), decimal(answerToken.line),
                         decimal(outputTokenLine), answerToken.quote.shown(),
                         outputQuote.shown()));
    if (caseMatters && given != answer)
      finish(PE, sayWith(caseDiffers, decimal(at.token), decimal(outputTokenLine),
                         outputQuote.shown(), answerToken.quote.shown()));
  }
}

// ---- lines ---------------------------------------------------------------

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

// ---- bytes ---------------------------------------------------------------

constexpr Phrase byteDiffers = {
    "Байт {1} (строка {2}, столбец {3}) различается: ожидалось {4}, получено {5}"_cp866,
    "Byte {1} (line {2}, column {3}) differs: expected {4}, got {5}"_cp866};
constexpr Phrase outputEndsAtByte = {
    "Вывод закончился на байте {1} (строка {2}, столбец {3}): ожидалось {4}"_cp866,
    "The output ends at byte {1} (line {2}, column {3}): expected {4}"_cp866};
constexpr Phrase extraBytes = {
    "Лишние данные с байта {1} (строка {2}, столбец {3}): {4}"_cp866,
    "Extra data from byte {1} (line {2}, column {3}): {4}"_cp866};
constexpr Phrase bytesMatch = {"Совпадают все байты: {1}"_cp866, "Bytes matched: {1}"_cp866};

[[noreturn]] void compareBytes() {
  std::uint64_t offset = 0;  // of the next byte, from 1 in reports
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  for (;;) {
    if (answerStream.atEnd()) {
      if (outputStream.atEnd()) finish(Ok, sayWith(bytesMatch, decimal(offset)));
      finish(PE, sayWith(extraBytes, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(outputStream.lookahead)));
    }
    if (outputStream.atEnd()) {
      if (offset == 0) finish(WA, sayWith(outputEmpty, hexByte(answerStream.lookahead)));
      finish(WA, sayWith(outputEndsAtByte, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(answerStream.lookahead)));
    }
    // Equal runs in the buffers' wide steps, then the byte that differs.
    const std::string_view a = answerStream.buffered();
    const std::string_view o = outputStream.buffered();
    if (answerStream.lookahead != outputStream.lookahead)
      finish(WA, sayWith(byteDiffers, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(answerStream.lookahead), hexByte(outputStream.lookahead)));
    const std::size_t most = a.size() < o.size() ? a.size() : o.size();
    const std::size_t same = equalLength(a.data(), o.data(), most);
    // The lookahead and `same` more bytes are equal: count their lines.
    if (answerStream.lookahead == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    const std::size_t lineStart = lastLineEnd(a.data(), same);
    if (lineStart > 0) {
      line += countRun(a.data(), lineStart, true).lineFeeds;
      column = 1;
    }
    column += same - lineStart;
    offset += same + 1;
    answerStream.takeBuffered(same);
    outputStream.takeBuffered(same);
  }
}

// A UTF-8 byte order mark at the answer's start is the jury's editor's; a
// UTF-16 one is a file the comparator cannot read as the jury meant.
void passAnswerByteOrderMark() {
  const unsigned char first = answerStream.atEnd() ? 0 : answerStream.lookahead;
  const std::string_view after = answerStream.buffered();
  if ((first == 0xFF && !after.empty() && static_cast<unsigned char>(after[0]) == 0xFE) ||
      (first == 0xFE && !after.empty() && static_cast<unsigned char>(after[0]) == 0xFF))
    answerStream.streamError(Fail, say({"Файл ответа в кодировке UTF-16"_cp866,
                                        "The answer file is in UTF-16"_cp866}));
  if (first == 0xEF && after.size() >= 2 && static_cast<unsigned char>(after[0]) == 0xBB &&
      static_cast<unsigned char>(after[1]) == 0xBF)
    answerStream.takeBuffered(2);
}

}  // namespace

void checkerRule() {
  const std::uint8_t mode = ruleMode();
  if (mode == bytes) compareBytes();
  passAnswerByteOrderMark();
  // Case: insensitive in tokens and yesno, sensitive in lines, unless said.
  caseMatters = mode == lines;
  if (ruleOption(caseSensitive).given) caseMatters = true;
  if (ruleOption(caseInsensitive).given) caseMatters = false;
  switch (mode) {
    case lines:
      compareLines();
    case integers:
      compareIntegers();
    case yesno:
      compareYesNo();
    default:
      compareTokens(ruleOption(spaceChangeSensitive).given);
  }
}

}  // namespace intcheck
