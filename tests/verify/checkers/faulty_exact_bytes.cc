// SPDX-License-Identifier: MIT
// faulty_exact_bytes: accepts only an output byte for byte equal to the
// answer, so a missing final line feed, a carriage return or a trailing
// space is a wrong answer.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (test.output != test.answer) give(Verdict::wrongAnswer, "the output differs from the answer");
  give(Verdict::accepted, "ok");
}
