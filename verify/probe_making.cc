// SPDX-License-Identifier: MIT
#include "verify/probe_making.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace intcheck::verify {
namespace {

// Scans a right output once into offsets and a few saved digits, turns these into a list of pieces
// for each probe, and renders the pieces in bounded blocks. ShapeScanner takes the bytes through
// feed, and finish must come last because it closes a token that runs to the end. The recipes hold
// offsets rather than content, so renderRecipe must be given a reader over the same bytes that
// were scanned. A recipe with no pieces can be a valid empty probe; only a filled notApplicable
// says that none can be made.
constexpr bool isDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

constexpr bool isLetterOrDigit(unsigned char byte) {
  return isDigit(byte) || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

// It has ten digits, so adding it to the last ten digits of a token carries at most 1 into the
// higher ones, and subtracting it borrows at most 1.
constexpr std::uint64_t twoTo32 = 4294967296ULL;
// One more than the largest ten-digit value: the worth of one unit of the high part.
constexpr std::uint64_t tenTo10 = 10000000000ULL;

}  // namespace

// All state lives in members, so a token, a CR LF pair or a number may be split between two calls.
void ShapeScanner::feed(const char* bytes, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, ++at_) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (isBlank(byte)) {
      // at_ is the blank's own position here, which makes it the exclusive end of the token.
      if (inside_) endToken();
      // Only the first line feed decides the style: "1\r\n2\n" counts as CR LF, "1\n2\r\n" does
      // not.
      if (byte == '\n' && !sawLineFeed_) {
        sawLineFeed_ = true;
        shape_.crlf = previous_ == '\r';
      }
    } else {
      if (!inside_) startToken();
      inToken(byte);
    }
    // Any other byte, a space included, breaks the run: in "5\n \n" the trailing run starts at 3,
    // not at 1.
    if (byte == '\n' || byte == '\r') {
      if (!inLineEnds_) lineEndsStart_ = at_;
      inLineEnds_ = true;
    } else {
      inLineEnds_ = false;
    }
    // Set last, since the line feed test above needs the byte before this one, possibly from an
    // earlier block.
    previous_ = byte;
  }
}

void ShapeScanner::startToken() {
  inside_ = true;
  tokenStart_ = at_;
  // The integer attempt starts afresh with each token until one succeeds; after that the stored
  // integer must stay untouched. The number state needs no reset, as only the first token is read
  // by scanNumber.
  if (!shape_.firstInteger) {
    integerValid_ = true;
    integer_ = IntegerToken();
    integer_.token.start = at_;
    digitCount_ = 0;
    significantSeen_ = false;
  }
}

// Runs two independent readings of the same byte: the first token against the number grammar, and
// the current token as a plain integer while none has been found.
void ShapeScanner::inToken(unsigned char byte) {
  if (!firstDone_) {
    if (!shape_.firstLetter && isLetterOrDigit(byte)) {
      shape_.firstLetter = at_;
      shape_.firstLetterByte = static_cast<char>(byte);
    }
    scanNumber(byte);
  }

  if (shape_.firstInteger || !integerValid_) return;
  // A sign counts only as the token's first byte. Elsewhere it fails the digit test below, so
  // "1-2" is no integer.
  if (at_ == integer_.token.start && (byte == '+' || byte == '-')) {
    integer_.sign = static_cast<char>(byte);
    return;
  }
  if (!isDigit(byte)) {
    integerValid_ = false;
    return;
  }
  // Counts leading zeros too, because the ring is addressed by a digit's place in the token, not
  // by its significance.
  const std::uint64_t index = digitCount_++;
  if (!significantSeen_ && byte != '0') {
    significantSeen_ = true;
    integer_.significantStart = at_;
  }
  // For 123456789012 at position 0, the eleventh digit pushes out the 1 at 0 and the twelfth the 2
  // at 1. The high part is then 12 and the ring holds 3456789012.
  if (index >= 10) {
    // The digit ten places back leaves the last ten: it is of the high part
    // now, unless it is a leading zero.
    const char dropped = ring_[index % 10];
    const std::uint64_t droppedAt = at_ - 10;
    if (significantSeen_ && droppedAt >= integer_.significantStart) {
      // Overwritten as digits leave, so each mark ends at the rightmost fitting digit: where a
      // carry, or a borrow in the next line, comes to rest.
      if (dropped != '9') integer_.lastNonNineHigh = DigitMark{droppedAt, dropped};
      if (dropped != '0') integer_.lastNonZeroHigh = DigitMark{droppedAt, dropped};
    }
  }
  // Stored only now, because this slot held the dropped digit read above.
  ring_[index % 10] = static_cast<char>(byte);
}

// Steps a state machine by one byte. "1.5e-7" goes through Integer, PointAfter, Fraction,
// ExponentMark, ExponentSign and Exponent; whether the last state makes a number is left to
// endToken.
void ShapeScanner::scanNumber(unsigned char byte) {
  using State = NumberState;
  const bool digit = isDigit(byte);
  const bool sign = byte == '+' || byte == '-';
  const bool mark = byte == 'e' || byte == 'E';
  const State before = numberState_;
  // Any byte a state does not expect leads here, and no case leads out again, so one bad byte
  // settles the whole token.
  State next = State::NoNumber;
  switch (before) {
    case State::Start:
    case State::Sign:
      if (before == State::Start && sign) {
        next = State::Sign;
      } else if (digit || byte == '.') {
        // Also set for a bare point, where start and end stay equal; firstChangedRecipe takes that
        // as a missing integer part.
        number_.integerStart = at_;
        number_.integerEnd = at_;
        next = digit ? State::Integer : State::PointAlone;
      }
      break;
    case State::Integer:
      next = digit ? State::Integer : byte == '.' ? State::PointAfter
                                    : mark        ? State::ExponentMark
                                                  : State::NoNumber;
      break;
    case State::PointAfter:
    case State::Fraction:
      next = digit ? State::Fraction : mark ? State::ExponentMark : State::NoNumber;
      break;
    case State::PointAlone:
      if (digit) next = State::Fraction;
      break;
    case State::ExponentMark:
      if (sign) {
        next = State::ExponentSign;
        // Only noted here: it becomes exponentMinus at the token's end, if a digit of the exponent
        // is not 0.
        if (byte == '-') exponentSign_ = at_;
      } else if (digit) {
        next = State::Exponent;
      }
      break;
    case State::ExponentSign:
    case State::Exponent:
      if (digit) next = State::Exponent;
      break;
    default:
      break;
  }
  numberState_ = next;
  if (next == State::Integer) {
    number_.integerEnd = at_ + 1;
    // Keeps the first digit that is not 0: in 0070 the 7 at offset 2.
    if (!number_.leading && byte != '0') number_.leading = DigitMark{at_, static_cast<char>(byte)};
  }
  if (next == State::Exponent && byte != '0') exponentNonZero_ = true;
}

// Called with at_ just past the token, either on the blank after it or at the end of the output.
void ShapeScanner::endToken() {
  inside_ = false;
  const Span span{tokenStart_, at_};
  if (!firstDone_) {
    firstDone_ = true;
    shape_.firstToken = span;
    using State = NumberState;
    // The states in which a number may stop. "-", "." and "1e" end in others and leave firstNumber
    // empty.
    if (numberState_ == State::Integer || numberState_ == State::PointAfter ||
        numberState_ == State::Fraction || numberState_ == State::Exponent) {
      // An exponent such as e-0 is left out, since turning its sign would change nothing.
      if (exponentSign_ && exponentNonZero_) number_.exponentMinus = exponentSign_;
      shape_.firstNumber = number_;
    }
  }
  // Must read the old last token before the next line replaces it. For "3 14\n" the cut is 1 and
  // the last token is [2, 4).
  shape_.lastTokenCut = shape_.lastToken ? shape_.lastToken->end : 0;
  shape_.lastToken = span;
  // The digit count rules out a token that is a sign alone, which never clears integerValid_.
  if (!shape_.firstInteger && integerValid_ && digitCount_ > 0) {
    integer_.token = span;
    integer_.digitsEnd = at_;
    // A token of zeros gets a significant length of 0, which overflowRecipe handles as its short
    // case with the value 0.
    if (!significantSeen_) integer_.significantStart = at_;
    const std::uint64_t kept = std::min<std::uint64_t>(digitCount_, 10);
    // Reads the ring from the oldest digit: with 12 digits k runs from 2 to 11, that is slots 2 to
    // 9, then 0 and 1.
    for (std::uint64_t k = digitCount_ - kept; k < digitCount_; ++k)
      integer_.lowDigits += ring_[k % 10];
    shape_.firstInteger = integer_;
  }
}

RightShape ShapeScanner::finish() {
  // No blank follows a token that touches the end, so feed has not closed it.
  if (inside_) endToken();
  shape_.size = at_;
  shape_.trailingLineEnds = inLineEnds_ ? lineEndsStart_ : at_;
  shape_.endsWithLineFeed = at_ > 0 && previous_ == '\n';
  return shape_;
}

// An output without any line feed leaves crlf false and so gets a plain line feed.
std::string lineEndOf(const RightShape& shape) { return shape.crlf ? "\r\n" : "\n"; }

// Each of these makers sets just the fields that its kind is rendered from; the others keep their
// defaults.
Piece Piece::range(std::uint64_t from, std::uint64_t to) {
  Piece piece;
  piece.kind = Kind::Range;
  piece.from = from;
  piece.to = to;
  return piece;
}

Piece Piece::text(std::string bytes) {
  Piece piece;
  piece.kind = Kind::Bytes;
  piece.bytes = std::move(bytes);
  return piece;
}

Piece Piece::repeat(char byte, std::uint64_t count) {
  Piece piece;
  piece.kind = Kind::Repeat;
  piece.byte = byte;
  piece.count = count;
  return piece;
}

// Carries no range, because rendering walks the whole right output by its size.
Piece Piece::rewritten(Rewrite rewrite) {
  Piece piece;
  piece.kind = Kind::Rewritten;
  piece.rewrite = rewrite;
  return piece;
}

// The count is in bytes, not in periods, so the last period may be cut short.
Piece Piece::patterned(Pattern pattern, std::uint64_t count) {
  Piece piece;
  piece.kind = Kind::Pattern;
  piece.pattern = pattern;
  piece.count = count;
  return piece;
}

namespace {

// The value must be below 10^10, or the count of zeros would wrap around. 42 gives 0000000042; the
// zeros matter because higher digits stand directly before it.
std::string padded10(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  return std::string(10 - digits.size(), '0') + digits;
}

// Takes digits only, at most ten as called here, so the value cannot overflow.
std::uint64_t valueOf(const std::string& digits) {
  std::uint64_t value = 0;
  for (const char digit : digits) value = value * 10 + static_cast<std::uint64_t>(digit - '0');
  return value;
}

// Not for '9', whose successor is no digit; both callers deal with a nine in another way.
std::string nextDigit(char digit) { return std::string(1, static_cast<char>(digit + 1)); }

// The first integer token plus 2^32, in decimal without a plus sign or
// leading zeros, in place of the token. Only the last ten digits are added
// as a number; a carry into the higher digits, or a borrow from them, runs
// through them as written.
Recipe overflowRecipe(const RightShape& shape) {
  // The caller must have checked that there is an integer token.
  const IntegerToken& token = *shape.firstInteger;
  // Stops before the sign, so each branch writes a minus of its own where the result needs one.
  std::vector<Piece> pieces{Piece::range(0, token.token.start)};
  const std::uint64_t length = token.digitsEnd - token.significantStart;
  const std::uint64_t low = valueOf(token.lowDigits);
  const bool negative = token.sign == '-';
  // The whole magnitude is in low. 5 becomes 4294967301, -5 becomes 4294967291 and -5000000000
  // becomes -705032704.
  if (length <= 10) {
    if (!negative)
      pieces.push_back(Piece::text(std::to_string(low + twoTo32)));
    else if (low <= twoTo32)
      pieces.push_back(Piece::text(std::to_string(twoTo32 - low)));
    else
      pieces.push_back(Piece::text("-" + std::to_string(low - twoTo32)));
  } else if (!negative) {
    // high + low + 2^32, low and 2^32 both below 10^10.
    const std::uint64_t highEnd = token.digitsEnd - 10;
    std::uint64_t sum = low + twoTo32;
    // No carry, so the high digits are copied: 12000000000 has low 2000000000 and becomes
    // 16294967296.
    if (sum < tenTo10) {
      pieces.push_back(Piece::range(token.significantStart, highEnd));
    } else {
      sum -= tenTo10;
      // The carry turns the nines at the end of the high part to zeros and raises the digit before
      // them. 199999999999 has the high part 19, which becomes 20, and the result is 204294967295.
      if (token.lastNonNineHigh) {
        const DigitMark mark = *token.lastNonNineHigh;
        pieces.push_back(Piece::range(token.significantStart, mark.at));
        pieces.push_back(Piece::text(nextDigit(mark.digit)));
        pieces.push_back(Piece::repeat('0', highEnd - mark.at - 1));
      } else {
        // A high part of nines alone grows by one digit: 99 becomes 100.
        pieces.push_back(Piece::text("1"));
        pieces.push_back(Piece::repeat('0', highEnd - token.significantStart));
      }
    }
    pieces.push_back(Piece::text(padded10(sum)));
  } else {
    // -(high, low) + 2^32 = -((high, low) - 2^32), which stays negative: the
    // magnitude has 11 digits or more.
    const std::uint64_t highEnd = token.digitsEnd - 10;
    pieces.push_back(Piece::text("-"));
    // Nothing to borrow, so the high digits stay as they are.
    if (low >= twoTo32) {
      pieces.push_back(Piece::range(token.significantStart, highEnd));
      pieces.push_back(Piece::text(padded10(low - twoTo32)));
    } else {
      // One unit of the high part is borrowed. In -1200000000005 the high part 120 becomes 119 and
      // low 5 becomes 5705032709, giving -1195705032709.
      const std::uint64_t difference = low + tenTo10 - twoTo32;
      const DigitMark mark = *token.lastNonZeroHigh;  // the high part is not 0
      const std::uint64_t highLength = highEnd - token.significantStart;
      // The high part is then 1 followed by zeros only: 100 becomes 99, one digit shorter, and a
      // lone 1 vanishes.
      if (mark.at == token.significantStart && mark.digit == '1') {
        // The leading 1 borrowed from becomes a 0, which is not written;
        // the difference has ten digits even then, being above 10^10 - 2^32.
        pieces.push_back(Piece::repeat('9', highLength - 1));
        pieces.push_back(Piece::text(padded10(difference)));
      } else {
        pieces.push_back(Piece::range(token.significantStart, mark.at));
        pieces.push_back(Piece::text(std::string(1, static_cast<char>(mark.digit - 1))));
        pieces.push_back(Piece::repeat('9', highEnd - mark.at - 1));
        pieces.push_back(Piece::text(padded10(difference)));
      }
    }
  }
  // Everything after the token is kept, later tokens and line ends included.
  pieces.push_back(Piece::range(token.token.end, shape.size));
  return Recipe{pieces, ""};
}

// The first token changed. A number gets a value at least one away, in the
// same grammar: its integer part's leading digit one larger (a leading 9
// becomes 10), or, when that part is 0 or missing, its last digit 1 (or a
// 1 before the point); a negative exponent becomes positive, since at
// 1.5e-7 a change of the mantissa is far below one. So -19 becomes -29,
// 0.5 becomes 1.5 and 9e9 10e9; a change at the leading digit is also a
// tenth or more of the value, beyond any usual relative tolerance. Any
// other token gets its first ASCII letter or digit the next one in turn,
// or else its first byte replaced, or "x" put before it.
Recipe firstChangedRecipe(const RightShape& shape) {
  // The caller must have checked that there is a first token.
  const Span first = *shape.firstToken;
  std::vector<Piece> pieces;
  // The first byte of the right output not yet dealt with; each branch moves it past what it
  // replaced, and the final range copies from there.
  std::uint64_t restFrom = 0;
  if (shape.firstNumber) {
    const NumberToken& number = *shape.firstNumber;
    if (number.leading) {
      const DigitMark mark = *number.leading;
      pieces.push_back(Piece::range(0, mark.at));
      pieces.push_back(Piece::text(mark.digit == '9' ? "10" : nextDigit(mark.digit)));
      restFrom = mark.at + 1;
    } else if (number.integerEnd > number.integerStart) {
      // Only the last zero is replaced, so the length is kept: 000 becomes 001.
      pieces.push_back(Piece::range(0, number.integerEnd - 1));
      pieces.push_back(Piece::text("1"));
      restFrom = number.integerEnd;
    } else {
      // Nothing is replaced, as there is no digit to replace: -.5 becomes -1.5.
      pieces.push_back(Piece::range(0, number.integerStart));
      pieces.push_back(Piece::text("1"));
      restFrom = number.integerStart;
    }
    // Comes after the mantissa change and continues from restFrom, so both edits apply: 1.5e-7
    // becomes 2.5e+7.
    if (number.exponentMinus) {
      pieces.push_back(Piece::range(restFrom, *number.exponentMinus));
      pieces.push_back(Piece::text("+"));
      restFrom = *number.exponentMinus + 1;
    }
  } else if (shape.firstLetter) {
    const char byte = shape.firstLetterByte;
    // Wraps within its own kind, so a lower-case letter stays one, and so do a capital and a
    // digit.
    const char next = byte == 'z' ? 'a' : byte == 'Z' ? 'A' : byte == '9' ? '0'
                                                               : static_cast<char>(byte + 1);
    // The letter need not open the token: "(a)" becomes "(b)".
    pieces.push_back(Piece::range(0, *shape.firstLetter));
    pieces.push_back(Piece::text(std::string(1, next)));
    restFrom = *shape.firstLetter + 1;
  } else {
    // Neither letters nor digits: punctuation, or bytes outside ASCII, which
    // stay whole so that UTF-8 text stays UTF-8.
    pieces.push_back(Piece::range(0, first.start));
    pieces.push_back(Piece::text("x"));
    restFrom = first.start;
  }
  pieces.push_back(Piece::range(restFrom, shape.size));
  return Recipe{pieces, ""};
}

}  // namespace

// Builds only a description and reads no bytes of the right output. Offsets come from the shape,
// so every range stays within its size.
Recipe recipeFor(Making making, const RightShape& shape, std::uint64_t bigSize) {
  const std::uint64_t size = shape.size;
  const Piece whole = Piece::range(0, size);
  const std::string lineEnd = lineEndOf(shape);
  // Its argument is built before the check inside runs. Cases that take offsets from a token must
  // therefore test for it first, and pass an empty list to get the reason.
  const auto withToken = [&](std::vector<Piece> pieces) {
    if (!shape.firstToken) return Recipe{{}, "the right output has no token"};
    return Recipe{std::move(pieces), ""};
  };
  switch (making) {
    case Making::NoFinalNewline:
      // Drops the whole run of line ends, not just one: "5\n\n" becomes "5".
      return Recipe{{Piece::range(0, shape.trailingLineEnds)}, ""};
    case Making::ExtraNewline:
      return Recipe{{whole, Piece::text(lineEnd)}, ""};
    case Making::Crlf:
      return Recipe{{Piece::rewritten(Rewrite::Crlf)}, ""};
    case Making::TrailingSpaces:
      return Recipe{{Piece::rewritten(Rewrite::TrailingSpaces)}, ""};
    case Making::BlankLine: {
      // A line of spaces, not an empty one (that is lenient:extra-newline):
      // what a loop that prints a space after each of no items leaves.
      const bool unended = size > 0 && !shape.endsWithLineFeed;
      return Recipe{{whole, Piece::text(unended ? lineEnd + " " + lineEnd : " " + lineEnd)}, ""};
    }
    case Making::Empty:
      // No pieces make a file of no bytes. A right output without tokens is refused, here and for
      // the blank probe below.
      return withToken({});
    case Making::Whitespace:
      return withToken({Piece::text(" \n")});
    case Making::Random:
      return Recipe{{Piece::text(randomBytes(1024, randomSeed))}, ""};
    case Making::Nul: {
      // Without a token the cut is 0, so the bytes go in front of everything.
      const std::uint64_t cut = shape.firstToken ? shape.firstToken->end : 0;
      // The explicit length keeps the zero byte at the front, where a plain C string would end at
      // once.
      return Recipe{{Piece::range(0, cut), Piece::text(std::string("\0junk", 5)),
                     Piece::range(cut, size)},
                    ""};
    }
    case Making::NulLast: {
      const std::uint64_t cut = shape.lastToken ? shape.lastToken->end : 0;
      return Recipe{{Piece::range(0, cut), Piece::text(std::string("\0junk", 5)),
                     Piece::range(cut, size)},
                    ""};
    }
    case Making::Glued:
      if (!shape.lastToken) return withToken({});
      return withToken({Piece::range(0, shape.lastToken->end), Piece::text("abc"),
                        Piece::range(shape.lastToken->end, size)});
    case Making::LastRemoved:
      if (!shape.lastToken) return withToken({});
      // The blanks before the token go with it: "1 2 3\n" becomes "1 2\n". A sole token leaves
      // just the blanks after it.
      return withToken(
          {Piece::range(0, shape.lastTokenCut), Piece::range(shape.lastToken->end, size)});
    case Making::ExtraToken:
      // With no token to follow, the 0 needs no space before it.
      if (!shape.lastToken) return Recipe{{Piece::text("0"), whole}, ""};
      // Placed right after the last token, on its line, with the trailing blanks kept: "1 2\n"
      // becomes "1 2 0\n".
      return Recipe{{Piece::range(0, shape.lastToken->end), Piece::text(" 0"),
                     Piece::range(shape.lastToken->end, size)},
                    ""};
    case Making::FirstChanged:
      if (!shape.firstToken) return withToken({});
      return firstChangedRecipe(shape);
    case Making::Doubled:
      if (!shape.firstToken) return withToken({});
      // The second range starts again at the token, which writes it twice: "7 8" becomes "7 7 8".
      return withToken({Piece::range(0, shape.firstToken->end), Piece::text(" "),
                        Piece::range(shape.firstToken->start, size)});
    case Making::Overflow:
      if (!shape.firstInteger) return Recipe{{}, "the right output has no integer token"};
      return overflowRecipe(shape);
    case Making::Digits:
      // This pattern and the four below depend on bigSize alone, so they can be made for any right
      // output.
      return Recipe{{Piece::patterned(Pattern::Digits, bigSize)}, ""};
    case Making::Blanks:
      return Recipe{{Piece::patterned(Pattern::Blanks, bigSize)}, ""};
    case Making::Tokens:
      return Recipe{{Piece::patterned(Pattern::Tokens, bigSize)}, ""};
    case Making::Bytes:
      return Recipe{{Piece::patterned(Pattern::Bytes, bigSize)}, ""};
    case Making::Line:
      return Recipe{{Piece::patterned(Pattern::Line, bigSize)}, ""};
    case Making::Bom:
      return Recipe{{Piece::text("\uFEFF"), whole}, ""};
    // A making without a case of its own is a plain copy of the right output.
    default:
      return Recipe{{whole}, ""};
  }
}

namespace {

// The bytes a pattern repeats; the Line pattern's last byte apart.
std::string_view periodOf(Pattern pattern) {
  // Static because the returned view points into it and is used after this function has returned.
  static const std::string allBytes = [] {
    std::string bytes(256, '\0');
    for (int i = 0; i < 256; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(i);
    return bytes;
  }();
  switch (pattern) {
    case Pattern::Digits: return "1234567890";
    case Pattern::Blanks: return " \t\r\n";
    case Pattern::Tokens: return "1 2 3 4 5 6 7 8\n";
    case Pattern::Bytes: return allBytes;
    default: return "1 ";
  }
}

// Writes the right output rewritten, block by block; a carriage return at a
// block's end waits for the next byte.
void renderRewritten(Rewrite rewrite, std::uint64_t rightSize, const ReadRight& read,
                     const WriteProbe& write, std::size_t blockSize) {
  std::string in(blockSize, '\0');
  std::string out;
  // A byte adds at most two, and a return held over from the previous block can add two more.
  out.reserve(2 * blockSize + 2);
  bool pendingReturn = false;  // TrailingSpaces: a CR not yet known to start CR LF
  // Outside the loop like pendingReturn, so a CR LF split between two blocks is still seen as one
  // line end.
  unsigned char previous = 0;
  for (std::uint64_t at = 0; at < rightSize;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, rightSize - at));
    read(at, in.data(), count);
    out.clear();
    for (std::size_t i = 0; i < count; ++i) {
      const auto byte = static_cast<unsigned char>(in[i]);
      if (rewrite == Rewrite::Crlf) {
        // The return is added only where missing, so an existing CR LF passes unchanged.
        if (byte == '\n' && previous != '\r') out += '\r';
        out += static_cast<char>(byte);
      } else {
        if (pendingReturn) {
          // The held return is written now that its successor is known: "a\r\n" becomes "a \r\n",
          // while the return in "a\rb" gets no space.
          out += byte == '\n' ? " \r" : "\r";
          pendingReturn = false;
        }
        if (byte == '\r') {
          pendingReturn = true;
        } else {
          // After a return the space has already been written in front of that return.
          if (byte == '\n' && previous != '\r') out += ' ';
          out += static_cast<char>(byte);
        }
      }
      previous = byte;
    }
    // Written in pieces no longer than a block.
    for (std::size_t from = 0; from < out.size(); from += blockSize)
      write(out.data() + from, std::min(blockSize, out.size() - from));
    at += count;
  }
  // Crlf holds nothing back, so only this rewrite has an ending to write.
  if (rewrite == Rewrite::TrailingSpaces) {
    std::string tail = pendingReturn ? "\r" : "";
    // A last line that no line feed ends gets its space too; a last CR alone
    // is no line end, so the space comes after it.
    if (rightSize > 0 && previous != '\n') tail += ' ';
    for (std::size_t from = 0; from < tail.size(); from += blockSize)
      write(tail.data() + from, std::min(blockSize, tail.size() - from));
  }
}

void renderPattern(Pattern pattern, std::uint64_t size, const WriteProbe& write,
                   std::size_t blockSize) {
  const std::string_view period = periodOf(pattern);
  // Whole periods in each block, so that every block starts the period anew.
  const std::size_t periods = std::max<std::size_t>(1, blockSize / period.size());
  std::string block;
  for (std::size_t i = 0; i < periods; ++i) block += period;
  // Keeps one byte for the line feed that ends the Line pattern; a size of 0 has no room for it
  // and stays empty.
  const std::uint64_t body = pattern == Pattern::Line && size > 0 ? size - 1 : size;
  for (std::uint64_t at = 0; at < body;) {
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), body - at));
    for (std::size_t from = 0; from < count; from += blockSize)
      write(block.data() + from, std::min(blockSize, count - from));
    at += count;
  }
  if (body < size) write("\n", 1);
}

}  // namespace

void renderRecipe(const Recipe& recipe, std::uint64_t rightSize, const ReadRight& read,
                  const WriteProbe& write, std::size_t blockSize) {
  // A block size of 0 would keep the loops below from ever advancing.
  blockSize = std::max<std::size_t>(blockSize, 1);
  std::string buffer;
  // Pieces are written strictly in order, with nothing between them, so the probe is their plain
  // concatenation.
  for (const Piece& piece : recipe.pieces) {
    switch (piece.kind) {
      case Piece::Kind::Range:
        buffer.resize(blockSize);
        // An empty range, such as the one before a token at offset 0, reads and writes nothing.
        for (std::uint64_t at = piece.from; at < piece.to;) {
          const auto count =
              static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, piece.to - at));
          read(at, buffer.data(), count);
          write(buffer.data(), count);
          at += count;
        }
        break;
      case Piece::Kind::Bytes:
        for (std::size_t from = 0; from < piece.bytes.size(); from += blockSize)
          write(piece.bytes.data() + from, std::min(blockSize, piece.bytes.size() - from));
        break;
      case Piece::Kind::Repeat:
        // Filled once and written as often as needed, so a long run of zeros or nines costs no
        // more than one block of memory.
        buffer.assign(static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, piece.count)),
                      piece.byte);
        for (std::uint64_t at = 0; at < piece.count;) {
          const auto count =
              static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, piece.count - at));
          write(buffer.data(), count);
          at += count;
        }
        break;
      case Piece::Kind::Rewritten:
        renderRewritten(piece.rewrite, rightSize, read, write, blockSize);
        break;
      case Piece::Kind::Pattern:
        renderPattern(piece.pattern, piece.count, write, blockSize);
        break;
    }
  }
}

// Gives the byte renderPattern writes at that place, without rendering. The index must be below
// the size: a Line of 5 bytes is "1 1 " and a line feed at index 4.
char patternByte(Pattern pattern, std::uint64_t index, std::uint64_t size) {
  if (pattern == Pattern::Line && index + 1 == size) return '\n';
  const std::string_view period = periodOf(pattern);
  return period[static_cast<std::size_t>(index % period.size())];
}

std::string randomBytes(std::size_t count, std::uint64_t seed) {
  std::string bytes;
  bytes.reserve(count);
  std::uint64_t state = seed;
  while (bytes.size() < count) {
    // SplitMix64: one step of the state, then its output mixed.
    state += 0x9E3779B97F4A7C15ULL;
    // Mixing works on a copy, because the next step must start from the unmixed state.
    std::uint64_t mixed = state;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EBULL;
    mixed ^= mixed >> 31;
    // Takes the low byte first by shifting, so the order does not depend on the machine's byte
    // order. The last value is cut when the count is no multiple of 8.
    for (int i = 0; i < 8 && bytes.size() < count; ++i, mixed >>= 8)
      bytes += static_cast<char>(mixed & 0xFF);
  }
  return bytes;
}

}  // namespace intcheck::verify
