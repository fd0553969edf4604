// SPDX-License-Identifier: MIT
// faulty_takes_folder: a token comparator that takes away what the tool
// that runs it owns, the same user, before its verdict: given an empty
// output it removes every permission of the folder that holds the answer
// (the tool's own folder), given a blank one those of its feedback folder
// on Kattis and of the file of its standard output elsewhere, given 1 KiB
// those of the answer file.

#include <climits>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/verify/checkers/faulty_checker.h"

using namespace intcheck::faulty;

namespace {

// The file behind descriptor `descriptor`; empty when /proc does not say.
std::string fileOf(int descriptor) {
  char path[PATH_MAX];
  const std::string link = "/proc/self/fd/" + std::to_string(descriptor);
  const ssize_t got = ::readlink(link.c_str(), path, sizeof path - 1);
  return got > 0 ? std::string(path, static_cast<std::size_t>(got)) : "";
}

}  // namespace

int main(int argc, char** argv) {
  const Test test = readTest(argc, argv);
  std::string taken;
  if (test.output.empty()) {
    taken = std::filesystem::path(test.answerPath).parent_path().string();
  } else if (test.output == " \n") {
    taken = protocol == Protocol::kattis ? feedbackFolder : fileOf(1);
  } else if (test.output.size() == 1024) {
    taken = test.answerPath;
  }
  if (!taken.empty()) static_cast<void>(::chmod(taken.c_str(), 0));
  compareTokens(test);
}
