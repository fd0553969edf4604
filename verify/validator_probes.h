// SPDX-License-Identifier: MIT
// The probes intcheck-verify runs an input validator on, made from the valid
// inputs the jury names: their names and families, what the tool needs to
// know of each valid file (found in one pass over it, in blocks), and each
// probe's bytes as a recipe of pieces over that file (probe_making.h), so
// that no file is held in memory. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "verify/probe_making.h"
#include "verify/probes.h"

namespace intcheck::verify {

// How a validator's probe is made.
enum class InputMaking : std::uint8_t {
  File,            // a --valid file as it is
  Empty,           // nothing
  Random,          // 1 KiB of bytes drawn from the seed
  Printable,       // 1 KiB of printable ASCII drawn from the seed
  Crlf,            // each line feed without a carriage return before it as CR LF
  TrailingSpace,   // a space before the first line end
  DoubleSpace,     // the first single space doubled
  BlankLine,       // the first line end doubled
  NoFinalNewline,  // the line feed that ends the file removed
  JunkAfter,       // the first junkSize printable bytes of Printable after the end
  Nul,             // a NUL after the first token
  Bom,             // a UTF-8 byte order mark before the first byte
  LeadingZero,     // a 0 before the first integer's digits
  Plus,            // a + before the first integer that has no minus sign
  NegativeZero,    // the first token 0 as -0
  TrailingZero,    // a 0 after the first decimal's last digit
  Bound,           // the largest integer plus one in its place
  Huge,            // the first token repeated to hugeSize bytes
  Again,           // the first valid file, run twice more
};

struct InputProbe {
  // "accept:file:1", "reject:crlf", "reject:crlf:2", "survive:huge", ...
  std::string name;
  Family family = Family::MustAccept;
  InputMaking making = InputMaking::File;
  std::size_t file = 0;  // the valid file it is made from or is, from 0
};

// Every probe of `validFiles` valid files (at least 1) in order: accept:file:1
// on, one for each file; reject:empty, reject:random and reject:printable,
// which no file changes; then for each file in turn the probes made from it,
// named without a number for the first file and with ":N" after the name
// for the N-th (reject:crlf:2, survive:huge:2); and `steady` last. A
// must-reject probe FAILs when accepted, a should-reject one WARNs.
std::vector<InputProbe> validatorProbeList(std::size_t validFiles);

// The length of survive:huge.
inline constexpr std::uint64_t hugeSize = std::uint64_t{64} << 20;

// How many bytes of Printable reject:junk-after puts after the end.
inline constexpr std::size_t junkSize = 200;

// The longest first token whose bytes the shape keeps, to be repeated for
// survive:huge; a longer one is repeated from the file itself.
inline constexpr std::uint64_t heldTokenLimit = 65536;

// An integer token, -?[0-9]+, and where it is.
struct IntegerMark {
  Span token;
  bool negative = false;  // it starts with a minus sign
};

// What the probes need to know of a valid file. A token is a run of bytes
// other than tab, line feed, carriage return and space (isBlank).
struct InputShape {
  std::uint64_t size = 0;
  // The first line end: its line feed, with the carriage return before it
  // when there is one.
  std::optional<Span> firstLineEnd;
  bool endsWithLineFeed = false;
  // The first space with no space either side of it.
  std::optional<std::uint64_t> firstSingleSpace;
  std::optional<Span> firstToken;
  // The first token's bytes when it is at most heldTokenLimit long, else "".
  std::string firstTokenBytes;
  std::optional<IntegerMark> firstInteger;
  std::optional<Span> firstUnsigned;  // the first integer without a minus sign
  std::optional<Span> firstZero;      // the first token that is "0"
  std::optional<Span> firstDecimal;   // the first token of -?[0-9]+\.[0-9]+
  // The largest integer by value (the first of equal ones), and its bytes.
  std::optional<Span> largest;
  std::string largestBytes;
};

// Finds the shape of a valid file from its bytes in order, fed in blocks of
// any size (the shape does not depend on where blocks end). The integer
// tokens are held while they are read, and the largest one so far.
class InputScanner {
 public:
  void feed(const char* bytes, std::size_t count);
  // The shape of everything fed so far; the scanner is done with.
  InputShape finish();

 private:
  void endToken();

  // A token read against -?[0-9]+ and -?[0-9]+\.[0-9]+.
  enum class TokenState : std::uint8_t { Start, Minus, Digits, Point, Fraction, Other };
  InputShape shape_;
  std::uint64_t at_ = 0;
  bool inside_ = false;
  std::uint64_t tokenStart_ = 0;
  TokenState state_ = TokenState::Start;
  std::string integer_;  // the token so far, while it may be an integer
  unsigned char previous_ = 0;
  // A space with none before it, waiting for the byte after it.
  std::optional<std::uint64_t> spaceCandidate_;
};

// -1, 0 or 1 as integer `a` is below, equal to or above `b`, both -?[0-9]+
// of any length (leading zeros and -0 allowed).
int compareIntegers(std::string_view a, std::string_view b);

// The integer -?[0-9]+ plus one, exactly and of any length, in decimal
// without leading zeros or a minus before 0: 99 gives 100, -1 gives 0, -0
// and 007 give 1 and 8.
std::string plusOne(std::string_view integer);

// `count` printable ASCII bytes (space to tilde) drawn from `seed`, each a
// byte of randomBytes(count, seed + 1) taken modulo 95; a shorter count
// gives the start of a longer one.
std::string printableBytes(std::size_t count, std::uint64_t seed);

// The recipe of a probe made from a valid file of `shape`: every making but
// File, Again and Huge. `seed` draws the random bytes. A probe the file
// cannot give (no line end, no single space, no token, no integer...) has
// no pieces and says why.
Recipe inputRecipeFor(InputMaking making, const InputShape& shape, std::uint64_t seed);

// What survive:huge repeats when the first token is held: the token repeated
// to at least heldTokenLimit bytes, so that hugeSize takes few pieces of it;
// "" when the file has no token or the token is not held (repeat it from the
// file itself).
std::string hugeUnit(const InputShape& shape);

// `size` bytes of the bytes [unit.start, unit.end) of a file repeated, the
// last copy cut where the size ends: one piece a copy. An empty unit gives
// nothing.
Recipe repeatedRange(Span unit, std::uint64_t size);

}  // namespace intcheck::verify
