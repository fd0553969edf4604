// SPDX-License-Identifier: MIT
// faulty_scanf: reads the answer's count of integers from the output as
// scanf("%lld") reads them, one after another, and compares their values;
// what follows the last one is never looked at, so junk glued to it, or a
// NUL and junk after it, passes. An integer that cannot be read is a
// presentation error.

#include <cstdio>
#include <string>
#include <vector>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

namespace {

// The integers at the start of `text` as scanf reads them, at most `count`;
// scanf stops at the first NUL, as at the end of a C string.
std::vector<long long> scannedIntegers(const std::string& text, std::size_t count) {
  std::vector<long long> values;
  const char* at = text.c_str();
  while (values.size() < count) {
    long long value = 0;
    int used = 0;
    // As a careless checker reads: no check of what follows the digits.
    if (std::sscanf(at, "%lld%n", &value, &used) != 1) break;  // NOLINT(cert-err34-c)
    values.push_back(value);
    at += used;
  }
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const std::size_t count = tokensOf(test.answer).size();
  const std::vector<long long> expected = scannedIntegers(test.answer, count);
  if (expected.size() != count) fail("the answer holds something other than integers");
  const std::vector<long long> got = scannedIntegers(test.output, count);
  if (got.size() < count)
    give(Verdict::presentationError, "read " + std::to_string(got.size()) + " of " +
                                         std::to_string(count) + " integers");
  for (std::size_t i = 0; i < count; ++i)
    if (got[i] != expected[i])
      give(Verdict::wrongAnswer, "integer " + std::to_string(i + 1) + " differs from the answer");
  give(Verdict::accepted, "ok");
}
