// SPDX-License-Identifier: MIT
// sound_option_words: a checker whose comparison is chosen by its option
// words: exactly "compare tokens" makes it the sound token comparator, no
// words at all make it compare bytes exactly, any other words are a checker
// failure. So the verdicts show whether the words reached it whole.

#include <string>
#include <vector>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  if (test.words == std::vector<std::string>{"compare", "tokens"}) compareTokens(test);
  if (!test.words.empty()) fail("unknown option words");
  if (test.output != test.answer) give(Verdict::wrongAnswer, "the output differs from the answer");
  give(Verdict::accepted, "ok");
}
