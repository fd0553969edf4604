// SPDX-License-Identifier: MIT
// faulty_c_strings: a token comparator that compares the tokens as C
// strings, so a token ends at its first NUL byte: "5", NUL, "junk" passes for
// the answer "5".

#include <cstring>
#include <string>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  const auto expected = tokensOf(test.answer);
  const auto got = tokensOf(test.output);
  if (got.size() != expected.size())
    give(Verdict::presentationError, "the output does not hold the answer's number of tokens");
  for (std::size_t i = 0; i < got.size(); ++i) {
    const std::string mine(got[i]), theirs(expected[i]);
    if (std::strcmp(mine.c_str(), theirs.c_str()) != 0)
      give(Verdict::wrongAnswer, "token " + std::to_string(i + 1) + " differs from the answer");
  }
  give(Verdict::accepted, "ok");
}
