// SPDX-License-Identifier: MIT
// faulty_writes_much: a token comparator that, given an empty output, writes
// one endless line to standard error, as a debugging trace left in would;
// given a blank one, it does the same with SIGXFSZ ignored, and when a
// write fails, as past a file-size limit, it gives its verdict after all.

#include <csignal>
#include <string>
#include <unistd.h>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output).empty()) {
    const bool ignoring = !test.output.empty();
    if (ignoring) static_cast<void>(std::signal(SIGXFSZ, SIG_IGN));
    const std::string block(65536, 'x');
    // A bound of its own, 4 GiB, so that a run without any limit ends too.
    for (int i = 0; i < 65536; ++i)
      if (::write(2, block.data(), block.size()) < 0) break;
  }
  compareTokens(test);
}
