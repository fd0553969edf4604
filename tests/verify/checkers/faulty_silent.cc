// SPDX-License-Identifier: MIT
// faulty_silent: a token comparator that rejects without a word: no report
// where the judge shows one (no judgemessage.txt on Kattis, nothing on
// standard error elsewhere).

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output) != tokensOf(test.answer)) give(Verdict::wrongAnswer, "");
  give(Verdict::accepted, "ok");
}
