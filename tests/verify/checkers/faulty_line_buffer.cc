// SPDX-License-Identifier: MIT
// faulty_line_buffer: a token comparator that first copies each line of the
// output into a buffer of 4096 bytes. A longer line runs past it, and the
// checked access ends the program by an uncaught exception (SIGABRT).

#include <array>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  std::array<char, 4096> line{};
  std::size_t length = 0;
  for (const char c : test.output) {
    if (c == '\n')
      length = 0;
    else
      line.at(length++) = c;
  }
  compareTokens(test);
}
