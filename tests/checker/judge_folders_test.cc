// SPDX-License-Identifier: MIT
// The judge folders that intcheck_add_judge_folders leaves in the build: in a
// project with two checkers (the integer checker and the probe), each judge's
// folder holds each checker's own program (the Kattis folder's run is the
// program itself, beside its build script), and a CMS folder run as CMS runs
// it gives that checker's verdict.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;

const std::string judges = INTCHECK_JUDGES_DIR;

TEST(JudgeFolders, EachCheckerHasItsOwn) {
  for (const std::string checker : {"intcheck", "verdict_probe"}) {
    SCOPED_TRACE(checker);
    const struct {
      std::string folderFile;
      std::string program;
    } copies[] = {
        // The folder's run is the program itself: nothing starts before it.
        {"kattis/" + checker + "/run", checker + "-kattis"},
        {"cms/" + checker + "/checker", checker + "-cms"},
        {"ejudge/" + checker + "-ejudge", checker + "-ejudge"},
    };
    for (const auto& copy : copies) {
      bool exists = false;
      const std::string held = readFile(judges + "/" + copy.folderFile, &exists);
      EXPECT_TRUE(exists) << copy.folderFile;
      EXPECT_TRUE(held == readFile(builtProgram(copy.program)))
          << copy.folderFile << " is not " << copy.program;
    }
    EXPECT_TRUE(std::filesystem::exists(judges + "/kattis/" + checker + "/build"));
  }
}

// The two CMS checkers judge the same files differently: the probe follows
// the script in the input, the integer checker compares the numbers.
TEST(JudgeFolders, CmsCheckerOfEachProblem) {
  TempDir dir;
  const std::vector<std::string> arguments = {dir.write("input.txt", "F1 "),
                                              dir.write("answer.txt", "5"),
                                              dir.write("output.txt", "5")};
  RunSetup setup;
  setup.arguments = arguments;
  const RunResult integer =
      intcheck::testing::runProgram(judges + "/cms/intcheck/checker", setup);
  const RunResult probe =
      intcheck::testing::runProgram(judges + "/cms/verdict_probe/checker", setup);
  EXPECT_EQ(integer.exitStatus, 0);
  EXPECT_EQ(integer.standardOutput, "1.0\n");
  EXPECT_EQ(probe.exitStatus, 0);
  EXPECT_EQ(probe.standardOutput, "0.0\n");
}

}  // namespace
