// SPDX-License-Identifier: MIT
// faulty_memory: a token comparator that keeps a record of 256 bytes for
// every byte of the output, so its memory grows without bound with the
// output: a megabyte of output takes 256 MiB. A failed allocation ends it by
// an uncaught exception (SIGABRT).

#include <array>
#include <vector>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  std::vector<std::array<char, 256>> records;
  for (const char c : test.output) {
    records.emplace_back();
    records.back().fill(c);
  }
  // The records are read back, so that no optimiser can leave them out.
  std::size_t copies = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    copies += static_cast<std::size_t>(records[i][i % 256] == test.output[i]);
  if (copies != test.output.size()) fail("a record lost its byte");
  compareTokens(test);
}
