// SPDX-License-Identifier: MIT
// faulty_long_report: a token comparator whose rejection writes a trace of
// more than 70 KiB on one line, longer than a judge keeps.

#include <string>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output) == tokensOf(test.answer)) give(Verdict::accepted, "ok");
  std::string trace = "wrong answer:";
  for (int step = 1; trace.size() <= std::size_t{70} * 1024; ++step)
    trace += " step " + std::to_string(step) + " still differs;";
  give(Verdict::wrongAnswer, trace);
}
