// SPDX-License-Identifier: MIT
// faulty_int32: compares integers by value, read into 32 bits that wrap, so
// a value 2^32 larger than the answer's passes for it. Every token must be
// an integer (an optional sign and decimal digits): anything else is a
// presentation error.

#include <cstdint>
#include <optional>
#include <string_view>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

namespace {

// The token's value modulo 2^32, or none when it is not an integer.
std::optional<std::uint32_t> wrappedValue(std::string_view token) {
  bool negative = false;
  if (!token.empty() && (token[0] == '-' || token[0] == '+')) {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  if (token.empty()) return std::nullopt;
  std::uint32_t value = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return negative ? 0 - value : value;
}

}  // namespace

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const auto expected = tokensOf(test.answer);
  const auto got = tokensOf(test.output);
  if (got.size() != expected.size())
    give(Verdict::presentationError, "the output does not hold the answer's number of integers");
  for (std::size_t i = 0; i < got.size(); ++i) {
    const auto theirs = wrappedValue(expected[i]);
    if (!theirs) fail("the answer holds something other than integers");
    const auto mine = wrappedValue(got[i]);
    if (!mine) give(Verdict::presentationError, "an output token is not an integer");
    if (*mine != *theirs)
      give(Verdict::wrongAnswer, "integer " + std::to_string(i + 1) + " differs from the answer");
  }
  give(Verdict::accepted, "ok");
}
