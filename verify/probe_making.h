// SPDX-License-Identifier: MIT
// The bytes of each probe, made from the right output without holding it or
// the probe in memory: one pass over the right output finds its shape (where
// its tokens and line ends are), each probe is then a recipe of pieces (runs
// of the right output, a few bytes, a byte repeated, the right output with
// its line ends rewritten, a pattern), and rendering a recipe reads the right
// output and writes the probe block by block. Pure: the reading and writing
// are the caller's functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "verify/probes.h"

namespace intcheck::verify {

// The blanks between tokens: tab, line feed, carriage return and space.
constexpr bool isBlank(unsigned char byte) {
  return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r';
}

// Bytes [start, end) of the right output.
struct Span {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// A digit of the right output and where it is.
struct DigitMark {
  std::uint64_t at = 0;
  char digit = '0';
};

// A token that reads as a number of the comparator's grammar: `+` or `-`,
// digits with an optional point that has a digit before or after it, then
// optionally `e` or `E`, a sign and digits ("-12.50", ".5", "5.", "1.5e-7").
// What changing its value by at least one needs.
struct NumberToken {
  std::uint64_t integerStart = 0;  // the integer part's first digit (or the point)
  std::uint64_t integerEnd = 0;    // after its last digit: the point, the `e` or the end
  // The integer part's first digit that is not 0; none when it has none
  // (0.5, .5, 000).
  std::optional<DigitMark> leading;
  // The `-` of an exponent that is not 0 (the one of 1.5e-7); none when the
  // exponent is missing, positive or 0.
  std::optional<std::uint64_t> exponentMinus;
};

// An integer token, `+` or `-` then digits alone, as much of it as adding
// 2^32 to it needs, whatever its length.
struct IntegerToken {
  Span token;
  char sign = 0;                  // '+', '-' or 0
  std::uint64_t digitsEnd = 0;    // the token's end
  // The first digit that is not 0; digitsEnd when every digit is 0.
  std::uint64_t significantStart = 0;
  std::string lowDigits;          // the last 10 digits, or all when fewer
  // In the digits from significantStart up to the last 10: the last that is
  // not 9 and the last that is not 0; none when there is none.
  std::optional<DigitMark> lastNonNineHigh;
  std::optional<DigitMark> lastNonZeroHigh;
};

// What the probes need to know of the right output.
struct RightShape {
  std::uint64_t size = 0;
  std::optional<Span> firstToken;
  std::optional<Span> lastToken;
  // Where removing the last token starts: the end of the token before it,
  // or 0 when it is the only one.
  std::uint64_t lastTokenCut = 0;
  // Where the run of carriage returns and line feeds at the very end
  // starts; `size` when the output ends in anything else.
  std::uint64_t trailingLineEnds = 0;
  bool endsWithLineFeed = false;
  bool crlf = false;  // its first line end is CR LF
  std::optional<NumberToken> firstNumber;  // the first token, when a number
  // The first ASCII letter or digit in the first token, and the byte there.
  std::optional<std::uint64_t> firstLetter;
  char firstLetterByte = 0;
  std::optional<IntegerToken> firstInteger;  // the first token that is an integer
};

// Finds the shape of the right output from its bytes in order, fed in
// blocks of any size (the shape does not depend on where blocks end).
class ShapeScanner {
 public:
  void feed(const char* bytes, std::size_t count);
  // The shape of everything fed so far; the scanner is done with.
  RightShape finish();

 private:
  void startToken();
  void inToken(unsigned char byte);
  // One more byte of the first token, read against the number grammar.
  void scanNumber(unsigned char byte);
  void endToken();

  RightShape shape_;
  std::uint64_t at_ = 0;  // the position of the next byte
  bool inside_ = false;   // within a token
  std::uint64_t tokenStart_ = 0;
  bool firstDone_ = false;  // the first token has ended
  bool sawLineFeed_ = false;
  bool inLineEnds_ = false;
  std::uint64_t lineEndsStart_ = 0;
  unsigned char previous_ = 0;
  // The first token as a number, in the comparator's grammar.
  enum class NumberState : std::uint8_t {
    Start,
    Sign,           // its sign
    Integer,        // digits of the integer part
    PointAfter,     // a point after integer digits: a number already ("5.")
    Fraction,       // digits after the point
    PointAlone,     // a point with no digit before it: a digit must follow
    ExponentMark,   // `e` or `E`
    ExponentSign,   // the exponent's sign
    Exponent,       // the exponent's digits
    NoNumber,
  };
  NumberState numberState_ = NumberState::Start;
  NumberToken number_;
  std::optional<std::uint64_t> exponentSign_;  // where a `-` of the exponent is
  bool exponentNonZero_ = false;
  // The token read as an integer, while no earlier one was.
  bool integerValid_ = false;
  IntegerToken integer_;
  std::uint64_t digitCount_ = 0;
  bool significantSeen_ = false;
  char ring_[10] = {};  // the last 10 digits, digit k at k % 10
};

// The line end the probes add: CR LF when the right output's first line end
// is one, else a line feed.
std::string lineEndOf(const RightShape& shape);

// What a big probe repeats to its length.
enum class Pattern : std::uint8_t {
  Digits,  // 1234567890 over and over
  Blanks,  // space, tab, carriage return, line feed over and over
  Tokens,  // "1 2 3 4 5 6 7 8" and a line feed, over and over
  Bytes,   // 0 to 255 over and over
  Line,    // "1 " over and over, the very last byte a line feed
};

// How the whole right output is rewritten line by line.
enum class Rewrite : std::uint8_t {
  Crlf,            // each line feed not after a carriage return becomes CR LF
  TrailingSpaces,  // a space before each line end (LF or CR LF), and after
                   // a last line that has none
};

// One run of a probe's bytes.
struct Piece {
  enum class Kind : std::uint8_t { Range, Bytes, Repeat, Rewritten, Pattern };
  Kind kind = Kind::Bytes;
  std::uint64_t from = 0;  // Range: bytes [from, to) of the right output
  std::uint64_t to = 0;
  std::string bytes;       // Bytes
  char byte = 0;           // Repeat: `count` times this byte
  std::uint64_t count = 0; // Repeat, Pattern: the length
  Rewrite rewrite = Rewrite::Crlf;       // Rewritten: the whole right output so
  Pattern pattern = Pattern::Digits;     // Pattern

  static Piece range(std::uint64_t from, std::uint64_t to);
  static Piece text(std::string bytes);
  static Piece repeat(char byte, std::uint64_t count);
  static Piece rewritten(Rewrite rewrite);
  static Piece patterned(Pattern pattern, std::uint64_t count);
};

// A probe's bytes as pieces, or why the probe means nothing for this right
// output ("the right output has no token").
struct Recipe {
  std::vector<Piece> pieces;
  std::string notApplicable;  // empty when the probe can be made
};

// The recipe of a probe made from the right output: every Making but File
// (the file itself) and Again (the right output's own file). `bigSize` is
// the length of the big probes, in bytes.
Recipe recipeFor(Making making, const RightShape& shape, std::uint64_t bigSize);

// Fills `into` with `count` bytes of the right output from `offset`, which
// the recipe's pieces stay within; reading fails only by throwing.
using ReadRight = std::function<void(std::uint64_t offset, char* into, std::size_t count)>;
// Takes the next `count` bytes of the probe.
using WriteProbe = std::function<void(const char* bytes, std::size_t count)>;

// Writes the probe a recipe makes, reading the right output (of
// `rightSize` bytes) and writing in pieces of at most `blockSize` bytes
// (at least 1).
void renderRecipe(const Recipe& recipe, std::uint64_t rightSize, const ReadRight& read,
                  const WriteProbe& write, std::size_t blockSize = 1 << 16);

// The byte at `index` of a pattern `size` bytes long.
char patternByte(Pattern pattern, std::uint64_t index, std::uint64_t size);

// `count` bytes drawn from `seed` by a fixed generator (SplitMix64), the
// same on every run and machine.
std::string randomBytes(std::size_t count, std::uint64_t seed);

// The seed of reject:random.
inline constexpr std::uint64_t randomSeed = 20240601;

}  // namespace intcheck::verify
