// SPDX-License-Identifier: MIT
// faulty_raw_report: a token comparator whose rejection quotes the output's
// first line (at most 200 bytes) as it is, so that a contestant's bytes that
// are not UTF-8 reach the report.

#include <string>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (tokensOf(test.output) == tokensOf(test.answer)) give(Verdict::accepted, "ok");
  const std::string line = test.output.substr(0, test.output.find('\n')).substr(0, 200);
  give(Verdict::wrongAnswer, "wrong answer, the output begins with \"" + line + "\"");
}
