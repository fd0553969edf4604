// SPDX-License-Identifier: MIT
// intcheck, the built checker, in hostile surroundings: test files that are
// read-only, unreadable, directories, devices, pipes and FIFOs, files whose
// reads fail, result files that cannot be written, closed standard
// descriptors and consoles nobody can write to, Ctrl-C, odd and long file
// names, huge outputs, the probes a problem's verifier feeds every checker,
// and the sandboxes judges run checkers in: file-size, memory, process and
// descriptor limits, inherited signal masks, standard streams that are pipes
// or sockets of another user, a non-blocking console or standard input, no
// /dev/null, a result file whose close fails. Each run ends in its
// verdict with the exact console line (or, for Ctrl-C, in status 255), never
// in a crash, a signal or a hang. Where intcheck's rule has no use for what a
// stream holds (the input file), or for a verdict it never gives, the verdict
// probe runs in its place.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/under_wine.h"

namespace {

using namespace intcheck::testing::checkerText;
using intcheck::testing::BlockedSignals;
using intcheck::testing::builtProgram;
using intcheck::testing::canRunAsNobody;
using intcheck::testing::ErrorSink;
using intcheck::testing::expectReport;
using intcheck::testing::faultsReach;
using intcheck::testing::Files;
using intcheck::testing::hasProgramInterpreter;
using intcheck::testing::InputSource;
using intcheck::testing::readFile;
using intcheck::testing::ResourceLimit;
using intcheck::testing::RunResult;
using intcheck::testing::runWrapperSet;
using intcheck::testing::RunSetup;
using intcheck::testing::shownOnConsole;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;
using namespace intcheck::testing::colour;

const std::string kIntcheck = builtProgram("intcheck");
const std::string kProbe = builtProgram("verdict_probe");

// A generous limit for runs that could hang on a device or a FIFO; reached
// only when something is wrong, it fails the test instead of blocking it.
constexpr int kHangGuardMs = 120000;

// The probe's failure when its input file, its script, holds nothing.
const std::string emptyScript = "probe: empty script";

// True when this suite, and with it the programs it runs, is built with
// AddressSanitizer, whose shadow memory reserves terabytes of address space.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

enum class Role { Input, Output, Answer };

const char* roleName(Role role) {
  switch (role) {
    case Role::Input: return "input";
    case Role::Output: return "output";
    case Role::Answer: return "answer";
  }
  return "?";
}

// The name of the file of `role`, for the caller to replace.
// cppcheck-suppress constParameter ; the result refers into `files`
std::string& fileAt(Files& files, Role role) {
  return role == Role::Input    ? files.input
         : role == Role::Output ? files.output
                                : files.answer;
}

RunResult run(const RunSetup& setup) { return intcheck::testing::runProgram(kIntcheck, setup); }

RunResult run(const std::vector<std::string>& arguments) {
  RunSetup setup;
  setup.arguments = arguments;
  return run(setup);
}

RunResult runProbe(const RunSetup& setup) {
  return intcheck::testing::runProgram(kProbe, setup);
}

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Read-only test files are the normal case on a judge: every verdict comes
// out as with writable ones, on the console and in a result file, and a
// read-only input is read (the probe's script).
TEST(CheckerFaults, ReadOnlyFilesAsNobody) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::nobody;
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  const struct {
    std::string answer;
    std::string output;
    int status;
    std::string verdict;
    std::string comment;
  } cases[] = {
      {"5", "5\r\n", 0, ok, ""},
      {"5", "6", 1, wa, tooMany},
      {"5", "4", 1, wa, tooFew},
      {"5", "5 5", 2, pe, extraData},
      {"5", "five", 2, pe, notAnInteger("five")},
      {"5", "", 2, pe, endOfData},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("answer " + c.answer + ", output " + c.output);
    Files files(c.answer, c.output);
    for (const std::string& file : files.three()) ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The one folder where nobody may create the result file.
    const std::string shared = files.dir.file("shared");
    ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    RunSetup setup;
    setup.asNobody = true;
    setup.arguments = files.three();
    expectReport(run(setup), c.status, consoleReport(c.verdict, c.comment));
    setup.arguments.push_back(shared + "/result.txt");
    expectReport(run(setup), 0, "");
    EXPECT_EQ(readFile(shared + "/result.txt"), resultFile(c.status, c.verdict, c.comment));
  }
  // A read-only answer that is no integer is the jury's fault, as ever.
  Files files("5x", "5");
  for (const std::string& file : files.three()) ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
  RunSetup setup;
  setup.asNobody = true;
  setup.arguments = files.three();
  expectReport(run(setup), 5, fileFailure(notAnInteger("5x"), files.answer));
  // A read-only input gives the probe its script.
  files.dir.write("input.txt", "F1 ro");
  ASSERT_EQ(::chmod(files.input.c_str(), 0444), 0);
  expectReport(runProbe(setup), 1, consoleReport(wa, "ro"));
}

// A test file that cannot be opened counts as missing by its role: the
// output is a presentation error, the input is not needed by intcheck and
// reads as empty (the probe finds no script), and the answer reads as empty.
// `unopenable` makes the file at the given path one that cannot be opened,
// and returns the name to pass.
template <typename MakeUnopenable>
void expectMissingByRole(MakeUnopenable unopenable, bool asNobody) {
  for (const Role role : {Role::Output, Role::Input, Role::Answer}) {
    SCOPED_TRACE(roleName(role));
    Files files("5", "5");
    std::string& name = fileAt(files, role);
    name = unopenable(files.dir, name);
    RunSetup setup;
    setup.asNobody = asNobody;
    setup.arguments = files.three();
    if (role == Role::Output) {
      expectReport(run(setup), 2, consoleReport(pe, missingFile + name));
    } else if (role == Role::Input) {
      expectReport(run(setup), 0, consoleReport(ok, ""));
      expectReport(runProbe(setup), 5, consoleReport(failure, emptyScript));
    } else {
      expectReport(run(setup), 5, fileFailure(endOfData, name));
    }
  }
}

// A directory is no file to check. (A missing file and an empty name are in
// IntegerRule.MissingFiles and StartUp.EmptyArgumentCannotBeOpened.)
TEST(CheckerFaults, DirectoryAsTestFile) {
  expectMissingByRole(
      [](const TempDir& dir, const std::string&) {
        std::string folder = dir.file("folder");
        EXPECT_EQ(::mkdir(folder.c_str(), 0755), 0);
        return folder;
      },
      false);
}

// A file of mode 0000 cannot be opened by nobody.
TEST(CheckerFaults, UnreadableFileAsNobody) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::nobody;
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  expectMissingByRole(
      [](const TempDir&, const std::string& file) {
        EXPECT_EQ(::chmod(file.c_str(), 0000), 0);
        return file;
      },
      true);
}

// Devices and standard input as test files, read as streams: /dev/null is
// empty, /dev/stdin brings the pipe's bytes up to a byte 26, and /dev/zero
// is an endless token of NUL bytes whose 256th character is refused at once.
// As the input, what the device holds is the probe's script.
TEST(CheckerFaults, DevicesAsTestFiles) {
  const struct {
    std::string device;
    Role role;
    std::string standardInput;
    int status;
    std::string console;
    bool probe = false;  // run the probe instead of intcheck
  } cases[] = {
      {"/dev/null", Role::Output, "", 2, consoleReport(pe, endOfData)},
      {"/dev/null", Role::Answer, "", 5, fileFailure(endOfData, "/dev/null")},
      {"/dev/null", Role::Input, "", 0, consoleReport(ok, "")},
      {"/dev/null", Role::Input, "", 5, consoleReport(failure, emptyScript), true},
      {"/dev/stdin", Role::Output, "5\r\n", 0, consoleReport(ok, "")},
      {"/dev/stdin", Role::Output, " \t6", 1, consoleReport(wa, tooMany)},
      {"/dev/stdin", Role::Output, "5\n5\n", 2, consoleReport(pe, extraData)},
      {"/dev/stdin", Role::Output, "5.", 2, consoleReport(pe, notAnInteger("5."))},
      {"/dev/stdin", Role::Output, "", 2, consoleReport(pe, endOfData)},
      {"/dev/stdin", Role::Output, "5 \x1a junk", 0, consoleReport(ok, "")},
      {"/dev/stdin", Role::Answer, "7\n", 1, consoleReport(wa, tooFew)},
      {"/dev/stdin", Role::Answer, "", 5, fileFailure(endOfData, "/dev/stdin")},
      {"/dev/stdin", Role::Input, "anything", 0, consoleReport(ok, "")},
      {"/dev/stdin", Role::Input, "F1 piped", 1, consoleReport(wa, "piped"), true},
      {"/dev/zero", Role::Output, "", 2, consoleReport(pe, tooLong)},
      {"/dev/zero", Role::Answer, "", 5, fileFailure(tooLong, "/dev/zero")},
      {"/dev/zero", Role::Input, "", 0, consoleReport(ok, "")},
  };
  for (const auto& c : cases) {
    // wineSkip::ownDescriptor
    if (intcheck::testing::underWine() && c.device == "/dev/stdin") continue;
    SCOPED_TRACE(c.device + " as the " + roleName(c.role) + ", standard input " +
                 ::testing::PrintToString(c.standardInput) + (c.probe ? ", probe" : ""));
    Files files("5", "5");
    fileAt(files, c.role) = c.device;
    RunSetup setup;
    setup.arguments = files.three();
    setup.standardInput = c.standardInput;
    setup.hangGuardMs = kHangGuardMs;
    expectReport(c.probe ? runProbe(setup) : run(setup), c.status, c.console);
  }
}

// Opens `fifo` for writing (waiting for its reader) and writes `bytes`,
// then closes it; on the way out lets go of a writer that found no reader.
class FifoFeeder {
 public:
  FifoFeeder(const std::string& fifo, std::string bytes)
      : fifo_(fifo), thread_([this, bytes = std::move(bytes)] {
          const int writer = ::open(fifo_.c_str(), O_WRONLY);
          if (writer < 0) return;
          for (std::size_t at = 0; at < bytes.size();) {
            const ssize_t put = ::write(writer, bytes.data() + at, bytes.size() - at);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) break;
            at += static_cast<std::size_t>(put);
          }
          ::close(writer);
        }) {}
  ~FifoFeeder() {
    // Should the program never have opened the FIFO, this opening frees the
    // writer, which then finds no reader.
    const int unblock = ::open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (unblock >= 0) ::close(unblock);
    thread_.join();
  }
  FifoFeeder(const FifoFeeder&) = delete;
  FifoFeeder& operator=(const FifoFeeder&) = delete;

 private:
  std::string fifo_;
  std::thread thread_;
};

// A FIFO fed by the test reads as a file, in each role; as the input it
// waits for its writer, and gives the probe its script.
TEST(CheckerFaults, FifoAsTestFile) {
  const struct {
    Role role;
    std::string fed;
    int status;
    std::string console;  // "" for a failure about the answer, built below
    bool probe = false;   // run the probe instead of intcheck
  } cases[] = {
      {Role::Output, "5\n", 0, consoleReport(ok, "")},
      {Role::Output, "6", 1, consoleReport(wa, tooMany)},
      {Role::Output, "5 x", 2, consoleReport(pe, extraData)},
      {Role::Output, "", 2, consoleReport(pe, endOfData)},
      {Role::Answer, "7", 1, consoleReport(wa, tooFew)},
      {Role::Answer, "", 5, ""},
      {Role::Input, "2 3\n", 0, consoleReport(ok, "")},
      {Role::Input, "F1 x", 1, consoleReport(wa, "x"), true},
  };
  (void)::signal(SIGPIPE, SIG_IGN);  // a writer whose reader has gone gets EPIPE
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(roleName(c.role)) + " fed " + ::testing::PrintToString(c.fed) +
                 (c.probe ? ", probe" : ""));
    Files files("5", "5");
    const std::string fifo = files.dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fileAt(files, c.role) = fifo;
    RunSetup setup;
    setup.arguments = files.three();
    setup.hangGuardMs = kHangGuardMs;
    RunResult result;
    {
      const FifoFeeder feeder(fifo, c.fed);
      result = c.probe ? runProbe(setup) : run(setup);
    }
    expectReport(result, c.status, c.console.empty() ? fileFailure(endOfData, fifo) : c.console);
  }
}

// /proc/self/mem opens but its first read fails (EIO): a checker failure
// during start-up, naming the file for the input and the answer, on the
// console even with a result file named, and no result file.
TEST(CheckerFaults, ReadFailureByRole) {
  const std::string mem = "/proc/self/mem";
  const struct {
    Role role;
    std::string console;
  } cases[] = {
      {Role::Input, fileFailure(readError, mem)},
      {Role::Output, consoleReport(failure, readError)},
      {Role::Answer, fileFailure(readError, mem)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(roleName(c.role));
    Files files("5", "5");
    fileAt(files, c.role) = mem;
    expectReport(run(files.three()), 5, c.console);
    expectReport(run(files.four()), 5, c.console);
    EXPECT_FALSE(exists(files.result));
  }
}

// A result file that cannot be written turns any verdict into a checker
// failure on the console, and leaves no file behind.
TEST(CheckerFaults, ResultFileCannotBeWritten) {
  enum class Place { FullDevice, MissingFolder, Folder, ReadOnlyFolder, Fifo };
  const struct {
    const char* what;
    Place place;
  } places[] = {
      {"/dev/full", Place::FullDevice},
      {"in a missing folder", Place::MissingFolder},
      {"naming a folder", Place::Folder},
      {"in a read-only folder, as nobody", Place::ReadOnlyFolder},
      // Refused at once: waiting for a reader would hold the run until the
      // judge's time limit.
      {"a FIFO that nobody reads", Place::Fifo},
  };
  const struct {
    std::string answer;
    std::string output;
  } verdicts[] = {{"5", "5"}, {"5", "6"}, {"5", "5 5"}, {"5", ""}};
  for (const auto& p : places) {
    // Where no one can run as nobody, a folder's mode means nothing.
    if (p.place == Place::ReadOnlyFolder && !canRunAsNobody()) continue;
    // wineSkip::nobody
    if (p.place == Place::ReadOnlyFolder && intcheck::testing::underWine()) continue;
    // wineSkip::signals: Windows has no FIFO, and Wine opens one its own way.
    if (p.place == Place::Fifo && intcheck::testing::underWine()) continue;
    for (const auto& v : verdicts) {
      SCOPED_TRACE(std::string(p.what) + ", output " + ::testing::PrintToString(v.output));
      Files files(v.answer, v.output);
      std::string name;
      switch (p.place) {
        case Place::FullDevice: name = "/dev/full"; break;
        case Place::MissingFolder: name = files.dir.file("missing/result.txt"); break;
        case Place::Folder: name = files.dir.path(); break;
        case Place::ReadOnlyFolder: {
          const std::string locked = files.dir.file("locked");
          ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
          name = locked + "/result.txt";
          break;
        }
        case Place::Fifo:
          name = files.dir.file("result.fifo");
          ASSERT_EQ(::mkfifo(name.c_str(), 0666), 0);
          break;
      }
      RunSetup setup;
      setup.arguments = {files.input, files.output, files.answer, name};
      setup.asNobody = p.place == Place::ReadOnlyFolder;
      setup.hangGuardMs = kHangGuardMs;
      expectReport(run(setup), 5, consoleReport(failure, cannotCreate + name));
      if (p.place == Place::Folder) {
        EXPECT_TRUE(std::filesystem::is_directory(name));
      } else if (p.place == Place::Fifo) {
        EXPECT_TRUE(std::filesystem::is_fifo(name));
      } else if (p.place != Place::FullDevice) {
        EXPECT_FALSE(exists(name));
      }
      EXPECT_FALSE(exists(files.dir.file("missing")));
    }
  }
}

// A checker failure writes no result file, so one left by an earlier run
// keeps its bytes; any other verdict replaces them.
TEST(CheckerFaults, FailureKeepsOlderResultFile) {
  Files files("5", "5");
  const std::string old = "left by an earlier run\r\n\x1a\x80\xff";
  const std::string missing = files.dir.file("missing.txt");
  const struct {
    const char* what;
    std::string answer;     // the answer file's bytes
    std::string outputName;  // "" for the output file
    std::string answerName;  // "" for the answer file
    bool extraArgument;      // a fifth argument: the usage report
    int status;
    std::string console;
    bool replaced;  // a verdict that is no failure writes the file
  } cases[] = {
      {"malformed answer", "5x", "", "", false, 5,
       fileFailure(notAnInteger("5x"), files.answer), false},
      {"empty answer", "", "", "", false, 5, fileFailure(endOfData, files.answer), false},
      {"blank answer", " \r\n", "", "", false, 5, fileFailure(endOfData, files.answer), false},
      {"answer too long", std::string(300, '1'), "", "", false, 5,
       fileFailure(tooLong, files.answer), false},
      {"missing answer", "5", "", missing, false, 5, fileFailure(endOfData, missing), false},
      {"answer fails to read", "5", "", "/proc/self/mem", false, 5,
       fileFailure(readError, "/proc/self/mem"), false},
      {"output fails to read", "5", "/proc/self/mem", "", false, 5,
       consoleReport(failure, readError), false},
      {"a fifth argument", "5", "", "", true, 5, consoleReport(failure, usage(kIntcheck)),
       false},
      {"missing output, for contrast", "5", missing, "", false, 0, "", true},
  };
  for (const auto& c : cases) {
    if (intcheck::testing::underWine() && c.extraArgument) continue;  // wineSkip::programName
    SCOPED_TRACE(c.what);
    files.dir.write("answer.txt", c.answer);
    files.dir.write("result.txt", old);
    RunSetup setup;
    setup.arguments = {files.input, c.outputName.empty() ? files.output : c.outputName,
                       c.answerName.empty() ? files.answer : c.answerName, files.result};
    if (c.extraArgument) setup.arguments.emplace_back("extra");
    expectReport(run(setup), c.status, c.console);
    EXPECT_EQ(readFile(files.result),
              c.replaced ? resultFile(2, pe, missingFile + missing) : old);
  }
}

// Verdicts for the runs on the standard descriptors, consoles and limits
// below.
struct Verdict {
  std::string answer;
  std::string output;
  int status;
  std::string verdict;
  std::string comment;  // a failure's comment gets the answer file's name
};

const Verdict kVerdicts[] = {
    {"5", "5\n", 0, ok, ""},
    {"5", "6", 1, wa, tooMany},
    {"5", "5 5", 2, pe, extraData},
    {"5", "5,", 2, pe, notAnInteger("5,")},
    {"", "5", 5, failure, endOfData},
};

// The console report of one of kVerdicts, whose answer file is `answer`.
std::string reportOf(const Verdict& v, const std::string& answer) {
  return v.status == 5 ? fileFailure(v.comment, answer) : consoleReport(v.verdict, v.comment);
}

// Checks one of kVerdicts run with `setup` on `files`, with three arguments
// and with four: its status and report on the console, then the result file
// (none after a failure). The setup's arguments are replaced.
void expectVerdict(RunSetup setup, const Files& files, const Verdict& v) {
  const bool failed = v.status == 5;
  const std::string report = reportOf(v, files.answer);
  setup.arguments = files.three();
  expectReport(run(setup), v.status, report);
  setup.arguments = files.four();
  expectReport(run(setup), failed ? 5 : 0, failed ? report : "");
  if (failed) {
    EXPECT_FALSE(exists(files.result));
  } else {
    EXPECT_EQ(readFile(files.result), resultFile(v.status, v.verdict, v.comment));
  }
}

// Descriptors 0, 1 and 2 closed, alone and together, with and without a
// result file, and so in a sandbox without /dev/null (where the checker
// fills them with pipes): the verdict and its status stay right, no test
// file gains a byte and the result file gets exactly its three lines. A
// missing input file shifts which descriptor each file would take.
TEST(CheckerFaults, StandardDescriptorsClosed) {
  if (intcheck::testing::underWine())
    GTEST_SKIP() << intcheck::testing::wineSkip::closedDescriptor;
  const struct {
    const char* what;
    bool input;
    bool output;
    bool error;
  } closings[] = {
      {"0", true, false, false},
      {"1", false, true, false},
      {"2", false, false, true},
      {"0, 1 and 2", true, true, true},
  };
  for (const bool noDevNull : {false, true}) {
    if (noDevNull && !faultsReach(kIntcheck)) continue;
    for (const auto& closing : closings) {
      for (const Verdict& v : kVerdicts) {
        for (const bool inputMissing : {false, true}) {
          // The shift matters most with all three closed.
          if (inputMissing && !(closing.input && closing.output && closing.error)) continue;
          for (const bool withResult : {false, true}) {
            SCOPED_TRACE(std::string(closing.what) + " closed, output " + v.output +
                         (inputMissing ? ", no input" : "") +
                         (withResult ? ", result file" : "") +
                         (noDevNull ? ", no /dev/null" : ""));
            Files files(v.answer, v.output);
            if (inputMissing) std::filesystem::remove(files.input);
            RunSetup setup;
            setup.arguments = withResult ? files.four() : files.three();
            setup.closeInput = closing.input;
            setup.closeOutput = closing.output;
            setup.noDevNull = noDevNull;
            if (closing.error) setup.errorSink = ErrorSink::Closed;
            const bool failed = v.status == 5;
            const bool shown = !closing.error && (failed || !withResult);
            expectReport(run(setup), withResult && !failed ? 0 : v.status,
                         shown ? reportOf(v, files.answer) : "");
            EXPECT_EQ(readFile(files.output), v.output);
            EXPECT_EQ(readFile(files.answer), v.answer);
            if (!inputMissing) {
              EXPECT_EQ(readFile(files.input), "2 3\n");
            }
            EXPECT_EQ(exists(files.input), !inputMissing);
            if (withResult && !failed) {
              EXPECT_EQ(readFile(files.result), resultFile(v.status, v.verdict, v.comment));
            } else {
              EXPECT_FALSE(exists(files.result));
            }
          }
        }
      }
    }
  }
}

// A console that cannot be written, closed, /dev/full or a pipe nobody reads
// (SIGPIPE), changes neither the status nor the result file, and no test
// file gains a byte. The probe gives the verdicts intcheck never gives: a
// partly correct one, a code that is no verdict, a rule that gives none and
// a read past the output's end.
TEST(CheckerFaults, UnwritableConsole) {
  const struct {
    const char* script;  // nullptr: intcheck judges `verdict`
    const Verdict* verdict;
    // The probe's output, verdict code (5 a failure) and texts.
    std::string output = {};
    int code = 0;
    std::string description = {};
    std::string comment = {};
  } cases[] = {
      {nullptr, &kVerdicts[0]},
      {nullptr, &kVerdicts[1]},
      {nullptr, &kVerdicts[2]},
      {nullptr, &kVerdicts[3]},
      {nullptr, &kVerdicts[4]},
      {"F7 part", nullptr, "", 7, "PC1" + partial, "part"},
      {"F-1 less", nullptr, "", -1, "PC-7" + partial, "less"},
      {"F3 x", nullptr, "", 5, failure, badCode},
      {"R", nullptr, "", 5, failure, silentRule},
      {"O", nullptr, "abc", 5, failure, readPastEnd},
  };
  const struct {
    ErrorSink sink;
    const char* what;
  } sinks[] = {
      {ErrorSink::Closed, "closed"},
      {ErrorSink::Full, "/dev/full"},
      {ErrorSink::Unread, "unread pipe"},
  };
  for (const auto& s : sinks) {
    // wineSkip::closedDescriptor
    if (intcheck::testing::underWine() && s.sink == ErrorSink::Closed) continue;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(s.what) + ", " +
                   (c.script != nullptr ? std::string("probe ") + c.script
                                        : "output " + c.verdict->output));
      const bool probe = c.script != nullptr;
      Files files(probe ? "" : c.verdict->answer, probe ? c.output : c.verdict->output);
      if (probe) files.dir.write("input.txt", c.script);
      const std::string input = readFile(files.input);
      const int code = probe ? c.code : c.verdict->status;
      RunSetup setup;
      setup.errorSink = s.sink;
      setup.arguments = files.three();
      expectReport(probe ? runProbe(setup) : run(setup), code & 0xFF, "");
      setup.arguments = files.four();
      const bool failed = code == 5;
      expectReport(probe ? runProbe(setup) : run(setup), failed ? 5 : 0, "");
      if (failed) {
        EXPECT_FALSE(exists(files.result));
      } else {
        EXPECT_EQ(readFile(files.result),
                  probe ? resultFile(code, c.description, c.comment)
                        : resultFile(code, c.verdict->verdict, c.verdict->comment));
      }
      EXPECT_EQ(readFile(files.input), input);
      EXPECT_EQ(readFile(files.output), probe ? c.output : c.verdict->output);
      EXPECT_EQ(readFile(files.answer), probe ? "" : c.verdict->answer);
    }
  }
}

// Ctrl-C while the checker waits on a FIFO that nobody writes, either still
// opening it (no writer at all) or reading it (a writer that stays silent):
// status 255 at once, nothing on the console, no result file. So it is
// whatever signals the parent left blocked (a judge's daemon may block
// SIGINT, or every signal, in the threads that start checkers).
TEST(CheckerFaults, InterruptWhileBlockedOnFifo) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::signals;
  const struct {
    BlockedSignals blocked;
    const char* what;
  } masks[] = {
      {BlockedSignals::Unchanged, "no signal blocked"},
      {BlockedSignals::Interrupt, "SIGINT blocked"},
      {BlockedSignals::All, "every signal blocked"},
  };
  for (const auto& mask : masks) {
    for (const Role role : {Role::Input, Role::Output, Role::Answer}) {
      for (const bool silentWriter : {false, true}) {
        SCOPED_TRACE(std::string(mask.what) + ", " + roleName(role) +
                     (silentWriter ? ", blocked reading" : ", blocked opening"));
        Files files("5", "5");
        const std::string fifo = files.dir.file("fifo");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        fileAt(files, role) = fifo;
        const int writer = silentWriter ? ::open(fifo.c_str(), O_RDWR | O_NONBLOCK) : -1;
        if (silentWriter) {
          ASSERT_GE(writer, 0);
        }
        RunSetup setup;
        setup.arguments = files.four();
        setup.interruptAfterMs = 100;
        setup.hangGuardMs = kHangGuardMs;
        setup.blockedSignals = mask.blocked;
        expectReport(run(setup), 255, "");
        if (writer >= 0) ::close(writer);
        EXPECT_FALSE(exists(files.result));
      }
    }
  }
}

// Ctrl-C in the middle of a coloured report puts the terminal's own
// foreground back before the run ends with 255: during the tone after
// "ОШИБКА" (30 ms asleep, the widest window), or on a paused terminal
// (Ctrl-S) where the very first write, the verdict's colour, waits. Without
// colours there is nothing to put back, and nothing is written.
TEST(CheckerFaults, InterruptDuringReportOnTerminal) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::terminal;
  const struct {
    const char* what;
    bool paused;
    std::vector<std::string> environment;
    std::string terminal;  // exactly what the terminal receives
  } cases[] = {
      {"during the tone", false, {}, red + failure + "\a" + normal},
      {"during the tone, no colours", false, {"NO_COLOR=1"}, failure + "\a"},
      {"paused at the first write", true, {}, normal},
      {"paused at the first write, no colours", true, {"NO_COLOR=1"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An empty answer: the checker failure, whose tone follows its text.
    Files files("", "5");
    RunSetup setup;
    setup.arguments = files.three();
    setup.environment = c.environment;
    setup.errorSink = ErrorSink::Terminal;
    setup.pauseTerminal = c.paused;
    // Sent as soon as the run is asleep: in the tone's wait, or in the
    // write to the paused terminal. Nothing else in a run waits.
    setup.interruptAfterMs = 0;
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), 255, c.terminal);
  }
}

// A folder under `dir` whose path is more than 300 characters long, each of
// its three parts 100 times one of `letters`.
std::string longFolder(const TempDir& dir, const std::vector<std::string>& letters) {
  std::string path = dir.path();
  for (const std::string& letter : letters) {
    path += "/";
    for (int i = 0; i < 100; ++i) path += letter;
  }
  std::filesystem::create_directories(path);
  return path;
}

// File names are used as given: spaces, control codes, bytes past ASCII,
// characters of any script and more than 300 characters all open the very
// file named (the output's value is seen, and the result file appears by its
// name). Quoted in a comment, on the console and in the result file, a name
// that is valid UTF-8 is spelled in code page 866 (a character outside it as
// "?"), any other keeps its bytes; the console shows each byte as its glyph,
// and the comment is cut within 255 characters.
TEST(CheckerFaults, FileNamesAsGiven) {
  const std::vector<std::string> ascii = {"d", "e", "f"};
  const std::vector<std::string> cyrillic = {"д", "е", "ж"};
  const struct {
    const char* what;
    std::string stem;     // the start of each file's name
    std::string spelled;  // the stem as comments quote it, in code page 866
    std::vector<std::string> folder;  // letters of a long folder's parts, if any
    // Bytes shaped like UTF-8 that are none (a surrogate's form), which
    // windowsCanName lets through and a Windows name cannot hold either.
    bool notUtf8ToWindows = false;
  } cases[] = {
      {"spaces", "  a name  with spaces ", "  a name  with spaces ", {}},
      {"control codes", "esc\x1b[2J soh\x01 del\x7f tab\t ctrl-z\x1a",
       "esc\x1b[2J soh\x01 del\x7f tab\t ctrl-z\x1a", {}},
      {"UTF-8 letters", "ответ", toCp866("ответ"), {}},
      {"UTF-8 outside code page 866", "日本 ñ", "?? ?", {}},
      {"UTF-8 spoiled by one byte", "нет\xff", "нет\xff", {}},
      // U+0080, a C1 control code: valid UTF-8 that code page 866 lacks.
      {"U+0080", "a\xc2\x80z", "a?z", {}},
      // U+D800 encoded as if it were a character: no UTF-8.
      {"an encoded surrogate", "a\xed\xa0\x80z", "a\xed\xa0\x80z", {}, true},
      {"code page 866 letters", "\xae\xe2\xa2\xa5\xe2", "\xae\xe2\xa2\xa5\xe2", {}},
      {"bytes 0x80 and 0xFF", "\x80\xff", "\x80\xff", {}},
      {"a path of more than 300 characters", "name", "name", ascii},
      {"a UTF-8 path of more than 300 characters", "ответ", toCp866("ответ"), cyrillic},
  };
  for (const auto& c : cases) {
    if (intcheck::testing::underWine() &&
        (!intcheck::testing::windowsCanName(c.stem) || c.notUtf8ToWindows))
      continue;  // wineSkip::names
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The files' names relative to the test's folder, and that part as
    // comments spell it: the folders are ASCII or Cyrillic UTF-8.
    const std::string sub =
        c.folder.empty() ? "" : longFolder(dir, c.folder).substr(dir.path().size() + 1) + "/";
    const auto name = [&](const char* suffix) { return dir.file(sub + c.stem + suffix); };
    const auto spelled = [&](const char* suffix) {
      return dir.file(toCp866(sub) + c.spelled + suffix);  // the test's folder is ASCII
    };
    const auto shown = [&](const char* suffix) { return shownOnConsole(spelled(suffix)); };
    const std::string input = dir.write(sub + c.stem + ".in", "2 3\n");
    const std::string output = dir.write(sub + c.stem + ".out", "6");
    const std::string answer = dir.write(sub + c.stem + ".ans", "5");
    const std::string result = name(".res");
    if (!c.folder.empty()) {
      ASSERT_GT(input.size(), 300u);
    }
    // Every file is found: the values are compared, the verdict lands in
    // the result file by its name.
    expectReport(run({input, output, answer}), 1, consoleReport(wa, tooMany));
    expectReport(run({input, output, answer, result}), 0, "");
    EXPECT_EQ(readFile(result), resultFile(1, wa, tooMany));
    // Names that lead nowhere are quoted, on the console and in the file.
    const std::string missing = name(".none");
    expectReport(run({input, missing, answer}), 2,
                 consoleReport(pe, missingFile + shown(".none")));
    expectReport(run({input, missing, answer, result}), 0, "");
    EXPECT_EQ(readFile(result),
              resultFileBytes("2", toCp866(pe),
                              (toCp866(missingFile) + spelled(".none")).substr(0, 255)));
    expectReport(run({input, output, missing}), 5, fileFailure(endOfData, shown(".none")));
    // So is a result file that cannot be created.
    const std::string unwritable = name(".none/result");
    expectReport(run({input, output, answer, unwritable}), 5,
                 consoleReport(failure, cannotCreate + shown(".none/result")));
  }
}

// The program's own name in the usage line is spelled as file names are:
// UTF-8 in code page 866 ("?" for what it lacks), cut to 255 characters, not
// bytes; any other name with its bytes, each shown as its glyph.
TEST(CheckerFaults, ProgramNameSpelledInUsage) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::programName;
  std::string longCyrillic;
  std::string longCyrillicCut;
  for (int i = 0; i < 300; ++i) {
    longCyrillic += "я";
    if (i < 255) longCyrillicCut += "я";
  }
  const struct {
    std::string argv0;
    std::string shown;  // as the usage line shows it on the console
  } cases[] = {
      {"/opt/судья/intcheck", "/opt/судья/intcheck"},
      {"C:\\судья\\日本.exe", "??.exe"},
      {"/opt/日本/ñ", "/opt/??" "/?"},
      {"/opt/нет\xff/intcheck", "/opt/╨╜╨╡╤В\u00A0/intcheck"},
      {"/opt/\x80\xfe", "/opt/А■"},
      {longCyrillic, longCyrillicCut},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argv0);
    RunSetup setup;
    setup.setProgramName = true;
    setup.programName = c.argv0;
    expectReport(run(setup), 5, consoleReport(failure, usage(c.shown)));
  }
}

// Blanks of every kind, repeated to 16 MiB: far more than one read buffer.
std::string blankTail() {
  const std::string pattern = " \t\r\n  \n\t\t\r\n";
  std::string tail;
  tail.reserve(16u << 20);
  while (tail.size() + pattern.size() <= (16u << 20)) tail += pattern;
  tail.append((16u << 20) - tail.size(), ' ');
  return tail;
}

// A 16 MiB blank tail after the output's integer is read to its end: only
// blanks is accepted, and one stray byte at its very end is extra data. The
// same from a pipe on /dev/stdin, whose reads end wherever the pipe does.
TEST(CheckerFaults, LongBlankTail) {
  const std::string tail = blankTail();
  ASSERT_EQ(tail.size(), 16u << 20);
  const struct {
    const char* what;
    std::string end;
    int status;
    std::string verdict;
    std::string comment;
  } cases[] = {
      {"blanks only", "", 0, ok, ""},
      {"then a letter", "x", 2, pe, extraData},
      {"then a form feed", "\f", 2, pe, extraData},
      {"then a byte 26", "\x1a", 0, ok, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Files files("5", "5" + tail + c.end);
    expectReport(run(files.three()), c.status, consoleReport(c.verdict, c.comment));
    if (intcheck::testing::underWine()) continue;  // wineSkip::ownDescriptor
    RunSetup setup;
    setup.arguments = {files.input, "/dev/stdin", files.answer};
    setup.standardInput = readFile(files.output);
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), c.status, consoleReport(c.verdict, c.comment));
  }
}

// A 16 MiB token fed through a FIFO is refused as too long as soon as its
// 256th character is met: the checker ends while the writer has put only a
// small part into the pipe, so most of it was never read.
TEST(CheckerFaults, LongTokenIsRefusedUnread) {
  constexpr std::size_t total = 16u << 20;
  (void)::signal(SIGPIPE, SIG_IGN);  // the writer learns of the reader's end by EPIPE
  for (const Role role : {Role::Output, Role::Answer}) {
    SCOPED_TRACE(roleName(role));
    Files files("5", "5");
    const std::string fifo = files.dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    fileAt(files, role) = fifo;
    std::atomic<std::size_t> written{0};
    std::thread writer([&] {
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      if (fd < 0) return;
      const std::string chunk(65536, '7');
      while (written < total) {
        const ssize_t put = ::write(fd, chunk.data(), chunk.size());
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) break;  // EPIPE: the checker has gone
        written += static_cast<std::size_t>(put);
      }
      ::close(fd);
    });
    RunSetup setup;
    setup.arguments = files.three();
    setup.hangGuardMs = kHangGuardMs;
    const RunResult result = run(setup);
    // Frees a writer that never met its reader, and ends its writing.
    const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    if (unblock >= 0) ::close(unblock);
    writer.join();
    expectReport(result, role == Role::Output ? 2 : 5,
                 role == Role::Output ? consoleReport(pe, tooLong) : fileFailure(tooLong, fifo));
    // One read buffer taken and one pipe filled, at most: far below the whole.
    EXPECT_LT(written.load(), std::size_t{1} << 20);
  }
}

// `count` bytes from a fixed seed, each drawn from `low` to `high`.
std::string randomBytes(std::uint32_t seed, std::size_t count, int low, int high) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> pick(low, high);
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(pick(generator));
  return bytes;
}

// What the checker says of `data` as the contestant's output when its first
// token is not an integer (which the caller makes sure of): the token runs
// from the first byte that is no blank to the next blank, byte 26 or end.
std::string firstTokenComment(const std::string& data) {
  const std::string blanks = std::string("\t\n\r ", 4);
  std::size_t from = data.find_first_not_of(blanks);
  if (from == std::string::npos || data[from] == '\x1a') return endOfData;
  std::size_t to = data.find_first_of(blanks + "\x1a", from);
  if (to == std::string::npos) to = data.size();
  const std::string token = data.substr(from, to - from);
  EXPECT_NE(token.find_first_not_of("+-$0123456789abcdefABCDEF"), std::string::npos)
      << "the probe's first token could be an integer";
  return token.size() > 255 ? tooLong : notAnInteger(shownOnConsole(token));
}

// The probes that a problem's verifier feeds every checker, as the
// contestant's output against the answer 5, and as the jury's answer against
// the output 5: each gets its own clean verdict. (An empty output and
// 2147483648 against 5 are in IntegerRule.MalformedOutputIsPresentationError,
// an empty answer and 2147483648 as the answer in
// IntegerRule.UnusableAnswerIsCheckerFailure.)
TEST(CheckerFaults, VerifierProbes) {
  const std::string binary = randomBytes(20240501, 4096, 0, 255);
  const std::string printable = randomBytes(20240502, 4096, 0x20, 0x7E);
  const struct {
    const char* what;
    std::string probe;
    int asOutput;  // status against the answer 5
    std::string outputComment;
    int asAnswer;  // status against the output 5
    std::string answerComment;  // a failure's comment gets the answer's name
  } cases[] = {
      {"random bytes", binary, 2, firstTokenComment(binary), 5, firstTokenComment(binary)},
      {"random printable ASCII", printable, 2, firstTokenComment(printable), 5,
       firstTokenComment(printable)},
      {"-1", "-1", 1, tooFew, 1, tooMany},
      {"2147483647", "2147483647", 1, tooMany, 1, tooFew},
      {"9223372036854775808", "9223372036854775808", 2,
       notAnInteger("9223372036854775808"), 5, notAnInteger("9223372036854775808")},
      {"0", "0", 1, tooFew, 1, tooMany},
      {"1", "1", 1, tooFew, 1, tooMany},
      {"1.0", "1.0", 2, notAnInteger("1.0"), 5, notAnInteger("1.0")},
      {"a", "a", 2, notAnInteger("a"), 5, notAnInteger("a")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Files files("5", c.probe);
      expectReport(run(files.three()), c.asOutput,
                   consoleReport(c.asOutput == 1 ? wa : pe, c.outputComment));
    }
    {
      Files files(c.probe, "5");
      expectReport(run(files.three()), c.asAnswer,
                   c.asAnswer == 5 ? fileFailure(c.answerComment, files.answer)
                                   : consoleReport(wa, c.answerComment));
    }
  }
}

// A judge's file-size limit (ulimit -f) makes a write past it fail, and
// never kills the run. A result file that cannot be written whole is left
// empty, never a part of a report, and the run is the checker failure on the
// console; a failure still writes none. A console on a file keeps what
// fitted, and the verdict keeps its status.
TEST(CheckerFaults, FileSizeLimit) {
  if (runWrapperSet())
    GTEST_SKIP() << "memcheck writes the program's command line to a file of its own at "
                    "start-up, and the limit ends it by SIGXFSZ before the program runs";
  // No byte, a part of the first line, a cut after whole lines.
  for (const unsigned long long limit : {0ull, 16ull, 64ull}) {
    for (const Verdict& v : kVerdicts) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", output " + v.output);
      Files files(v.answer, v.output);
      const std::string report = reportOf(v, files.answer);
      RunSetup setup;
      setup.limits = {{RLIMIT_FSIZE, limit}};
      setup.arguments = files.four();
      if (v.status == 5) {
        expectReport(run(setup), 5, report);
        EXPECT_FALSE(exists(files.result));
      } else {
        expectReport(run(setup), 5, consoleReport(failure, cannotCreate + files.result));
        bool written = false;
        EXPECT_EQ(readFile(files.result, &written), "");
        EXPECT_TRUE(written);
      }
      setup.arguments = files.three();
      setup.errorSink = ErrorSink::File;
      setup.errorFile = files.dir.file("console.txt");
      expectReport(run(setup), v.status, report.substr(0, limit));
    }
  }
}

// A result file whose close fails (EIO, as a network file system reports a
// quota met at the last flush) counts as not written, whatever went into it
// before: the run is the checker failure on the console, status 5, never a
// verdict's status. A failure creates no result file and stays as it is; a
// test file whose close fails changes nothing.
TEST(CheckerFaults, ResultFileCloseFails) {
  if (!faultsReach(kIntcheck))
    GTEST_SKIP() << "the fault library reaches only a dynamically linked program, run alone "
                    "or under valgrind";
  for (const Verdict& v : kVerdicts) {
    SCOPED_TRACE("output " + v.output);
    Files files(v.answer, v.output);
    RunSetup setup;
    setup.arguments = files.four();
    setup.failingClose = files.result;
    expectReport(run(setup), 5,
                 v.status == 5 ? reportOf(v, files.answer)
                               : consoleReport(failure, cannotCreate + files.result));
    // The lines that went in before the close are emptied out.
    if (v.status != 5) {
      EXPECT_EQ(readFile(files.result), "");
    }
    setup.failingClose = files.answer;
    expectVerdict(setup, files, v);
  }
}

// An input file whose rest, after the first block the checker reads of it,
// is the right answer: read again through a closed standard descriptor that
// it had taken, it would pass for the contestant's output or the answer.
std::string answeringInput() { return std::string(std::size_t{1} << 20, ' ') + "5\n"; }

// The names of the process's own descriptors read the descriptor as it is,
// never reopened: standard input as the output gives the verdicts a file
// gives, also when it is a pipe made by root and the checker runs as nobody,
// or a socket, neither of which could be opened again. A descriptor that is
// closed, or open for writing only, is a missing file; a name that only
// looks like one (a leading zero) is opened as a name.
TEST(CheckerFaults, OwnDescriptorsAsOutput) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::ownDescriptor;
  const struct {
    const char* what;
    InputSource source;
    bool asNobody;
  } sources[] = {
      {"a pipe", InputSource::Pipe, false},
      {"a pipe made by root, as nobody", InputSource::Pipe, true},
      {"a socket", InputSource::Socket, false},
      {"a socket, as nobody", InputSource::Socket, true},
  };
  const struct {
    std::string fed;
    int status;
    std::string verdict;
    std::string comment;
  } verdicts[] = {
      {"5\r\n", 0, ok, ""},
      {" \t6", 1, wa, tooMany},
      {"5\n5\n", 2, pe, extraData},
      {"5x", 2, pe, notAnInteger("5x")},
      {"", 2, pe, endOfData},
  };
  for (const auto& s : sources) {
    if (s.asNobody && !canRunAsNobody()) continue;
    for (const char* name : {"/dev/stdin", "/dev/fd/0", "/proc/self/fd/0"}) {
      for (const auto& v : verdicts) {
        SCOPED_TRACE(std::string(name) + " on " + s.what + ", fed " +
                     ::testing::PrintToString(v.fed));
        Files files("5", "");
        RunSetup setup;
        setup.arguments = {files.input, name, files.answer};
        setup.input = s.source;
        setup.asNobody = s.asNobody;
        setup.standardInput = v.fed;
        setup.hangGuardMs = kHangGuardMs;
        expectReport(run(setup), v.status, consoleReport(v.verdict, v.comment));
      }
    }
  }
  // Standard input holds a right answer, so reading it would pass.
  for (const char* name : {"/dev/stdout", "/dev/stderr", "/dev/fd/1", "/proc/self/fd/2",
                           "/dev/fd/7", "/proc/self/fd/7", "/dev/fd/00"}) {
    SCOPED_TRACE(name);
    Files files("5", "");
    RunSetup setup;
    setup.arguments = {files.input, name, files.answer};
    setup.standardInput = "5";
    // Reopened for reading, a pipe's writing end waits for a writer forever.
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), 2, consoleReport(pe, missingFile + name));
  }
  // A closed standard input is /dev/null to the program: empty, not the
  // input file that would otherwise have taken descriptor 0 (whose rest
  // would be accepted).
  for (const bool allClosed : {false, true}) {
    SCOPED_TRACE(allClosed ? "0, 1 and 2 closed" : "0 closed");
    Files files("5", "");
    files.dir.write("input.txt", answeringInput());
    RunSetup setup;
    setup.arguments = {files.input, "/dev/stdin", files.answer};
    setup.closeInput = true;
    if (allClosed) {
      setup.closeOutput = true;
      setup.errorSink = ErrorSink::Closed;
      setup.arguments.push_back(files.result);
    }
    expectReport(run(setup), allClosed ? 0 : 2, allClosed ? "" : consoleReport(pe, endOfData));
    if (allClosed) {
      EXPECT_EQ(readFile(files.result), resultFile(2, pe, endOfData));
    }
  }
}

// A closed standard descriptor is filled before any file is opened, so that
// a test file named after it (/dev/stdin, /dev/fd/N, /proc/self/fd/N) reads
// as empty: never the input file, which would otherwise have taken the
// number. So it is in a sandbox without /dev/null too, and with 2 closed
// alone, when the console's own name is given.
TEST(CheckerFaults, ClosedDescriptorNamedAsTestFile) {
  if (intcheck::testing::underWine())
    GTEST_SKIP() << intcheck::testing::wineSkip::closedDescriptor;
  const struct {
    const char* what;
    bool input;
    bool output;
    bool error;
    std::string name;
  } closings[] = {
      {"0", true, false, false, "/dev/stdin"},
      {"0", true, false, false, "/dev/fd/0"},
      {"1", false, true, false, "/dev/stdout"},
      {"1", false, true, false, "/proc/self/fd/1"},
      {"2", false, false, true, "/dev/stderr"},
      {"2", false, false, true, "/dev/fd/2"},
      {"0, 1 and 2", true, true, true, "/dev/stdin"},
      {"0, 1 and 2", true, true, true, "/dev/stdout"},
      {"0, 1 and 2", true, true, true, "/dev/fd/2"},
  };
  for (const bool noDevNull : {false, true}) {
    if (noDevNull && !faultsReach(kIntcheck)) continue;
    for (const auto& closing : closings) {
      for (const Role role : {Role::Output, Role::Answer}) {
        SCOPED_TRACE(std::string(closing.what) + " closed, " + closing.name + " as the " +
                     roleName(role) + (noDevNull ? ", no /dev/null" : ""));
        Files files("5", "5");
        files.dir.write("input.txt", answeringInput());
        fileAt(files, role) = closing.name;
        RunSetup setup;
        setup.closeInput = closing.input;
        setup.closeOutput = closing.output;
        if (closing.error) setup.errorSink = ErrorSink::Closed;
        setup.noDevNull = noDevNull;
        setup.hangGuardMs = kHangGuardMs;
        const std::string report = role == Role::Output ? consoleReport(pe, endOfData)
                                                        : fileFailure(endOfData, closing.name);
        const std::string shown = closing.error ? "" : report;
        setup.arguments = files.three();
        expectReport(run(setup), role == Role::Output ? 2 : 5, shown);
        setup.arguments = files.four();
        if (role == Role::Output) {
          expectReport(run(setup), 0, "");
          EXPECT_EQ(readFile(files.result), resultFile(2, pe, endOfData));
        } else {
          expectReport(run(setup), 5, shown);
          EXPECT_FALSE(exists(files.result));
        }
      }
    }
  }
}

// Standard input a non-blocking pipe that is still empty when the checker
// first reads it (a judge whose writer is late): the checker waits for its
// bytes as a blocking read would, and judges them, through /dev/stdin as the
// output or as the answer.
TEST(CheckerFaults, LateNonBlockingStandardInput) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::nonBlocking;
  const struct {
    Role role;
    std::string fed;
    int status;
    std::string verdict;
    std::string comment;
  } cases[] = {
      {Role::Output, "5\n", 0, ok, ""},
      {Role::Output, "6", 1, wa, tooMany},
      {Role::Output, "5 5", 2, pe, extraData},
      {Role::Answer, "6\n", 1, wa, tooFew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("/dev/stdin as the ") + roleName(c.role) + ", fed " +
                 ::testing::PrintToString(c.fed));
    Files files("5", "5");
    fileAt(files, c.role) = "/dev/stdin";
    RunSetup setup;
    setup.arguments = files.three();
    setup.input = InputSource::LatePipe;
    setup.standardInput = c.fed;
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), c.status, consoleReport(c.verdict, c.comment));
  }
}

// A non-blocking standard error that is full when the report comes (a
// judge reading it late): the checker waits until it can write, and the
// report arrives whole after what filled the pipe, with the verdict's status.
TEST(CheckerFaults, NonBlockingFullConsole) {
  if (intcheck::testing::underWine()) GTEST_SKIP() << intcheck::testing::wineSkip::nonBlocking;
  for (const Verdict& v : kVerdicts) {
    SCOPED_TRACE("output " + v.output);
    Files files(v.answer, v.output);
    RunSetup setup;
    setup.arguments = files.three();
    setup.errorSink = ErrorSink::Busy;
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), v.status, reportOf(v, files.answer));
  }
  // A failure after a result file that cannot be created, and the usage
  // report with its two lines.
  Files files("5", "6");
  const std::string unwritable = files.dir.file("missing/result.txt");
  RunSetup setup;
  setup.errorSink = ErrorSink::Busy;
  setup.hangGuardMs = kHangGuardMs;
  setup.arguments = {files.input, files.output, files.answer, unwritable};
  expectReport(run(setup), 5, consoleReport(failure, cannotCreate + unwritable));
  setup.arguments = {files.input};
  expectReport(run(setup), 5, consoleReport(failure, usage(kIntcheck)));
}

// A descriptor limit (ulimit -n) so low that a file cannot be opened is the
// run's own failure, never a verdict about the file: the input, the output
// and the answer each "Ошибка открытия файла" with their name, the result
// file the failure to create it. With 0 to 2 open, the input takes
// descriptor 3, the output 4, the answer 5 and the result file 6, so a limit
// of N leaves the file on descriptor N unopened.
TEST(CheckerFaults, DescriptorLimit) {
  if (runWrapperSet())
    GTEST_SKIP() << "memcheck keeps descriptors of its own at the top of the limit, and "
                    "cannot start under one this low";
  // The dynamic loader takes descriptor 3 itself to open the shared
  // libraries, so a dynamically linked checker does not start at all under
  // a limit of 3: the input's row needs a static one.
  const bool inputRowHolds = !hasProgramInterpreter(kIntcheck);
  for (const unsigned long long limit : {3ull, 4ull, 5ull, 6ull, 7ull}) {
    if (limit == 3 && !inputRowHolds) continue;
    for (const Verdict& v : {kVerdicts[1], kVerdicts[4]}) {
      SCOPED_TRACE("limit " + std::to_string(limit) + ", output " + v.output);
      Files files(v.answer, v.output);
      const std::vector<std::string> unopened = {files.input, files.output, files.answer};
      RunSetup setup;
      setup.limits = {{RLIMIT_NOFILE, limit}};
      if (limit <= 5) {
        const std::string report = consoleReport(failure, openError + unopened[limit - 3]);
        setup.arguments = files.three();
        expectReport(run(setup), 5, report);
        setup.arguments = files.four();
        expectReport(run(setup), 5, report);
        EXPECT_FALSE(exists(files.result));
        continue;
      }
      setup.arguments = files.three();
      expectReport(run(setup), v.status, reportOf(v, files.answer));
      setup.arguments = files.four();
      if (limit == 6 && v.status != 5) {
        expectReport(run(setup), 5, consoleReport(failure, cannotCreate + files.result));
        EXPECT_FALSE(exists(files.result));
      } else {
        expectVerdict(setup, files, v);
      }
    }
  }
}

// The other limits and masks of a judge's sandbox change no verdict: an
// address space of a few MiB, no process to spare, every signal blocked, and
// all of them at once with file-size and descriptor limits that leave room.
TEST(CheckerFaults, SandboxKeepsVerdicts) {
  // The dynamically linked debug build maps about 6 MiB before main (its
  // shared libraries, the stack); the static release build far less.
  constexpr unsigned long long addressSpace = 8ull << 20;
  const struct {
    const char* what;
    std::vector<ResourceLimit> limits;
    BlockedSignals blocked;
    bool limitsAddressSpace;
  } sandboxes[] = {
      {"an address space of 8 MiB", {{RLIMIT_AS, addressSpace}}, BlockedSignals::Unchanged,
       true},
      {"no process to spare", {{RLIMIT_NPROC, 0}}, BlockedSignals::Unchanged, false},
      {"every signal blocked", {}, BlockedSignals::All, false},
      {"all of them",
       {{RLIMIT_AS, addressSpace}, {RLIMIT_NPROC, 0}, {RLIMIT_FSIZE, 1ull << 20},
        {RLIMIT_NOFILE, 16}},
       BlockedSignals::All, true},
  };
  for (const auto& s : sandboxes) {
    // Address space that a wrapper or the sanitizer's shadow needs.
    if (s.limitsAddressSpace && (runWrapperSet() || kAddressSanitizer)) continue;
    for (const Verdict& v : kVerdicts) {
      SCOPED_TRACE(std::string(s.what) + ", output " + v.output);
      Files files(v.answer, v.output);
      RunSetup setup;
      setup.limits = s.limits;
      setup.blockedSignals = s.blocked;
      expectVerdict(setup, files, v);
    }
  }
}

}  // namespace
