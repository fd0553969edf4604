// SPDX-License-Identifier: MIT
// faulty_answer_prefix: compares the answer's tokens with the output's first
// ones and stops there, so anything written after the answer's last token
// passes; a missing token is still found.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const auto expected = tokensOf(test.answer);
  const auto got = tokensOf(test.output);
  if (got.size() < expected.size()) give(Verdict::presentationError, "the output ends too early");
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (got[i] != expected[i])
      give(Verdict::wrongAnswer, "token " + std::to_string(i + 1) + " differs from the answer");
  give(Verdict::accepted, "ok");
}
