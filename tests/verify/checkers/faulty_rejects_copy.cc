// SPDX-License-Identifier: MIT
// faulty_rejects_copy: a token comparator that takes an output holding
// exactly the answer file's bytes for a copied answer file and rejects it.
// So it rejects the right output itself, while every other spelling of the
// same tokens passes.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (test.output == test.answer)
    give(Verdict::wrongAnswer, "the output is a copy of the answer file");
  compareTokens(test);
}
