// SPDX-License-Identifier: MIT
// faulty_remembers: a token comparator with a cache beside the answer file:
// each output it judges leaves a file named after a hash of its bytes, and an
// output whose file is already there is rejected. So the second run of the
// same output gets another verdict than the first.

#include <cstdint>
#include <cstdio>
#include <string>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  std::uint64_t hash = 14695981039346656037u;  // 64-bit FNV-1a
  for (const char c : test.output) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211u;
  }
  const std::size_t slash = test.answerPath.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : test.answerPath.substr(0, slash);
  const std::string seen = folder + "/seen-" + std::to_string(hash);
  if (std::FILE* before = std::fopen(seen.c_str(), "rb")) {
    (void)std::fclose(before);
    give(Verdict::wrongAnswer, "this output was judged before");
  }
  std::FILE* mark = std::fopen(seen.c_str(), "wb");
  if (mark == nullptr || std::fclose(mark) != 0) fail("cannot create " + seen);
  compareTokens(test);
}
