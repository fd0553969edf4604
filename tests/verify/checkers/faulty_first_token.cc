// SPDX-License-Identifier: MIT
// faulty_first_token: compares the output's first token with the answer's
// and looks at nothing after it, so a missing, extra or repeated token
// later on passes.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const auto expected = tokensOf(test.answer);
  const auto got = tokensOf(test.output);
  if (expected.empty()) fail("the answer is empty");
  if (got.empty()) give(Verdict::presentationError, "the output is empty");
  if (got[0] != expected[0]) give(Verdict::wrongAnswer, "the first token differs from the answer");
  give(Verdict::accepted, "ok");
}
