// SPDX-License-Identifier: MIT
#include "framework/streams/strict_reading.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "framework/numbers/decimal.h"
#include "framework/numbers/decimal_compare.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/short_number.h"
#include "framework/numbers/strict_number.h"
#include "framework/numbers/tolerance_interval.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/texts/token_quote.h"
#include "framework/verdict/verdict.h"

namespace intcheck {
namespace {

// ---- What the reports say ---------------------------------------------------

constexpr Phrase placePhrase = {"строка {1}, столбец {2} (байт {3})"_cp866,
                                "line {1}, column {2} (byte {3})"_cp866};
constexpr Phrase gotEnd = {"конец файла"_cp866, "the end of the file"_cp866};
constexpr Phrase gotNewline = {"перевод строки"_cp866, "a newline"_cp866};
constexpr Phrase gotCrLineEnd = {"конец строки CR"_cp866, "a CR line end"_cp866};
constexpr Phrase gotSpace = {"пробел"_cp866, "a space"_cp866};
constexpr Phrase expectedSpace = {"ожидался пробел, получено: {1}"_cp866,
                                  "expected a space, got {1}"_cp866};
constexpr Phrase expectedNewline = {"ожидался перевод строки, получено: {1}"_cp866,
                                    "expected a newline, got {1}"_cp866};
constexpr Phrase extraData = {"лишние данные после конца: {1}"_cp866,
                              "extra data after the end: {1}"_cp866};
constexpr Phrase expectedInteger = {"ожидалось целое число в [{1}, {2}], получено: {3}"_cp866,
                                    "expected an integer in [{1}, {2}], got {3}"_cp866};
constexpr Phrase expectedDecimal = {
    "ожидалось десятичное число в [{1}, {2}], {4}, получено: {3}"_cp866,
    "expected a decimal in [{1}, {2}] {4}, got {3}"_cp866};
constexpr Phrase exactDigits = {"знаков после точки: {1}"_cp866,
                                "with {1} digits after the point"_cp866};
constexpr Phrase oneDigit = {"знаков после точки: 1"_cp866,
                             "with 1 digit after the point"_cp866};
constexpr Phrase digitRange = {"знаков после точки: от {1} до {2}"_cp866,
                               "with {1} to {2} digits after the point"_cp866};
constexpr Phrase noPoint = {"без точки"_cp866, "with no point"_cp866};
constexpr Phrase exponentAllowed = {", показатель степени допустим"_cp866,
                                    ", an exponent allowed"_cp866};
constexpr Phrase expectedToken = {"ожидалось слово длиной {1} из [{2}], получено: {3}"_cp866,
                                  "expected a token of {1} of [{2}], got {3}"_cp866};
constexpr Phrase expectedLine = {"ожидалась строка длиной {1} из [{2}], получено: {3}"_cp866,
                                 "expected a line of {1} of [{2}], got {3}"_cp866};
constexpr Phrase exactBytes = {"{1} байт"_cp866, "{1} bytes"_cp866};
constexpr Phrase oneByte = {"1 байт"_cp866, "1 byte"_cp866};
constexpr Phrase byteRange = {"от {1} до {2} байт"_cp866, "{1} to {2} bytes"_cp866};
constexpr Phrase leastBytes = {"не менее {1} байт"_cp866, "at least {1} bytes"_cp866};
constexpr Phrase quotedWhy = {"\"{1}\" ({2})"_cp866, "\"{1}\" ({2})"_cp866};
constexpr Phrase lengthWhy = {"длина {1}"_cp866, "length {1}"_cp866};
constexpr Phrase byteWhy = {"байт {1}"_cp866, "a byte {1}"_cp866};
constexpr Phrase endInside = {"файл кончается посреди числа"_cp866,
                              "the file ends in the middle of the number"_cp866};
constexpr Phrase endBeforeNewline = {"конец файла до перевода строки"_cp866,
                                     "the end of the file before the newline"_cp866};
constexpr Phrase byteOrderMark = {"метка порядка байтов UTF-8"_cp866,
                                  "a UTF-8 byte order mark"_cp866};
constexpr Phrase emptyBounds = {"Пустые границы [{1}, {2}] значения {3}"_cp866,
                                "Empty bounds [{1}, {2}] of the value {3}"_cp866};
constexpr Phrase boundNoInteger = {"Граница \"{1}\" значения {2} не является целым числом"_cp866,
                                   "The bound \"{1}\" of the value {2} is no integer"_cp866};
constexpr Phrase boundNoNumber = {"Граница \"{1}\" значения {2} не является числом"_cp866,
                                  "The bound \"{1}\" of the value {2} is no number"_cp866};

// The reason of each StrictFault but None and OtherByte (which names its byte).
constexpr Phrase faultReasons[] = {
    {""_cp866, ""_cp866},
    {"нет цифры"_cp866, "no digit"_cp866},
    {"ведущий ноль"_cp866, "a leading zero"_cp866},
    {"знак плюс"_cp866, "a plus sign"_cp866},
    {"отрицательный ноль"_cp866, "a negative zero"_cp866},
    {"нет цифры перед точкой"_cp866, "no digit before the point"_cp866},
    {"нет цифры после точки"_cp866, "no digit after the point"_cp866},
    {"нет цифры в показателе степени"_cp866, "no digit in the exponent"_cp866},
    {"показатель степени"_cp866, "an exponent"_cp866},
    {"точка"_cp866, "a point"_cp866},
    {""_cp866, ""_cp866},
};

// ---- Places -------------------------------------------------------------------

Text decimalText(std::int64_t value) {
  Text text;
  appendInteger(text, value);
  return text;
}

Text placeText(std::int64_t lineFeeds, std::int64_t characters, std::int64_t offset) {
  return sayWith(placePhrase, decimalText(lineFeeds + 1), decimalText(characters + 1),
                 decimalText(offset));
}

// The place of the stream's next byte.
Text placeHere(const TokenStream& stream) {
  const ReadPlace& place = stream.place;
  const LineCount& line = place.line;
  const std::string_view bytes = stream.heldSince(line.countedTo + line.carryLength);
  return placeText(place.lineFeeds, charactersUpTo(line, bytes), stream.offset());
}

// The place of the value read last, or of the next byte before any.
Text placeOfMark(const TokenStream& stream) {
  const ReadPlace& place = stream.place;
  if (!place.marked) return placeHere(stream);
  if (place.markCounted) return placeText(place.markLines(), place.markCharacters, place.mark);
  const LineCount& line = place.markOnPresentLine() ? place.line : place.markLine;
  const std::int64_t from = line.countedTo + line.carryLength;
  const std::string_view bytes = stream.heldSince(from).substr(
      0, place.mark > from ? static_cast<std::size_t>(place.mark - from) : 0);
  return placeText(place.markLines(), charactersUpTo(line, bytes), place.mark);
}

// Ends the run with the fault `body` at `place`, naming `name`.
[[noreturn]] void fault(TokenStream& stream, const Text& place, const ValueName& name,
                        std::string_view body) {
  Text text = place;
  text += ": ";
  if (!name.empty()) {
    text += name.shown();
    text += ": ";
  }
  text += body;
  stream.streamError(PE, text);
}

// ---- Tokens -------------------------------------------------------------------

// The bytes at the front of `window` that the run of a token may take
// while `inRun` holds: the first (the lookahead, never the end) if it does,
// then each that does and is not 26 (which next() judges).
template <typename InRun>
std::size_t runLength(std::string_view window, InRun inRun) {
  std::size_t length = 0;
  if (!window.empty() && inRun(static_cast<unsigned char>(window[0]))) {
    length = 1;
    while (length < window.size()) {
      const auto c = static_cast<unsigned char>(window[length]);
      if (c == EndMarker || !inRun(c)) break;
      ++length;
    }
  }
  return length;
}

// Takes the rest of the token from the next byte on into `quote`, up to a
// space, a line feed, a carriage return or the end.
void quoteRest(TokenStream& stream, TokenQuote& quote) {
  while (!stream.atEnd()) {
    const std::size_t length =
        runLength(stream.window(), [](unsigned char c) { return !endsStrictToken(c); });
    if (length == 0) return;
    quote.addRun(stream.window().data(), length);
    stream.takeBuffered(length - 1);
  }
}

// Takes the rest of the line from the next byte on into `quote`, up to the
// line feed or the end.
void quoteRestOfLine(TokenStream& stream, TokenQuote& quote) {
  while (!stream.atEnd()) {
    const std::size_t length =
        runLength(stream.window(), [](unsigned char c) { return c != '\n'; });
    if (length == 0) return;
    quote.addRun(stream.window().data(), length);
    stream.takeBuffered(length - 1);
  }
}

Text quoted(const TokenQuote& quote) { return "\"" + quote.shown() + "\""; }

// What the stream holds at its next byte, as a fault's "got": the end, a
// blank named, or the token there quoted (taking it).
Text found(TokenStream& stream) {
  if (stream.atEnd()) return say(gotEnd);
  switch (stream.lookahead) {
    case '\n': return say(gotNewline);
    case '\r': return say(gotCrLineEnd);
    case ' ': return say(gotSpace);
    default: break;
  }
  TokenQuote quote;
  quoteRest(stream, quote);
  return quoted(quote);
}

// A byte as a reason names it: "x" when printable ASCII, else 0xHH.
Text byteReason(unsigned char c) {
  Text shown;
  if (c > 32 && c < 127) {
    shown.append(static_cast<unsigned char>('"'));
    shown.append(c);
    shown.append(static_cast<unsigned char>('"'));
  } else {
    constexpr char hex[] = "0123456789ABCDEF";
    const char code[4] = {'0', 'x', hex[c >> 4], hex[c & 15]};
    shown.append(std::string_view(code, 4));
  }
  return sayWith(byteWhy, shown);
}

// Appends the `count` bytes at `bytes` to `text` when given, as far as it
// holds them.
void keep(Text* text, const char* bytes, std::size_t count) {
  if (text != nullptr && text->size() < textLimit) text->append(std::string_view(bytes, count));
}

// The length of a token or a line as a fault names it.
Text lengths(std::uint64_t least, std::uint64_t most) {
  const Text low = decimalText(static_cast<std::int64_t>(least));
  if (least == most) return least == 1 ? Text(say(oneByte)) : sayWith(exactBytes, low);
  if (most > static_cast<std::uint64_t>(INT64_MAX)) return sayWith(leastBytes, low);
  return sayWith(byteRange, low, decimalText(static_cast<std::int64_t>(most)));
}

using strictDetail::PreparedSet;
using strictDetail::prepare;
#if defined(__SSE2__)
using strictDetail::lineFeedsOf;
using strictDetail::membersOf;
#endif

// The length of the run of `set`'s members at the front of `window` and,
// through `lineEnd`, of the bytes before its first line feed, as far as the
// first 32 bytes show them (32 for none there); false when the wide steps
// do not serve (a short window, a set they cannot test).
inline bool wideRun(const PreparedSet& set, std::string_view window, std::size_t& run,
                    std::size_t& lineEnd) {
#if defined(__SSE2__)
  if (set.ranges <= 0 || window.size() < strictShortWindow) return false;
  const char* const bytes = window.data();
  const std::uint32_t members = membersOf(set, bytes) | membersOf(set, bytes + 16) << 16;
  const std::uint32_t feeds = lineFeedsOf(bytes) | lineFeedsOf(bytes + 16) << 16;
  run = static_cast<std::size_t>(std::countr_one(members));
  lineEnd = static_cast<std::size_t>(std::countr_zero(feeds));
  return true;
#else
  static_cast<void>(set);
  static_cast<void>(window);
  static_cast<void>(run);
  static_cast<void>(lineEnd);
  return false;
#endif
}

// ---- Numbers ------------------------------------------------------------------

// An integer bound: its sign and its digits, as the strict form writes it.
struct IntegerBound {
  bool negative = false;
  std::string_view digits;
  char room[20] = {};  // the digits of a 64-bit bound
};

void setBound(IntegerBound& bound, std::int64_t value) {
  bound.negative = value < 0;
  std::uint64_t magnitude = bound.negative ? 0 - static_cast<std::uint64_t>(value)
                                           : static_cast<std::uint64_t>(value);
  std::size_t at = sizeof bound.room;
  do {
    bound.room[--at] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  bound.digits = std::string_view(bound.room + at, sizeof bound.room - at);
}

// -1, 0 or 1 as a value of sign `negative` and digits whose magnitude order
// against the bound's is `magnitude` lies below, at or above `bound`.
int signedOrder(bool negative, int magnitude, const IntegerBound& bound) {
  if (negative != bound.negative) return negative ? -1 : 1;
  return negative ? -magnitude : magnitude;
}

// True when the stream is at its first byte and the data begins with a UTF-8
// byte order mark.
bool startsWithByteOrderMark(const TokenStream& stream) {
  return stream.offset() == 0 && stream.window().substr(0, 3) == "\xEF\xBB\xBF";
}

// The reason a fault names for `scanner`'s fault `strict`: a file that ends
// (`atEnd`) in the middle of a number, a byte order mark at the start
// (`atMark`: the data begins with one), or the fault itself.
Text reasonOf(const StrictScanner& scanner, StrictFault strict, bool atEnd, bool atMark,
              const TokenQuote& quote) {
  if (strict == StrictFault::OtherByte)
    return atMark ? Text(say(byteOrderMark)) : byteReason(scanner.faultByte());
  const bool unfinished = strict == StrictFault::NoDigit ||
                          strict == StrictFault::NoFractionDigit ||
                          strict == StrictFault::NoExponentDigit;
  if (atEnd && unfinished && scanner.state() != StrictState::Fault && quote.size() > 0)
    return say(endInside);
  return say(faultReasons[static_cast<int>(strict)]);
}

// The bounds [min, max] as a report shows them.
struct ShownBounds {
  Text min;
  Text max;
};

// Reads the token of an integer from the next byte on, judging it against
// the bounds as its digits come, and returns what it is; a fault ends the
// run. `shown` is what a fault says of the bounds.
IntegerText integerToken(TokenStream& stream, const IntegerBound (&bounds)[2],
                         const ShownBounds& shown, const ValueName& name) {
  StrictScanner scanner(StrictForm::Integer);
  TokenQuote quote;
  IntegerText result;
  int orders[2] = {0, 0};  // of the digits so far against each bound's as far
  std::uint64_t digits = 0;
  std::uint64_t magnitude = 0;
  const bool atStart = startsWithByteOrderMark(stream);
  while (!stream.atEnd()) {
    const std::string_view window = stream.window();
    const std::size_t length = runLength(window, [](unsigned char c) { return !endsStrictToken(c); });
    if (length == 0) break;
    for (std::size_t i = 0; i < length && scanner.state() != StrictState::Fault; ++i) {
      const auto c = static_cast<unsigned char>(window[i]);
      scanner.take(c);
      if (c < '0' || c > '9' || scanner.state() == StrictState::Fault) continue;
      for (int b = 0; b < 2; ++b)
        if (orders[b] == 0 && digits < bounds[b].digits.size()) {
          const auto d = static_cast<unsigned char>(bounds[b].digits[digits]);
          orders[b] = c < d ? -1 : (c > d ? 1 : 0);
        }
      if (digits < 19) magnitude = magnitude * 10 + (c - '0');
      ++digits;
    }
    quote.addRun(window.data(), length);
    keep(&result.text, window.data(), length);
    result.length += length;
    stream.takeBuffered(length - 1);
  }
  const StrictFault strict = scanner.fault();
  if (strict != StrictFault::None) {
    const Text place = placeOfMark(stream);
    const bool atEnd = stream.atEnd();
    const Text got = result.length == 0
                         ? found(stream)
                         : sayWith(quotedWhy, quote.shown(),
                                   reasonOf(scanner, strict, atEnd, atStart, quote));
    fault(stream, place, name, sayWith(expectedInteger, shown.min, shown.max, got));
  }
  int order[2];
  for (int b = 0; b < 2; ++b) {
    const std::uint64_t boundDigits = bounds[b].digits.size();
    const int magnitudeOrder =
        digits != boundDigits ? (digits < boundDigits ? -1 : 1) : orders[b];
    order[b] = signedOrder(scanner.negative(), magnitudeOrder, bounds[b]);
  }
  if (order[0] < 0 || order[1] > 0)
    fault(stream, placeOfMark(stream), name,
          sayWith(expectedInteger, shown.min, shown.max, quoted(quote)));
  const std::uint64_t limit = scanner.negative() ? std::uint64_t{1} << 63 : INT64_MAX;
  result.fits = digits < 19 || (digits == 19 && magnitude <= limit);
  if (result.fits)
    result.value = scanner.negative() ? static_cast<std::int64_t>(0 - magnitude)
                                      : static_cast<std::int64_t>(magnitude);
  return result;
}

// The bounds of a 64-bit read, checked, as integer bounds.
void boundsOf(std::int64_t min, std::int64_t max, const ValueName& name,
              IntegerBound (&bounds)[2]) {
  if (min > max)
    finish(Fail, sayWith(emptyBounds, decimalText(min), decimalText(max), name.shown()));
  setBound(bounds[0], min);
  setBound(bounds[1], max);
}

// The double nearest to the number `text` writes; 0 for no number.
double doubleOfText(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// ---- Decimals -----------------------------------------------------------------

// The bounds of the decimal reads, held while the same texts come again.
struct DecimalBounds {
  Text min;  // as given, when at most 255 bytes
  Text max;
  bool cached = false;
  ShownBounds shown;
  // The short ends at the scale of `scaledDigits` digits after the point,
  // when they are short and the digits of a value can reach them.
  bool scaled = false;
  std::uint32_t scaledDigits = 0;
  WideInteger scaledLower = 0;
  WideInteger scaledUpper = 0;
  Decimal lower;
  Decimal upper;
  NumberInterval interval;
};

constinit DecimalBounds decimalBounds;
constinit StreamedNumber streamedDecimal;
constinit Decimal heldDecimal;

// Sets decimalBounds for [min, max] unless they are set for it already.
void setDecimalBounds(std::string_view min, std::string_view max, const ValueName& name) {
  DecimalBounds& bounds = decimalBounds;
  if (bounds.cached && bounds.min.view() == min && bounds.max.view() == max) return;
  bounds.cached = false;
  bounds.scaled = false;
  const std::string_view texts[2] = {min, max};
  Decimal* const values[2] = {&bounds.lower, &bounds.upper};
  for (int i = 0; i < 2; ++i)
    if (values[i]->read(texts[i]) != DecimalRead::Number)
      finish(Fail, sayWith(boundNoNumber, texts[i], name.shown()));
  if (compare(bounds.lower, bounds.upper) > 0)
    finish(Fail, sayWith(emptyBounds, min, max, name.shown()));
  bounds.interval.setBetween(bounds.lower, bounds.upper);
  bounds.shown.min = shownBound(min);
  bounds.shown.max = shownBound(max);
  if (min.size() <= textLimit && max.size() <= textLimit) {
    bounds.min = min;
    bounds.max = max;
    bounds.cached = true;
  }
}

// What a decimal's fault says of its digits after the point.
Text digitsText(PointDigits digits) {
  Text text;
  if (digits.most == 0)
    text = say(noPoint);
  else if (digits.least == digits.most)
    text = digits.least == 1 ? Text(say(oneDigit))
                             : sayWith(exactDigits, decimalText(digits.least));
  else
    text = sayWith(digitRange, decimalText(digits.least), decimalText(digits.most));
  if (digits.exponent) text += say(exponentAllowed);
  return text;
}

constexpr double exactPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The double of significand x 10^-fractionDigits, negated when `negative`:
// the nearest for a significand below 2^53 (a quotient of two exact values).
double doubleOf(bool negative, std::uint64_t significand, std::uint32_t fractionDigits) {
  double value = static_cast<double>(significand);
  value = fractionDigits <= 22 ? value / exactPowers[fractionDigits]
                               : value * std::pow(10.0, -static_cast<double>(fractionDigits));
  return negative ? -value : value;
}

// What the slow reading of a decimal keeps to give its double: its first
// 255 bytes, and for a longer one its magnitude and first digits.
struct DecimalText {
  char head[textLimit] = {};
  std::size_t headLength = 0;
  std::uint64_t length = 0;
  std::int64_t integerDigits = 0;
  std::int64_t leadingZeros = 0;  // after the point, before the first significant digit
  std::uint64_t significand = 0;  // its first 19 significant digits
  std::int64_t significandDigits = 0;
  bool inExponent = false;
  bool exponentNegative = false;
  std::int64_t exponent = 0;  // saturated

  void take(unsigned char c, const StrictScanner& scanner) {
    if (headLength < sizeof head) head[headLength++] = static_cast<char>(c);
    ++length;
    const bool digit = c >= '0' && c <= '9';
    const StrictState state = scanner.state();
    if (state == StrictState::ExponentSign) exponentNegative = c == '-';
    if (state == StrictState::ExponentDigit) {
      if (exponent < (std::int64_t{1} << 40)) exponent = exponent * 10 + (c - '0');
      return;
    }
    if (!digit) return;
    if (state == StrictState::IntegerDigit) ++integerDigits;
    if (significandDigits == 0 && c == '0') {
      if (state == StrictState::FractionDigit) ++leadingZeros;
      return;
    }
    if (significandDigits < 19) {
      significand = significand * 10 + (c - '0');
      ++significandDigits;
    }
  }

  double value(bool negative) const {
    double result = 0;
    if (length <= sizeof head) return doubleOfText(std::string_view(head, headLength));
    const std::int64_t power = (integerDigits > 0 ? integerDigits : -leadingZeros) -
                               significandDigits + (exponentNegative ? -exponent : exponent);
    result = static_cast<double>(significand) * std::pow(10.0, static_cast<double>(power));
    return negative ? -result : result;
  }
};

constinit DecimalText slowDecimal;

// The rest of readToken past its fast step: its first `length` bytes of `window`
// are a run of the set, and the token goes on or is faulty.
[[gnu::noinline]] std::uint64_t tokenRest(TokenStream& stream, const CharSet& chars,
                                   std::uint64_t least, std::uint64_t most,
                                   const ValueName& name, Text* text,
                                   std::string_view window, std::size_t length) {
  const auto inSet = [&chars](unsigned char c) { return chars.contains(c); };
  TokenQuote quote;
  std::uint64_t total = 0;
  while (length > 0) {
    quote.addRun(window.data(), length);
    keep(text, window.data(), length);
    total += length;
    stream.takeBuffered(length - 1);
    if (stream.atEnd()) break;
    window = stream.window();
    length = runLength(window, inSet);
  }
  if (!stream.atEnd() && !endsStrictToken(stream.lookahead)) {
    const Text place = placeHere(stream);
    const Text why = byteReason(stream.lookahead);
    quoteRest(stream, quote);
    fault(stream, place, name,
          sayWith(expectedToken, lengths(least, most), shownCharSet(chars),
                  sayWith(quotedWhy, quote.shown(), why)));
  }
  if (total < least || total > most) {
    const Text got = total == 0 ? found(stream)
                                : sayWith(quotedWhy, quote.shown(),
                                          sayWith(lengthWhy, decimalText(static_cast<std::int64_t>(
                                                                 total))));
    fault(stream, placeOfMark(stream), name,
          sayWith(expectedToken, lengths(least, most), shownCharSet(chars), got));
  }
  if (recordingBounds)
    recordInteger(name, RecordedKind::Length, static_cast<std::int64_t>(total),
                  static_cast<std::int64_t>(least), static_cast<std::int64_t>(most));
  return total;
}

// The rest of readLine past its fast step: its first `length` bytes of `window`
// are a run of the set, and the line goes on or is faulty.
[[gnu::noinline]] std::uint64_t lineRest(TokenStream& stream, const CharSet& chars,
                                   std::uint64_t least, std::uint64_t most,
                                   const ValueName& name, Text* text,
                                   std::string_view window, std::size_t length) {
  const auto inLine = [&chars](unsigned char c) { return c != '\n' && chars.contains(c); };
  TokenQuote quote;
  std::uint64_t total = 0;
  while (length > 0) {
    quote.addRun(window.data(), length);
    keep(text, window.data(), length);
    total += length;
    stream.takeBuffered(length - 1);
    if (stream.atEnd()) break;
    window = stream.window();
    length = runLength(window, inLine);
  }
  const Text expected = lengths(least, most);
  if (stream.atEnd()) {
    const Text place = placeHere(stream);
    const Text got = total == 0 ? Text(say(gotEnd))
                                : sayWith(quotedWhy, quote.shown(), say(endBeforeNewline));
    fault(stream, place, name, sayWith(expectedLine, expected, shownCharSet(chars), got));
  }
  if (stream.lookahead != '\n') {
    const Text place = placeHere(stream);
    const unsigned char c = stream.lookahead;
    if (c == '\r') {
      const std::string_view after = stream.window();
      if (after.size() < 2 || after[1] == '\n')
        fault(stream, place, name,
              sayWith(expectedLine, expected, shownCharSet(chars), say(gotCrLineEnd)));
    }
    const Text why = byteReason(c);
    quoteRestOfLine(stream, quote);
    fault(stream, place, name,
          sayWith(expectedLine, expected, shownCharSet(chars),
                  sayWith(quotedWhy, quote.shown(), why)));
  }
  if (total < least || total > most) {
    const Text got =
        total == 0 ? Text(say(gotNewline))
                   : sayWith(quotedWhy, quote.shown(),
                             sayWith(lengthWhy, decimalText(static_cast<std::int64_t>(total))));
    fault(stream, placeOfMark(stream), name,
          sayWith(expectedLine, expected, shownCharSet(chars), got));
  }
  stream.place.takeLineFeed(stream.offset());
  stream.next();
  if (recordingBounds)
    recordInteger(name, RecordedKind::Length, static_cast<std::int64_t>(total),
                  static_cast<std::int64_t>(least), static_cast<std::int64_t>(most));
  return total;
}

// Sets decimalBounds' scaled ends for values of up to `digits` digits after
// the point, unless they are set for it; false when the short ends cannot
// be put at that scale below 10^37 (the exact ends then judge).
bool scaleEnds(const NumberInterval::ShortEnds& ends, std::uint32_t digits) {
  DecimalBounds& bounds = decimalBounds;
  if (bounds.scaled && bounds.scaledDigits == digits) return true;
  bounds.scaled = false;
  const std::int64_t power = ends.scale + static_cast<std::int64_t>(digits);
  if (!ends.valid || digits > 18 || power < 0 || power > 18) return false;
  const WideInteger limit = static_cast<WideInteger>(powersOfTen[18]) * powersOfTen[18];
  const WideInteger factor = powersOfTen[power];
  if (ends.lower <= -limit / factor || ends.upper >= limit / factor) return false;
  bounds.scaledLower = ends.lower * factor;
  bounds.scaledUpper = ends.upper * factor;
  bounds.scaledDigits = digits;
  bounds.scaled = true;
  return true;
}

// floor(value / 10^power) when `up` is false, else the ceiling; power >= 0.
WideInteger dividedByTens(WideInteger value, std::int64_t power, bool up) {
  if (power > 38) return value > 0 ? (up ? 1 : 0) : (value < 0 ? (up ? 0 : -1) : 0);
  WideInteger divisor = 1;
  for (std::int64_t p = 0; p < power; ++p) divisor *= 10;
  WideInteger quotient = value / divisor;  // towards zero
  const WideInteger rest = value % divisor;
  if (rest != 0 && (up ? value > 0 : value < 0)) quotient += up ? 1 : -1;
  return quotient;
}

// An end `end` x 10^power, rounded inwards (up for the lower end), held
// within [-10^18, 10^18]: the values the inline step takes lie inside that.
std::int64_t scaledEnd(WideInteger end, std::int64_t power, bool up) {
  const auto limit = static_cast<WideInteger>(powersOfTen[18]);
  WideInteger scaled = 0;
  if (power < 0) {
    scaled = dividedByTens(end, -power, up);
  } else if (end == 0) {
    scaled = 0;
  } else if (power > 18 || end > limit || end < -limit) {
    scaled = end > 0 ? limit : -limit;
  } else {
    scaled = end * static_cast<WideInteger>(powersOfTen[power]);  // below 10^36
  }
  if (scaled > limit) scaled = limit;
  if (scaled < -limit) scaled = -limit;
  return static_cast<std::int64_t>(scaled);
}

// Sets strictDetail::decimalSteps for [min, max] (decimalBounds holds them)
// and `digits`, or leaves them unready when the bounds' texts are longer
// than 16 bytes, the digits more than 15 or the ends not short.
void setDecimalSteps(std::string_view min, std::string_view max, PointDigits digits) {
  strictDetail::DecimalSteps& steps = strictDetail::decimalSteps;
  steps.ready = false;
  const NumberInterval::ShortEnds& ends = decimalBounds.interval.shortEnds();
  if (!ends.valid || min.size() > sizeof steps.min || max.size() > sizeof steps.max ||
      digits.most > 15)
    return;
  const std::int64_t power = ends.scale + static_cast<std::int64_t>(digits.most);
  steps.lower = scaledEnd(ends.lower, power, true);
  steps.upper = scaledEnd(ends.upper, power, false);
  steps.minSize = static_cast<std::uint8_t>(min.size());
  steps.maxSize = static_cast<std::uint8_t>(max.size());
  std::memcpy(steps.min, min.data(), min.size());
  std::memcpy(steps.max, max.data(), max.size());
  steps.least = digits.least;
  steps.most = digits.most;
  steps.ready = true;
}

// The rest of readDecimal past its fast step: any token, of any length,
// judged as it comes, or one whose fault is to be reported.
[[gnu::noinline]] double decimalRest(TokenStream& stream, std::string_view min,
                                     std::string_view max, const ValueName& name,
                                     PointDigits digits) {
  DecimalBounds& bounds = decimalBounds;
  const StrictForm form = digits.exponent ? StrictForm::Scientific : StrictForm::Decimal;
  const std::string_view window = stream.window();
  const NumberInterval::ShortEnds& ends = bounds.interval.shortEnds();
  if (window.size() >= strictShortWindow && ends.valid) {
    StrictShort value;
    const std::size_t length = readStrictShort(window.data(), form, value);
    if (length != 0 && endsStrictToken(static_cast<unsigned char>(window[length])) &&
        value.fractionDigits >= digits.least && value.fractionDigits <= digits.most) {
      const ShortValue shortValue = {value.negative, value.significand,
                                     -static_cast<std::int64_t>(value.fractionDigits)};
      if (shortWithin(shortValue, ends)) {
        stream.stepInWindow(length);
        const double result = doubleOf(value.negative, value.significand, value.fractionDigits);
        if (recordingBounds && !name.empty())
          recordNumber(name, window.substr(0, length), length, result,
                       compare(shortValue, ends.lower, ends.scale),
                       compare(shortValue, ends.upper, ends.scale), min, max);
        return result;
      }
    }
  }
  // Any other token, of any length, judged as it comes.
  StrictScanner scanner(form);
  TokenQuote quote;
  DecimalText& text = slowDecimal;
  text = DecimalText{};
  streamedDecimal.start(bounds.interval);
  const bool atStart = startsWithByteOrderMark(stream);
  while (!stream.atEnd()) {
    const std::string_view bytes = stream.window();
    const std::size_t length = runLength(bytes, [](unsigned char c) { return !endsStrictToken(c); });
    if (length == 0) break;
    for (std::size_t i = 0; i < length; ++i) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (scanner.state() == StrictState::Fault) {
        text.length += length - i;
        break;
      }
      scanner.take(c);
      text.take(c, scanner);
    }
    streamedDecimal.take(bytes.data(), length);
    quote.addRun(bytes.data(), length);
    stream.takeBuffered(length - 1);
  }
  const Text expected = digitsText(digits);
  StrictFault strict = scanner.fault();
  if (strict != StrictFault::None) {
    const Text place = placeOfMark(stream);
    const bool atEnd = stream.atEnd();
    const Text got = quote.size() == 0
                         ? found(stream)
                         : sayWith(quotedWhy, quote.shown(),
                                   reasonOf(scanner, strict, atEnd, atStart, quote));
    fault(stream, place, name,
          sayWith(expectedDecimal, bounds.shown.min, bounds.shown.max, got, expected));
  }
  const std::uint64_t fractionDigits = scanner.fractionDigits();
  if (fractionDigits < digits.least || fractionDigits > digits.most) {
    Text why;
    appendInteger(why, static_cast<std::int64_t>(fractionDigits));
    const Text got = sayWith(quotedWhy, quote.shown(),
                             fractionDigits == 1 ? Text(say(oneDigit))
                                                 : sayWith(exactDigits, why));
    fault(stream, placeOfMark(stream), name,
          sayWith(expectedDecimal, bounds.shown.min, bounds.shown.max, got, expected));
  }
  if (!streamedDecimal.result().within)
    fault(stream, placeOfMark(stream), name,
          sayWith(expectedDecimal, bounds.shown.min, bounds.shown.max, quoted(quote), expected));
  const double result = text.value(scanner.negative());
  if (recordingBounds && !name.empty()) {
    int orders[2] = {1, -1};  // a value too long to hold reaches no bound
    if (text.length <= sizeof text.head &&
        heldDecimal.read(std::string_view(text.head, text.headLength)) == DecimalRead::Number) {
      orders[0] = compare(heldDecimal, bounds.lower);
      orders[1] = compare(heldDecimal, bounds.upper);
    }
    recordNumber(name, std::string_view(text.head, text.headLength), text.length, result,
                 orders[0], orders[1], min, max);
  }
  return result;
}

}  // namespace

constinit strictDetail::DecimalSteps strictDetail::decimalSteps;
constinit strictDetail::PreparedSet strictDetail::preparedSet;

void strictDetail::prepareAnew(const CharSet& chars) {
  PreparedSet& prepared = preparedSet;
  prepared = PreparedSet{};
  prepared.set = chars;
  prepared.prepared = true;
#if defined(__SSE2__)
  if (chars.contains(EndMarker)) return;
  int ranges = 0;
  for (unsigned code = 0; code < 256;) {
    if (!chars.contains(static_cast<unsigned char>(code))) {
      ++code;
      continue;
    }
    unsigned last = code;
    while (last < 255 && chars.contains(static_cast<unsigned char>(last + 1))) ++last;
    if (ranges == 4) return;
    std::memset(prepared.lows[ranges], static_cast<int>(code), 16);
    std::memset(prepared.spans[ranges], static_cast<int>(last - code), 16);
    std::memset(prepared.moves[ranges], static_cast<int>((0x80 - code) & 0xFF), 16);
    std::memset(prepared.limits[ranges], static_cast<int>((0x80 + last - code) & 0xFF), 16);
    ++ranges;
    code = last + 1;
  }
  prepared.ranges = ranges;
  prepared.lineSet = ranges > 0 && !chars.contains('\n');
#endif
}

// ---- The readers --------------------------------------------------------------

namespace {

// Works out the buffer's fast limit for the inline steps that follow this
// slow one, unless bounds are being recorded: every read then takes its slow
// step, which records it.
void prepareFast(TokenStream& stream) {
  if (!recordingBounds) stream.prepareFastSteps();
}

}  // namespace

void strictDetail::readSpace(TokenStream& stream) {
  prepareFast(stream);
  if (!stream.atEnd() && stream.lookahead == ' ') {
    stream.next();
    return;
  }
  const Text place = placeHere(stream);
  fault(stream, place, {}, sayWith(expectedSpace, found(stream)));
}

void strictDetail::readNewline(TokenStream& stream) {
  prepareFast(stream);
  if (!stream.atEnd() && stream.lookahead == '\n') {
    stream.place.takeLineFeed(stream.offset());
    stream.next();
    return;
  }
  const Text place = placeHere(stream);
  fault(stream, place, {}, sayWith(expectedNewline, found(stream)));
}

void readEnd(TokenStream& stream) {
  if (stream.atEnd()) return;
  const Text place = placeHere(stream);
  fault(stream, place, {}, sayWith(extraData, found(stream)));
}

std::int64_t strictDetail::readInteger(TokenStream& stream, std::int64_t min, std::int64_t max,
                                       const ValueName& name) {
  prepareFast(stream);
  stream.place.setMark(stream.offset());
  const std::string_view window = stream.window();
  std::int64_t value = 0;
  std::size_t length = 0;
  if (window.size() >= strictShortWindow && min <= max &&
      (length = readStrictInteger(window.data(), value)) != 0 && value >= min &&
      value <= max) {
    stream.stepInWindow(length);
    if (recordingBounds) recordInteger(name, RecordedKind::Integer, value, min, max);
    return value;
  }
  IntegerBound bounds[2];
  boundsOf(min, max, name, bounds);
  const ShownBounds shown = {shownBound(decimalText(min)), shownBound(decimalText(max))};
  const IntegerText read = integerToken(stream, bounds, shown, name);
  if (recordingBounds) recordInteger(name, RecordedKind::Integer, read.value, min, max);
  return read.value;
}

IntegerText readInteger(TokenStream& stream, std::string_view min, std::string_view max,
                        const ValueName& name) {
  prepareFast(stream);
  stream.place.setMark(stream.offset());
  IntegerBound bounds[2];
  const std::string_view texts[2] = {min, max};
  for (int b = 0; b < 2; ++b) {
    if (strictFault(texts[b], StrictForm::Integer) != StrictFault::None)
      finish(Fail, sayWith(boundNoInteger, texts[b], name.shown()));
    bounds[b].negative = texts[b][0] == '-';
    bounds[b].digits = texts[b].substr(bounds[b].negative ? 1 : 0);
  }
  const std::size_t lengths[2] = {bounds[0].digits.size(), bounds[1].digits.size()};
  const int magnitudeOrder =
      lengths[0] != lengths[1] ? (lengths[0] < lengths[1] ? -1 : 1)
                               : bounds[0].digits.compare(bounds[1].digits) < 0 ? -1
                               : bounds[0].digits == bounds[1].digits           ? 0
                                                                                : 1;
  if (signedOrder(bounds[0].negative, magnitudeOrder, bounds[1]) > 0)
    finish(Fail, sayWith(emptyBounds, min, max, name.shown()));
  const ShownBounds shown = {shownBound(min), shownBound(max)};
  IntegerText read = integerToken(stream, bounds, shown, name);
  if (recordingBounds && !name.empty()) {
    const auto equal = [&](int b) {
      return read.length == texts[b].size() && read.text.view() == texts[b];
    };
    recordNumber(name, read.text, read.length,
                 read.fits ? static_cast<double>(read.value) : doubleOfText(read.text),
                 equal(0) ? 0 : 1, equal(1) ? 0 : -1, min, max);
  }
  return read;
}

double strictDetail::readDecimal(TokenStream& stream, std::string_view min,
                                 std::string_view max, const ValueName& name,
                                 PointDigits digits) {
  prepareFast(stream);
  stream.place.setMark(stream.offset());
  setDecimalBounds(min, max, name);
  const DecimalBounds& bounds = decimalBounds;
  if (!decimalSteps.serves(min, max, digits)) setDecimalSteps(min, max, digits);
  const std::string_view window = stream.window();
  if (window.size() >= strictShortWindow && !recordingBounds &&
      scaleEnds(bounds.interval.shortEnds(), digits.most)) {
    StrictShort value;
    const std::size_t length = readStrictShort(
        window.data(), digits.exponent ? StrictForm::Scientific : StrictForm::Decimal, value);
    if (length != 0 && endsStrictToken(static_cast<unsigned char>(window[length])) &&
        value.fractionDigits >= digits.least && value.fractionDigits <= digits.most) {
      // At most 18 digits, times at most 10^18: below 10^36.
      WideInteger scaled = static_cast<WideInteger>(value.significand) *
                           static_cast<WideInteger>(
                               powersOfTen[digits.most - value.fractionDigits]);
      if (value.negative) scaled = -scaled;
      if (scaled >= bounds.scaledLower && scaled <= bounds.scaledUpper) {
        stream.stepInWindow(length);
        return doubleOf(value.negative, value.significand, value.fractionDigits);
      }
    }
  }
  return decimalRest(stream, min, max, name, digits);
}

std::uint64_t readToken(TokenStream& stream, const CharSet& chars, std::uint64_t least,
                        std::uint64_t most, const ValueName& name, Text* text) {
  prepareFast(stream);
  stream.place.setMark(stream.offset());
  if (text != nullptr) text->clear();
  const auto inSet = [&chars](unsigned char c) { return chars.contains(c); };
  std::string_view window = stream.window();
  std::size_t length = 0;
  std::size_t lineEnd = 0;
  if (!wideRun(prepare(chars), window, length, lineEnd) || length == 32)
    length = runLength(window, inSet);
  if (length < window.size() && endsStrictToken(static_cast<unsigned char>(window[length])) &&
      length >= least && length <= most) {
    keep(text, window.data(), length);
    stream.stepInWindow(length);
    if (recordingBounds)
      recordInteger(name, RecordedKind::Length, static_cast<std::int64_t>(length),
                    static_cast<std::int64_t>(least), static_cast<std::int64_t>(most));
    return length;
  }
  return tokenRest(stream, chars, least, most, name, text, window, length);
}

std::uint64_t strictDetail::readLine(TokenStream& stream, const CharSet& chars,
                                    std::uint64_t least, std::uint64_t most,
                                    const ValueName& name, Text* text) {
  prepareFast(stream);
  const std::int64_t start = stream.offset();
  stream.place.setMark(start);
  if (start == stream.place.line.start) {
    // At the start of a line the mark is at column 1, known now.
    stream.place.markCounted = true;
    stream.place.markCharacters = 0;
  }
  if (text != nullptr) text->clear();
  const auto inLine = [&chars](unsigned char c) { return c != '\n' && chars.contains(c); };
  std::string_view window = stream.window();
  std::size_t length = 0;
  std::size_t lineEnd = 0;
  if (wideRun(prepare(chars), window, length, lineEnd) && lineEnd < 32 && length >= lineEnd)
    length = lineEnd;
  else
    length = runLength(window, inLine);
  if (length + 1 < window.size() && window[length] == '\n' &&
      window[length + 1] != EndMarker && length >= least && length <= most) {
    keep(text, window.data(), length);
    stream.place.takeLineFeed(stream.offset() + static_cast<std::int64_t>(length));
    stream.stepInWindow(length + 1);
    if (recordingBounds)
      recordInteger(name, RecordedKind::Length, static_cast<std::int64_t>(length),
                    static_cast<std::int64_t>(least), static_cast<std::int64_t>(most));
    return length;
  }
  return lineRest(stream, chars, least, most, name, text, window, length);
}

void invalid(TokenStream& stream, std::string_view text) {
  const Text place = placeOfMark(stream);
  fault(stream, place, {}, spelledName(text));
}

}  // namespace intcheck
