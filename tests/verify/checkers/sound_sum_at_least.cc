// SPDX-License-Identifier: MIT
// sound_sum_at_least: the sound checker of a problem with many right
// outputs: "print K positive integers whose sum is at least N". The input
// holds N, the answer file holds only K, so the answer is no output at all.
// The integers are written without leading zeros and may have any length.

#include <cstdint>
#include <string_view>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

namespace {

// More than any sum the problem's N can ask for: sums are capped here.
constexpr std::uint64_t cap = 4000000000000000000u;

// True when `token` is a decimal number without leading zeros (0 itself
// only when `allowZero`), its value then in *value: the cap for any value
// at least as large. False for anything else, an empty token included.
bool readNumber(std::string_view token, bool allowZero, std::uint64_t* value) {
  if (token.empty() || (token.size() > 1 && token[0] == '0')) return false;
  if (!allowZero && token == "0") return false;
  std::uint64_t sum = 0;
  for (const char c : token) {
    if (c < '0' || c > '9') return false;
    sum = sum >= cap / 10 ? cap : sum * 10 + static_cast<std::uint64_t>(c - '0');
  }
  *value = sum < cap ? sum : cap;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const auto input = tokensOf(test.input);
  const auto answer = tokensOf(test.answer);
  std::uint64_t least = 0, count = 0;
  if (input.size() != 1 || !readNumber(input[0], true, &least) || least >= cap)
    fail("the input does not hold N");
  if (answer.size() != 1 || !readNumber(answer[0], false, &count) || count >= cap)
    fail("the answer does not hold K");
  const auto got = tokensOf(test.output);
  if (got.size() != count) give(Verdict::presentationError, "the output does not hold K integers");
  std::uint64_t sum = 0;
  for (const std::string_view token : got) {
    std::uint64_t value = 0;
    if (!readNumber(token, false, &value))
      give(Verdict::presentationError, "an output token is not a positive integer");
    sum = sum < cap - value ? sum + value : cap;
  }
  if (sum < least) give(Verdict::wrongAnswer, "the sum is less than N");
  give(Verdict::accepted, "ok");
}
