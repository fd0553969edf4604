// SPDX-License-Identifier: MIT
#include "verify/validator_probes.h"

#include <algorithm>
#include <utility>

namespace intcheck::verify {
namespace {

// Plans the probes an input validator is run on and describes the bytes of each as pieces, so a
// valid file is never held whole. The probe list fixes names, families and order from the number
// of valid files alone. A scanner then reads one file block by block and records where its first
// line end, tokens and numbers lie; finish must come after the last block. The resulting shape and
// a seed give each probe's recipe, either pieces or the reason the file cannot give that probe.
// Integers are compared and incremented as decimal text, so their length has no limit.
constexpr bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

// An integer -?[0-9]+ as its sign and its digits without leading zeros; 0
// (and -0) is no digits and no sign.
struct Magnitude {
  bool negative = false;
  // A view into the caller's bytes, which must outlive it.
  std::string_view digits;
};

// Gives -007 as negative with digits 7, and -000 as no digits with the sign dropped, so both zeros
// come out the same.
Magnitude magnitudeOf(std::string_view integer) {
  Magnitude value;
  value.negative = !integer.empty() && integer.front() == '-';
  if (value.negative) integer.remove_prefix(1);
  const std::size_t significant = integer.find_first_not_of('0');
  value.digits = significant == std::string_view::npos ? std::string_view()
                                                       : integer.substr(significant);
  if (value.digits.empty()) value.negative = false;
  return value;
}

}  // namespace

std::vector<InputProbe> validatorProbeList(std::size_t validFiles) {
  std::vector<InputProbe> probes;
  // The index kept in a probe counts from 0 while the number in its name counts from 1.
  const auto add = [&](std::string name, Family family, InputMaking making, std::size_t file) {
    probes.push_back(InputProbe{std::move(name), family, making, file});
  };
  for (std::size_t i = 0; i < validFiles; ++i)
    add("accept:file:" + std::to_string(i + 1), Family::MustAccept, InputMaking::File, i);
  add("reject:empty", Family::ShouldReject, InputMaking::Empty, 0);
  add("reject:random", Family::MustReject, InputMaking::Random, 0);
  add("reject:printable", Family::ShouldReject, InputMaking::Printable, 0);

  struct Made {
    const char* name;
    Family family;
    InputMaking making;
  };
  // The order here is the order in which each file's probes are listed.
  static constexpr Made fromEachFile[] = {
      {"reject:crlf", Family::MustReject, InputMaking::Crlf},
      {"reject:trailing-space", Family::MustReject, InputMaking::TrailingSpace},
      {"reject:double-space", Family::MustReject, InputMaking::DoubleSpace},
      {"reject:blank-line", Family::MustReject, InputMaking::BlankLine},
      {"reject:no-final-newline", Family::ShouldReject, InputMaking::NoFinalNewline},
      {"reject:junk-after", Family::MustReject, InputMaking::JunkAfter},
      {"reject:nul", Family::MustReject, InputMaking::Nul},
      {"reject:bom", Family::MustReject, InputMaking::Bom},
      {"reject:leading-zero", Family::ShouldReject, InputMaking::LeadingZero},
      {"reject:plus", Family::ShouldReject, InputMaking::Plus},
      {"reject:negative-zero", Family::ShouldReject, InputMaking::NegativeZero},
      {"reject:trailing-zero", Family::ShouldReject, InputMaking::TrailingZero},
      {"reject:bound", Family::ShouldReject, InputMaking::Bound},
      {"survive:huge", Family::MustSurvive, InputMaking::Huge},
  };
  // Two valid files give 2 accept probes, 3 that no file changes, 14 for each file and steady: 34
  // in all.
  for (std::size_t i = 0; i < validFiles; ++i) {
    const std::string suffix = i == 0 ? "" : ":" + std::to_string(i + 1);
    for (const Made& made : fromEachFile) add(made.name + suffix, made.family, made.making, i);
  }
  add("steady", Family::Steady, InputMaking::Again, 0);
  return probes;
}

// All that is known between bytes lives in members, so a token, a CR LF or a pair of spaces may be
// split between two blocks.
void InputScanner::feed(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++at_) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // In "a  b c" the space at 1 becomes the candidate and is dropped at the second space, which
    // has a space before it; the one at 4 is confirmed by the c.
    if (!shape_.firstSingleSpace) {
      // A space is single once the byte after it is no space.
      if (spaceCandidate_ && byte != ' ') shape_.firstSingleSpace = spaceCandidate_;
      spaceCandidate_.reset();
      if (byte == ' ' && previous_ != ' ') spaceCandidate_ = at_;
    }
    // A carriage return just before the line feed belongs to the line end: "7\r\n" gives the span
    // from 1 to 3.
    if (byte == '\n' && !shape_.firstLineEnd)
      shape_.firstLineEnd = Span{previous_ == '\r' ? at_ - 1 : at_, at_ + 1};

    if (isBlank(byte)) {
      // The position is still that of the blank here, which is the token's exclusive end.
      if (inside_) endToken();
    } else {
      if (!inside_) {
        inside_ = true;
        tokenStart_ = at_;
        state_ = TokenState::Start;
      }
      // Stops at the limit so that a huge first token takes no more memory; endToken drops the
      // partial bytes of a longer one.
      if (!shape_.firstToken && at_ - tokenStart_ < heldTokenLimit)
        shape_.firstTokenBytes += static_cast<char>(byte);
      using State = TokenState;
      const bool digit = isDigit(byte);
      // Other is never left before the token ends. "-" alone stays in Minus and "12." in Point, so
      // neither counts as a number.
      switch (state_) {
        case State::Start:
          state_ = byte == '-' ? State::Minus : digit ? State::Digits : State::Other;
          break;
        case State::Minus: state_ = digit ? State::Digits : State::Other; break;
        case State::Digits:
          state_ = digit ? State::Digits : byte == '.' ? State::Point : State::Other;
          break;
        case State::Point:
        case State::Fraction: state_ = digit ? State::Fraction : State::Other; break;
        default: break;
      }
      // The first byte that rules out an integer frees what was held, so 1.5 keeps nothing from
      // its point on.
      if (state_ == State::Minus || state_ == State::Digits)
        integer_ += static_cast<char>(byte);
      else
        integer_.clear();
    }
    previous_ = byte;
  }
}

void InputScanner::endToken() {
  inside_ = false;
  const Span span{tokenStart_, at_};
  if (!shape_.firstToken) {
    shape_.firstToken = span;
    if (span.end - span.start > heldTokenLimit) shape_.firstTokenBytes.clear();
  }
  if (state_ == TokenState::Digits) {
    // Digits is reached only by reading a digit, so the held text is not empty.
    const bool negative = integer_.front() == '-';
    if (!shape_.firstInteger) shape_.firstInteger = IntegerMark{span, negative};
    if (!negative && !shape_.firstUnsigned) shape_.firstUnsigned = span;
    // Compares the bytes, not the value: 00 and -0 do not count.
    if (integer_ == "0" && !shape_.firstZero) shape_.firstZero = span;
    // Strictly greater, so of 7 and a later 007 the first stays. The swap leaves the old largest
    // in the held text, so the test for "0" has to come before it.
    if (!shape_.largest || compareIntegers(integer_, shape_.largestBytes) > 0) {
      shape_.largest = span;
      shape_.largestBytes.swap(integer_);
    }
  }
  if (state_ == TokenState::Fraction && !shape_.firstDecimal) shape_.firstDecimal = span;
  integer_.clear();
}

InputShape InputScanner::finish() {
  // A last token with no blank after it is still open and would otherwise be missing from the
  // shape.
  if (inside_) endToken();
  // A space at the very end has nothing after it.
  if (!shape_.firstSingleSpace && spaceCandidate_) shape_.firstSingleSpace = spaceCandidate_;
  shape_.size = at_;
  shape_.endsWithLineFeed = at_ > 0 && previous_ == '\n';
  return std::move(shape_);
}

// Without leading zeros the longer number is the larger, and equal lengths compare as text. For
// -12 and -5 the magnitudes give 1, which the minus sign turns into -1.
int compareIntegers(std::string_view a, std::string_view b) {
  const Magnitude x = magnitudeOf(a);
  const Magnitude y = magnitudeOf(b);
  if (x.negative != y.negative) return x.negative ? -1 : 1;
  int order = 0;
  if (x.digits.size() != y.digits.size())
    order = x.digits.size() < y.digits.size() ? -1 : 1;
  else
    order = x.digits.compare(y.digits) < 0 ? -1 : x.digits.compare(y.digits) > 0 ? 1 : 0;
  return x.negative ? -order : order;
}

std::string plusOne(std::string_view integer) {
  const Magnitude value = magnitudeOf(integer);
  std::string digits(value.digits);
  if (!value.negative) {
    // The trailing 9s become 0s and carry into the digit before them, or
    // into a new leading 1.
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    // Also the way for zero, which has no digits: it becomes 1. 99 has become 00 and gets its 1 in
    // front, while 199 goes the other way to 200.
    if (at == 0)
      digits.insert(digits.begin(), '1');
    else
      ++digits[at - 1];
    return digits;
  }
  // -(m - 1) for a magnitude m of at least 1: the trailing 0s become 9s and
  // borrow from the digit before them, which is not 0.
  std::size_t at = digits.size();
  while (digits[at - 1] == '0') digits[--at] = '9';
  --digits[at - 1];
  // -100 has become 099 here and loses its zero to give -99; -1 has become 0 and must not keep its
  // sign.
  const std::size_t significant = digits.find_first_not_of('0');
  if (significant == std::string::npos) return "0";
  return "-" + digits.substr(significant);
}

std::string printableBytes(std::size_t count, std::uint64_t seed) {
  std::string bytes = randomBytes(count, seed + 1);
  // The cast to unsigned keeps the remainder from going negative where char is signed. Byte 94
  // gives a tilde and 95 a space again.
  for (char& byte : bytes) byte = static_cast<char>(' ' + static_cast<unsigned char>(byte) % 95);
  return bytes;
}

Recipe inputRecipeFor(InputMaking making, const InputShape& shape, std::uint64_t seed) {
  const std::uint64_t size = shape.size;
  const Piece whole = Piece::range(0, size);
  // Splits the file at an offset without dropping a byte; the offset may be 0 or the size, which
  // leaves one range empty.
  const auto insertedAt = [&](std::uint64_t at, std::string bytes) {
    return Recipe{{Piece::range(0, at), Piece::text(std::move(bytes)), Piece::range(at, size)},
                  ""};
  };
  const auto without = [](std::string why) { return Recipe{{}, std::move(why)}; };
  switch (making) {
    case InputMaking::Empty:
      // No pieces but no reason either: an empty reason is what tells an empty probe from one the
      // file cannot give.
      return Recipe{{}, ""};
    case InputMaking::Random:
      return Recipe{{Piece::text(randomBytes(1024, seed))}, ""};
    case InputMaking::Printable:
      return Recipe{{Piece::text(printableBytes(1024, seed))}, ""};
    case InputMaking::Crlf:
      if (!shape.firstLineEnd) return without("the file has no line feed");
      return Recipe{{Piece::rewritten(Rewrite::Crlf)}, ""};
    case InputMaking::TrailingSpace:
      if (!shape.firstLineEnd) return without("the file has no line feed");
      // The start lies before a carriage return, so the space follows the line's text and the CR
      // LF stays whole.
      return insertedAt(shape.firstLineEnd->start, " ");
    case InputMaking::DoubleSpace:
      if (!shape.firstSingleSpace) return without("the file has no single space");
      return insertedAt(*shape.firstSingleSpace, " ");
    case InputMaking::BlankLine:
      if (!shape.firstLineEnd) return without("the file has no line feed");
      // The two ranges overlap on the line end: "ab\ncd" gives "ab\n" and then "\ncd".
      return Recipe{{Piece::range(0, shape.firstLineEnd->end),
                     Piece::range(shape.firstLineEnd->start, size)},
                    ""};
    case InputMaking::NoFinalNewline:
      if (!shape.endsWithLineFeed) return without("the file does not end in a line feed");
      // The size is at least 1 here, since the file ends in a line feed. Only that byte goes; a
      // carriage return before it stays.
      return Recipe{{Piece::range(0, size - 1)}, ""};
    case InputMaking::JunkAfter:
      return Recipe{{whole, Piece::text(printableBytes(junkSize, seed))}, ""};
    case InputMaking::Nul:
      if (!shape.firstToken) return without("the file has no token");
      // Built by count, because a literal holding only a NUL would convert to an empty string.
      return insertedAt(shape.firstToken->end, std::string(1, '\0'));
    case InputMaking::Bom:
      return Recipe{{Piece::text("\xEF\xBB\xBF"), whole}, ""};
    case InputMaking::LeadingZero:
      if (!shape.firstInteger) return without("the file has no integer");
      // Steps over the minus sign, so -5 becomes -05 and not 0-5.
      return insertedAt(shape.firstInteger->token.start + (shape.firstInteger->negative ? 1 : 0),
                        "0");
    case InputMaking::Plus:
      if (!shape.firstUnsigned) return without("the file has no integer without a minus sign");
      return insertedAt(shape.firstUnsigned->start, "+");
    case InputMaking::NegativeZero:
      if (!shape.firstZero) return without("the file has no token 0");
      return insertedAt(shape.firstZero->start, "-");
    case InputMaking::TrailingZero:
      if (!shape.firstDecimal)
        return without("the file has no decimal (digits, a point and digits)");
      return insertedAt(shape.firstDecimal->end, "0");
    case InputMaking::Bound:
      if (!shape.largest) return without("the file has no integer");
      // The new text may differ in length from the old: 999 becomes 1000 and 007 becomes 8.
      return Recipe{{Piece::range(0, shape.largest->start),
                     Piece::text(plusOne(shape.largestBytes)),
                     Piece::range(shape.largest->end, size)},
                    ""};
    default:
      return Recipe{{whole}, ""};
  }
}

// Whole copies only, so the unit may pass the limit by less than one token: a token of 3 bytes is
// repeated 21846 times, to 65538 bytes.
std::string hugeUnit(const InputShape& shape) {
  if (!shape.firstToken || shape.firstTokenBytes.empty()) return "";
  const std::string& token = shape.firstTokenBytes;
  std::string unit;
  unit.reserve(static_cast<std::size_t>(heldTokenLimit) + token.size());
  while (unit.size() < heldTokenLimit) unit += token;
  return unit;
}

Recipe repeatedRange(Span unit, std::uint64_t size) {
  Recipe recipe;
  const std::uint64_t length = unit.end - unit.start;
  // With a length of 0 the loop below would never advance.
  if (length == 0) return recipe;
  // A unit from 4 to 7 and a size of 8 give the ranges 4 to 7, 4 to 7 and 4 to 6.
  for (std::uint64_t at = 0; at < size; at += length)
    recipe.pieces.push_back(Piece::range(unit.start, unit.start + std::min(length, size - at)));
  return recipe;
}

}  // namespace intcheck::verify
