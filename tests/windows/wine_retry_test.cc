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
// $RETRY_HANGING of them never end, and the first $RETRY_FAILING write
// $RETRY_LINE on standard error and exit with 1.
const char wrapperScript[] =
    "#!/bin/sh\n"
    "echo run >>\"$RETRY_RUNS\"\n"
    "if [ \"$(wc -l <\"$RETRY_RUNS\")\" -le \"${RETRY_HANGING:-0}\" ]; then\n"
    "  exec sleep 1000\n"
    "fi\n"
    "if [ \"$(wc -l <\"$RETRY_RUNS\")\" -le \"$RETRY_FAILING\" ]; then\n"
    "  printf '%s\\n' \"$RETRY_LINE\" >&2\n"
    "  exit 1\n"
    "fi\n"
    "exec \"$@\"\n";

// Sets the environment variable `name` to `value` and puts it back as it
// was when the object goes.
class WrapperSwap {
 public:
  explicit WrapperSwap(const std::string& value, const char* name = "INTCHECK_RUN_WRAPPER")
      : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~WrapperSwap() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }
  WrapperSwap(const WrapperSwap&) = delete;
  WrapperSwap& operator=(const WrapperSwap&) = delete;

 private:
  const char* name_;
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

// Under Wine a run that never ends, with no hang guard of its test, is
// ended by the harness's own guard and made once more as Wine's failure:
// the second run's result stands, and no test fails for the first.
TEST(WineRetry, RunThatHangsUnderWineEndsAndRunsOnceMore) {
  TempDir dir;
  const std::string wrapper = dir.write("wrapper", wrapperScript);
  ASSERT_EQ(::chmod(wrapper.c_str(), 0755), 0);
  const std::string runs = dir.write("hanging.runs", "");
  const WrapperSwap swap(wrapper);
  const WrapperSwap wine("1", "INTCHECK_UNDER_WINE");
  const WrapperSwap guard("500", "INTCHECK_WINE_HANG_GUARD_MS");
  RunSetup setup;
  setup.standardInput = "5 6 7\n";
  setup.environment = {"RETRY_RUNS=" + runs, "RETRY_HANGING=1", "RETRY_FAILING=0",
                       "RETRY_LINE="};
  ::testing::internal::CaptureStderr();
  const RunResult result = runProgram("/bin/cat", setup);
  const std::string note = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(result.exitStatus, 0);
  EXPECT_EQ(result.standardOutput, "5 6 7\n");
  EXPECT_EQ(readFile(runs), "run\nrun\n");
  EXPECT_NE(note.find("Wine failed on its own running /bin/cat (no end within 500 ms)"),
            std::string::npos)
      << note;
}

}  // namespace
}  // namespace intcheck::testing
