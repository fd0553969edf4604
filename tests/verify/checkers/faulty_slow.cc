// SPDX-License-Identifier: MIT
// faulty_slow: a token comparator that, given an empty or blank output,
// sleeps 800 ms before its verdict (more than a quarter of a 2 s limit).

#include <chrono>
#include <thread>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output).empty()) std::this_thread::sleep_for(std::chrono::milliseconds(800));
  compareTokens(test);
}
