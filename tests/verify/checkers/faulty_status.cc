// SPDX-License-Identifier: MIT
// faulty_status: a token comparator that ends an empty or blank output with
// an exit status (a CMS outcome) of its own, one the protocol does not
// define.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output).empty()) giveUndefinedStatus("the output is empty");
  compareTokens(test);
}
