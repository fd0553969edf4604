// SPDX-License-Identifier: MIT
// The harness's second run after a failure of Wine itself: a stand-in run
// wrapper writes the line Wine's client or server writes, or a line of the
// program's own, for as many runs as it is told, and then runs the program
// (cat, which gives its standard input back). No Wine is needed: the suite
// runs in every build, and in tests/wine-e2e with the real wrapper put back
// after each test.

#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/wine_failure.h"

namespace intcheck::testing {
namespace {

// The stand-in wrapper: counts its runs in $RETRY_RUNS; the first
// $RETRY_FAILING of them write $RETRY_LINE on standard error and exit with 1.
const char wrapperScript[] =
    "#!/bin/sh\n"
    "echo run >>\"$RETRY_RUNS\"\n"
    "if [ \"$(wc -l <\"$RETRY_RUNS\")\" -le \"$RETRY_FAILING\" ]; then\n"
    "  printf '%s\\n' \"$RETRY_LINE\" >&2\n"
    "  exit 1\n"
    "fi\n"
    "exec \"$@\"\n";

// Puts INTCHECK_RUN_WRAPPER back as it was when the object goes.
class WrapperSwap {
 public:
  explicit WrapperSwap(const std::string& wrapper) {
    const char* old = std::getenv("INTCHECK_RUN_WRAPPER");
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv("INTCHECK_RUN_WRAPPER", wrapper.c_str(), 1);
  }
  ~WrapperSwap() {
    if (had_)
      ::setenv("INTCHECK_RUN_WRAPPER", old_.c_str(), 1);
    else
      ::unsetenv("INTCHECK_RUN_WRAPPER");
  }
  WrapperSwap(const WrapperSwap&) = delete;
  WrapperSwap& operator=(const WrapperSwap&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

const std::string clientLost = "wine client error:0: recvmsg: Connection reset by peer";
const std::string serverLost = "wine: could not connect to wineserver";

// Which lines are Wine's own: at the start of a line of their own, anywhere
// in the text; a line that only names Wine is not.
TEST(WineRetry, TellsWineFailuresFromTheProgramsLines) {
  const struct {
    std::string text;
    std::string failure;
  } cases[] = {
      {"", ""},
      {clientLost + "\n", clientLost},
      {"WA Wrong answer\n" + clientLost, clientLost},
      {"wineserver: could not open lock file\n", "wineserver: could not open lock file"},
      {serverLost + "\nrest\n", serverLost},
      {"wine: Unhandled page fault\n", ""},  // the program's own crash
      {"WA Missing file wine client error.txt\n", ""},
      {" wine client error:0: indented\n", ""},
      {"ok\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wineFailureIn(c.text), c.failure);
  }
}

// A run that Wine failed is made once more, with the same input, and named
// on the test's standard error; the second run's result stands even when
// it fails the same way. A run that failed on its own is never repeated.
TEST(WineRetry, RunsOnceMoreAfterWinesOwnFailure) {
  TempDir dir;
  const std::string wrapper = dir.write("wrapper", wrapperScript);
  ASSERT_EQ(::chmod(wrapper.c_str(), 0755), 0);
  const std::string input = "5 6 7\n";
  const struct {
    const char* what;
    std::string line;
    int failing;
    int runs;  // made by the harness
    int status;
    std::string output;
    std::string error;
  } cases[] = {
      {"client lost once", clientLost, 1, 2, 0, input, ""},
      {"server not reached once", serverLost, 1, 2, 0, input, ""},
      {"client lost every time", clientLost, 5, 2, 1, "", clientLost + "\n"},
      {"the program's own failure", "WA Wrong answer", 5, 1, 1, "", "WA Wrong answer\n"},
      {"no failure", clientLost, 0, 1, 0, input, ""},
  };
  const WrapperSwap swap(wrapper);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string runs = dir.write(std::string(c.what) + ".runs", "");
    RunSetup setup;
    setup.standardInput = input;
    setup.environment = {"RETRY_RUNS=" + runs, "RETRY_LINE=" + c.line,
                         "RETRY_FAILING=" + std::to_string(c.failing)};
    ::testing::internal::CaptureStderr();
    const RunResult result = runProgram("/bin/cat", setup);
    const std::string note = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(result.standardOutput, c.output);
    EXPECT_EQ(result.standardError, c.error);
    std::string made;
    for (int i = 0; i < c.runs; ++i) made += "run\n";
    EXPECT_EQ(readFile(runs), made);
    EXPECT_EQ(note.find("Wine failed on its own") != std::string::npos, c.runs == 2) << note;
  }
}

}  // namespace
}  // namespace intcheck::testing
