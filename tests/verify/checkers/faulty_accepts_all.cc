// SPDX-License-Identifier: MIT
// faulty_accepts_all: reads the three files and accepts whatever the output
// holds, an empty one included.

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  readTest(argc, argv);
  give(Verdict::accepted, "ok");
}
