// SPDX-License-Identifier: MIT
// libFuzzer target: the comparator's exact numbers (framework/numbers/number_syntax.h,
// framework/numbers/decimal.h, framework/numbers/tolerance_interval.h,
// framework/numbers/decimal_stream.h) against the plain long arithmetic of
// decimal_oracle.h.
//
// The input is a mode byte, a byte that seeds the sizes of the pieces a
// streamed token is fed in, a byte that picks a large power of ten and a
// point position for the derived tokens below, then tokens separated by line
// feeds: the answer, the tolerance, the output and, in mode 4, the relative
// tolerance. Mode (first byte % 5): 0 equality, 1 absolute, 2 relative,
// 3 either with one tolerance, 4 an absolute and a relative tolerance.
//
// Every token's syntax must be the oracle's. The output is judged held
// (NumberInterval::contains, and against the ends' digits) and streamed in
// pieces (StreamedNumber), which must agree, and with the oracle where every
// exponent is within its reach.
// Then tokens the oracle cannot expand are judged by what must follow: the
// same numbers written with every exponent moved by a huge K (the verdict
// stays, as each test is unchanged by scaling what it compares), an output
// of 10^(+-K) (outside, or placed against the exact ends as a signed
// infinitesimal), and tolerances of 10^(+-K) (equality alone, or anything).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/numbers/decimal.h"
#include "framework/numbers/decimal_stream.h"
#include "framework/numbers/number_syntax.h"
#include "framework/numbers/tolerance_interval.h"
#include "tests/fuzz/decimal_oracle.h"
#include "tests/fuzz/finding.h"

namespace {

using intcheck::Decimal;
using intcheck::DecimalRead;
using intcheck::NumberInterval;
using intcheck::StreamedNumber;
using intcheck::StreamedResult;
using intcheck::ToleranceRead;
using intcheck::fuzz::OracleInteger;
using intcheck::fuzz::OracleNumber;
using intcheck::fuzz::printable;

// The production's objects: large, so static.
Decimal answerValue;
Decimal epsilonValues[2];
Decimal outputValue;
NumberInterval interval;
StreamedNumber streamed;

// The magnitudes of K, the huge shift of the derived tokens: around the
// bounds of the production's machine integers, and far past them.
const char* const hugeShifts[] = {
    "1000000000000000000",   "1152921504606846975", "1152921504606846976",
    "1152921504606846977",   "2305843009213693952", "4611686018427387904",
    "9223372036854775807",   "9223372036854775808", "18446744073709551617",
    "10000000000000000000000000000000000000000",
    ("31415926535897932384626433832795028841971693993751058209749445923078164062862"
     "08998628034825342117067982148086513282306647093844609550582231725359408128481"),
};

// The sizes of the pieces a streamed token is fed in, from a seed.
class Pieces {
 public:
  explicit Pieces(std::uint8_t seed) : state_(0x9E3779B9u ^ (seed * 0x01000193u)) {}
  // The next piece's size, 1 to `left`.
  std::size_t next(std::size_t left) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    const std::size_t limit = (state_ & 3) == 0 ? 64 : ((state_ & 3) == 1 ? 1 : 7);
    const std::size_t size = 1 + (state_ >> 8) % limit;
    return size < left ? size : left;
  }

 private:
  std::uint32_t state_;
};

// The current input, for accounts of findings.
std::string inputAccount;

[[noreturn]] void finding(const std::string& what, const std::string& details) {
  intcheck::fuzz::reportFinding(what, inputAccount + details);
}

// The tolerance a test uses.
struct Tolerances {
  const Decimal* absolute = nullptr;
  const Decimal* relative = nullptr;
};

// The output judged held and streamed (which must agree); its syntax checked
// against the oracle's. Returns whether it lies within the interval.
bool judged(std::string_view output, std::uint8_t seed, const std::string& what) {
  const std::string account = "\n  judging:  " + what + " " + printable(output);
  const intcheck::fuzz::OracleSyntax syntax = intcheck::fuzz::oracleSyntax(output);
  const DecimalRead read = outputValue.read(output);
  const bool heldNumber = read == DecimalRead::Number;
  if (heldNumber != syntax.number || read == DecimalRead::TooLong)
    finding("Decimal::read differs from the grammar", account);
  if (heldNumber && outputValue.writtenAsInteger() != syntax.integer)
    finding("Decimal::writtenAsInteger differs from the grammar", account);
  const bool heldWithin = heldNumber && interval.contains(outputValue);
  // The ends' digits, which short ends stand in for, say the same.
  if (heldNumber && (intcheck::compare(outputValue, interval.lower()) >= 0 &&
                     intcheck::compare(outputValue, interval.upper()) <= 0) != heldWithin)
    finding("the ends' digits and the short ends differ", account);

  Pieces pieces(seed);
  streamed.start(interval);
  for (std::size_t at = 0; at < output.size();) {
    const std::size_t size = pieces.next(output.size() - at);
    streamed.take(output.substr(at, size));
    at += size;
  }
  const StreamedResult result = streamed.result();
  if (result.number != syntax.number || result.integer != syntax.integer)
    finding("the streamed token's syntax differs from the grammar", account);
  if (result.within != heldWithin)
    finding("streamed and held verdicts differ",
            account + "\n  held:     " + (heldWithin ? "within" : "outside") +
                "\n  streamed: " + (result.within ? "within" : "outside"));
  return heldWithin;
}

// Sets the interval for `mode` around the answer held in answerValue.
void setInterval(int mode, const Tolerances& tolerances) {
  if (mode == 0)
    interval.setExact(answerValue);
  else
    interval.setTolerance(answerValue, tolerances.absolute, tolerances.relative);
}

// Reads `token` as the answer; false when it is no number (checked).
bool readAnswer(std::string_view token) {
  const DecimalRead read = answerValue.read(token);
  if ((read == DecimalRead::Number) != intcheck::fuzz::oracleSyntax(token).number)
    finding("Decimal::read of the answer differs from the grammar", "");
  return read == DecimalRead::Number;
}

// True when the digits of a number token are all zeros, whatever its exponent.
bool writtenZero(std::string_view token) {
  for (const char c : token) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') return false;
  }
  return true;
}

// Reads `token` as tolerance `index`; false unless it is one (checked).
bool readEpsilon(std::string_view token, int index) {
  const ToleranceRead read = intcheck::readTolerance(token, epsilonValues[index]);
  ToleranceRead expected = ToleranceRead::Tolerance;
  if (!intcheck::fuzz::oracleSyntax(token).number)
    expected = ToleranceRead::NotANumber;
  else if (token[0] == '-' && !writtenZero(token))
    expected = ToleranceRead::Negative;
  if (read != expected)
    finding("readTolerance differs from the grammar",
            "\n  tolerance: " + printable(token) + "\n  read as:   " +
                std::to_string(static_cast<int>(read)));
  return read == ToleranceRead::Tolerance;
}

// The tolerances `mode` uses, read from `first` and `second`.
std::optional<Tolerances> readTolerances(int mode, std::string_view first,
                                         std::string_view second) {
  Tolerances tolerances;
  if (mode == 0) return tolerances;
  if (!readEpsilon(first, 0)) return std::nullopt;
  if (mode == 1 || mode == 3 || mode == 4) tolerances.absolute = &epsilonValues[0];
  if (mode == 2 || mode == 3) tolerances.relative = &epsilonValues[0];
  if (mode == 4) {
    if (!readEpsilon(second, 1)) return std::nullopt;
    tolerances.relative = &epsilonValues[1];
  }
  return tolerances;
}

// The oracle's tolerances for `mode`, of the first and the second
// tolerance token's values.
struct OracleTolerances {
  const OracleNumber* absolute = nullptr;
  const OracleNumber* relative = nullptr;
};

OracleTolerances oracleTolerances(int mode, const OracleNumber& first,
                                  const OracleNumber& second) {
  OracleTolerances tolerances;
  if (mode == 1 || mode == 3 || mode == 4) tolerances.absolute = &first;
  if (mode == 2 || mode == 3) tolerances.relative = &first;
  if (mode == 4) tolerances.relative = &second;
  return tolerances;
}

// The oracle's verdict for values within its reach.
bool oracleVerdict(int mode, const OracleNumber& output, const OracleNumber& answer,
                   const OracleNumber& first, const OracleNumber& second) {
  const OracleTolerances tolerances = oracleTolerances(mode, first, second);
  return intcheck::fuzz::oracleWithin(output, answer, tolerances.absolute, tolerances.relative);
}

void expectVerdict(bool got, bool expected, const std::string& what) {
  if (got != expected)
    finding(what, std::string("\n  expected: ") + (expected ? "within" : "outside") +
                      "\n  got:      " + (got ? "within" : "outside"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int mode = data[0] % 5;
  const std::uint8_t seed = data[1];
  const std::uint8_t shape = data[2];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  std::vector<std::string_view> tokens;
  for (std::size_t at = 0; tokens.size() < 4;) {
    const std::size_t end = rest.find('\n', at);
    tokens.push_back(rest.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  tokens.resize(4);
  inputAccount = "  mode:     " + std::to_string(mode) + "\n  answer:   " + printable(tokens[0]) +
                 "\n  epsilon:  " + printable(tokens[1]) + "\n  output:   " +
                 printable(tokens[2]) + "\n  second:   " + printable(tokens[3]);

  // The grammar, whole and in pieces.
  for (const std::string_view token : tokens) {
    const intcheck::fuzz::OracleSyntax syntax = intcheck::fuzz::oracleSyntax(token);
    if (intcheck::isNumber(token) != syntax.number || intcheck::isInteger(token) != syntax.integer)
      finding("isNumber or isInteger differs from the grammar", "\n  token: " + printable(token));
    intcheck::NumberScanner scanner;
    Pieces pieces(seed);
    for (std::size_t at = 0; at < token.size();) {
      const std::size_t piece = pieces.next(token.size() - at);
      scanner.take(token.data() + at, piece);
      at += piece;
    }
    if (scanner.isNumber() != syntax.number || scanner.isInteger() != syntax.integer)
      finding("NumberScanner in pieces differs from the grammar", "\n  token: " + printable(token));
  }

  if (!readAnswer(tokens[0])) return 0;
  const std::optional<Tolerances> tolerances = readTolerances(mode, tokens[1], tokens[3]);
  if (!tolerances) return 0;
  setInterval(mode, *tolerances);
  const bool verdict = judged(tokens[2], seed, "the output");

  // The oracle, for values within its reach.
  const std::optional<OracleNumber> answer = intcheck::fuzz::oracleValue(tokens[0]);
  const std::optional<OracleNumber> output = intcheck::fuzz::oracleValue(tokens[2]);
  OracleNumber first;
  OracleNumber second;
  for (int i = 0; i < (mode == 0 ? 0 : (mode == 4 ? 2 : 1)); ++i) {
    const std::optional<OracleNumber> epsilon = intcheck::fuzz::oracleValue(tokens[i == 0 ? 1 : 3]);
    if (!epsilon) return 0;
    (i == 0 ? first : second) = *epsilon;
  }
  if (!answer) return 0;
  if (output) expectVerdict(verdict, oracleVerdict(mode, *output, *answer, first, second),
                            "the verdict differs from the oracle's");

  // Derived tokens with exponents far out of the oracle's reach.
  OracleInteger huge;
  huge.magnitude = hugeShifts[(shape & 15) % (sizeof hugeShifts / sizeof hugeShifts[0])];
  OracleInteger tiny = huge;
  tiny.negative = true;
  const std::size_t point = shape >> 4;
  const OracleInteger none;

  // An output of +-10^K is outside; one of +-10^-K is an infinitesimal of
  // its sign, placed against the exact ends.
  OracleNumber lower;
  OracleNumber upper;
  const OracleTolerances oracleSet = oracleTolerances(mode, first, second);
  intcheck::fuzz::oracleEnds(*answer, oracleSet.absolute, oracleSet.relative, lower, upper);
  for (const bool negative : {false, true}) {
    OracleNumber one;
    one.mantissa = "1";
    one.negative = negative;
    expectVerdict(judged(intcheck::fuzz::oracleToken(one, huge, point), seed, "10^K"), false,
                  "an output of 10^K is not outside");
    const int lowerSign = lower.mantissa.empty() ? 0 : (lower.negative ? -1 : 1);
    const int upperSign = upper.mantissa.empty() ? 0 : (upper.negative ? -1 : 1);
    const int sign = negative ? -1 : 1;
    const bool above = lowerSign < 0 || (lowerSign == 0 && sign > 0);
    const bool below = upperSign > 0 || (upperSign == 0 && sign < 0);
    expectVerdict(judged(intcheck::fuzz::oracleToken(one, tiny, point), seed, "10^-K"),
                  above && below, "an output of 10^-K is misplaced");
  }

  if (!output) return 0;
  const bool oracle = oracleVerdict(mode, *output, *answer, first, second);

  // Tolerances of 10^-K accept the answer alone; of 10^K anything, but
  // only 0 where the answer 0 is all a relative one allows.
  if (mode != 0) {
    for (const bool large : {false, true}) {
      OracleNumber one;
      one.mantissa = "1";
      const std::string epsilon = intcheck::fuzz::oracleToken(one, large ? huge : tiny, point);
      const std::string secondEpsilon = mode == 4 ? epsilon : std::string();
      readAnswer(tokens[0]);
      const std::optional<Tolerances> bounding = readTolerances(mode, epsilon, secondEpsilon);
      if (!bounding) finding("a tolerance of 10^(+-K) is none", "");
      setInterval(mode, *bounding);
      const bool same = intcheck::fuzz::oracleCompare(*output, *answer) == 0;
      const bool anything = mode != 2 || !answer->mantissa.empty() || output->mantissa.empty();
      expectVerdict(judged(tokens[2], seed, large ? "tolerance 10^K" : "tolerance 10^-K"),
                    large ? anything : same, "a tolerance of 10^(+-K) misjudges");
    }
  }

  // Scaled by 10^(+-K): the answer and the output, and an absolute tolerance
  // with them; the verdict stays. Either with one tolerance is two of them.
  const OracleInteger& shift = (shape & 8) ? tiny : huge;
  const std::string scaledAnswer = intcheck::fuzz::oracleToken(*answer, shift, point);
  const std::string scaledOutput = intcheck::fuzz::oracleToken(*output, shift, point / 2);
  std::string scaledFirst;
  std::string scaledSecond;
  int scaledMode = mode;
  if (mode == 1 || mode == 3 || mode == 4)
    scaledFirst = intcheck::fuzz::oracleToken(first, shift, point);
  if (mode == 2) scaledFirst = intcheck::fuzz::oracleToken(first, none, point);
  if (mode == 3) {
    scaledMode = 4;
    scaledSecond = intcheck::fuzz::oracleToken(first, none, point + 1);
  }
  if (mode == 4) scaledSecond = intcheck::fuzz::oracleToken(second, none, point + 1);
  inputAccount += "\n  scaled:   " + printable(scaledAnswer) + " " + printable(scaledFirst) +
                  " " + printable(scaledSecond);
  if (!readAnswer(scaledAnswer)) finding("a scaled answer is no number", "");
  const std::optional<Tolerances> scaled = readTolerances(scaledMode, scaledFirst, scaledSecond);
  if (!scaled) finding("a scaled tolerance is none", "");
  setInterval(scaledMode, *scaled);
  expectVerdict(judged(scaledOutput, seed, "scaled"), oracle,
                "scaling by 10^(+-K) changed the verdict");
  return 0;
}
