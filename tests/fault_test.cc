// Hostile surroundings: files that open but cannot be read, directories,
// file modes, devices and pipes as test files, a console nobody can write to,
// closed standard descriptors and Ctrl-C. Every run still ends in a verdict
// (or, for Ctrl-C, in status 255), never in a crash, a signal or a hang.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text.h"
#include "tests/support/program_run.h"

namespace intcheck {
namespace {

using testing::builtProgram;
using testing::canRunAsNobody;
using testing::ErrorSink;
using testing::expectReport;
using testing::readFile;
using testing::RunResult;
using testing::RunSetup;
using testing::TempDir;

const std::string wa = "WA Неверный ответ";
const std::string pe = "PE Неверный формат вывода";
const std::string readPastEnd = "ОШИБКА Чтение после конца файла";
const std::string extraData = pe + " Лишняя информация в выходном файле \r\n";

RunResult runProbe(const RunSetup& setup) {
  return testing::runProgram(builtProgram("verdict_probe"), setup);
}

// Nothing ever goes to standard output, and no run ends by a signal.
void expectEnd(const RunResult& result, int status) {
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitStatus, status);
  EXPECT_EQ(result.standardOutput, "");
}

// Every "{}" in `text` replaced by `name`.
std::string naming(std::string text, const std::string& name) {
  for (std::size_t at = text.find("{}"); at != std::string::npos;
       at = text.find("{}", at + name.size()))
    text.replace(at, 2, name);
  return text;
}

// The result file of a WA verdict with `comment`, in code page 866.
std::string waResultFile(const std::string& comment) {
  return ".Result Number = 1\r\n.Result Description = " +
         std::string(std::string_view("WA Неверный ответ"_cp866)) +
         "\r\n.Check Comments = " + comment + "\r\n";
}

// /proc/self/mem opens and measures, but its first read fails (EIO): a read
// failure during start-up's open, named for the input and the answer.
TEST(Faults, ReadFailureWhileOpening) {
  const struct {
    int position;  // 0 input, 1 output, 2 answer
    std::string console;
  } cases[] = {
      {0, "ОШИБКА Ошибка чтения файла (/proc/self/mem) \r\n"},
      {1, "ОШИБКА Ошибка чтения файла \r\n"},
      {2, "ОШИБКА Ошибка чтения файла (/proc/self/mem) \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", "F1 x"), dir.write("out", ""),
                      dir.write("ans", "")};
    setup.arguments[c.position] = "/proc/self/mem";
    expectReport(runProbe(setup), 5, c.console);
  }
}

// A directory is no file to check: as the output a missing file, as the
// input or the answer a missing one too, so start-up goes on and the stream
// stands at its end.
TEST(Faults, DirectoryAsTestFile) {
  const struct {
    int position;
    std::string script;
    int status;
    std::string console;  // "{}" is the directory's name
  } cases[] = {
      {1, "F1 x", 2, pe + " Отсутствует файл {} \r\n"},
      {0, "", 5, "ОШИБКА probe: empty script \r\n"},
      {2, "F1 x", 1, wa + " x \r\n"},
      {2, "A", 5, readPastEnd + " ({}) \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    TempDir dir;
    const std::string directory = dir.file("d");
    ASSERT_EQ(::mkdir(directory.c_str(), 0755), 0);
    RunSetup setup;
    setup.arguments = {dir.write("in", c.script), dir.write("out", ""),
                      dir.write("ans", "")};
    setup.arguments[c.position] = directory;
    expectReport(runProbe(setup), c.status, naming(c.console, directory));
  }
}

// Read-only test files are the normal case on a judge: the checker never
// asks for write access, so they read as any others.
TEST(Faults, ReadOnlyFilesAsNobody) {
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  const struct {
    std::string script;
    std::string output;
    int status;
    std::string console;  // "{}" is the answer file's name
  } cases[] = {
      {"F1 ro", "", 1, wa + " ro \r\n"},
      {"F0 ", " \r\n", 0, "ok  \r\n"},
      {"F0 ", "7", 2, extraData},
      {"O", "12 34", 5, readPastEnd + " \r\n"},
      {"A", "", 5, readPastEnd + " ({}) \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", c.script), dir.write("out", c.output),
                      dir.write("ans", "5 6")};
    for (const std::string& file : setup.arguments)
      ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    setup.asNobody = true;
    expectReport(runProbe(setup), c.status, naming(c.console, setup.arguments[2]));
  }
}

// A file nobody may read is a missing file, by its role.
TEST(Faults, UnreadableFilesAsNobody) {
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  const struct {
    int position;
    std::string script;
    int status;
    std::string console;  // "{}" is the unreadable file's name
  } cases[] = {
      {1, "F1 x", 2, pe + " Отсутствует файл {} \r\n"},
      {2, "F1 x", 1, wa + " x \r\n"},
      {2, "A", 5, readPastEnd + " ({}) \r\n"},
      {0, "F1 x", 5, "ОШИБКА probe: empty script \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", c.script), dir.write("out", ""),
                      dir.write("ans", "5")};
    const std::string& locked = setup.arguments[c.position];
    ASSERT_EQ(::chmod(locked.c_str(), 0000), 0);
    setup.asNobody = true;
    expectReport(runProbe(setup), c.status, naming(c.console, locked));
  }
}

const ErrorSink unwritableSinks[] = {ErrorSink::Closed, ErrorSink::Full,
                                     ErrorSink::Unread};

const char* sinkName(ErrorSink sink) {
  switch (sink) {
    case ErrorSink::Closed: return "closed";
    case ErrorSink::Full: return "/dev/full";
    case ErrorSink::Unread: return "unread pipe";
    default: return "other";
  }
}

// A console that cannot be written changes nothing: the exit status is the
// verdict's, and a broken pipe (SIGPIPE) does not end the process.
TEST(Faults, UnwritableConsoleKeepsStatus) {
  const struct {
    std::string script;
    std::string output;
    int status;
  } cases[] = {
      {"F0 fine", "", 0}, {"F0 fine", "x", 2}, {"F1 wrong", "", 1},
      {"F2 format", "", 2}, {"F5 broken", "", 5}, {"F3 x", "", 5},
      {"F7 part", "", 7}, {"F-1 less", "", 255}, {"R", "", 5},
      {"O", "abc", 5},
  };
  for (const ErrorSink sink : unwritableSinks) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(sinkName(sink)) + ": " + c.script);
      TempDir dir;
      RunSetup setup;
      setup.arguments = {dir.write("in", c.script), dir.write("out", c.output),
                        dir.write("ans", "")};
      setup.errorSink = sink;
      expectEnd(runProbe(setup), c.status);
    }
  }
}

// With a result file named, the file is written whole whatever became of
// the console; a failure still writes none.
TEST(Faults, UnwritableConsoleWithResultFile) {
  for (const ErrorSink sink : unwritableSinks) {
    SCOPED_TRACE(sinkName(sink));
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", "F1 ro"), dir.write("out", ""),
                      dir.write("ans", ""), dir.file("result")};
    setup.errorSink = sink;
    expectEnd(runProbe(setup), 0);
    EXPECT_EQ(readFile(dir.file("result")), waResultFile("ro"));

    setup.arguments[0] = dir.write("in", "F5 broken");
    setup.arguments[3] = dir.file("never");
    expectEnd(runProbe(setup), 5);
    bool exists = true;
    readFile(dir.file("never"), &exists);
    EXPECT_FALSE(exists);
  }
}

// Descriptors 0, 1 and 2 closed together. The test files and the result
// file must not take the console's descriptor: the verdict and the result
// file stay right and no file gains a byte of console text. A missing input
// shifts which file would land on which descriptor; its failure report must
// still go nowhere but the (closed) console.
TEST(Faults, StandardDescriptorsClosed) {
  const struct {
    std::string script;  // empty: the input file is missing
    bool result;
    int status;
    std::string resultFile;  // expected when `result`
  } cases[] = {
      {"F1 ro", false, 1, ""},
      {"F5 broken", false, 5, ""},
      {"F1 ro", true, 0, waResultFile("ro")},
      {"F5 broken", true, 5, ""},
      {"", false, 5, ""},
      {"", true, 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script + (c.result ? " with a result file" : ""));
    TempDir dir;
    RunSetup setup;
    const std::string input =
        c.script.empty() ? dir.file("in") : dir.write("in", c.script);
    setup.arguments = {input, dir.write("out", "out 1\n"),
                      dir.write("ans", "ans 2\n")};
    if (c.result) setup.arguments.push_back(dir.file("result"));
    setup.closeInput = true;
    setup.closeOutput = true;
    setup.errorSink = ErrorSink::Closed;
    const RunResult result = runProbe(setup);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, c.status);
    EXPECT_EQ(readFile(dir.file("out")), "out 1\n");
    EXPECT_EQ(readFile(dir.file("ans")), "ans 2\n");
    if (!c.script.empty()) {
      EXPECT_EQ(readFile(input), c.script);
    }
    bool exists = false;
    const std::string written = readFile(dir.file("result"), &exists);
    EXPECT_EQ(exists, !c.resultFile.empty());
    EXPECT_EQ(written, c.resultFile);
  }
}

// A closed standard input is /dev/null to the program, so /dev/stdin as the
// output is an empty file, not the input file that would otherwise have been
// given descriptor 0 (whose script would then be "more than blanks").
TEST(Faults, ClosedStandardInputIsEmpty) {
  for (const bool allClosed : {false, true}) {
    SCOPED_TRACE(allClosed ? "0, 1 and 2 closed" : "0 closed");
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", "F0 x"), "/dev/stdin", dir.write("ans", ""),
                      dir.file("result")};
    setup.closeInput = true;
    setup.closeOutput = allClosed;
    if (allClosed) setup.errorSink = ErrorSink::Closed;
    const RunResult result = runProbe(setup);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(readFile(dir.file("result")),
              ".Result Number = 0\r\n.Result Description = ok\r\n"
              ".Check Comments = x\r\n");
  }
}

// Ctrl-C while the program is blocked reading the contestant's output from
// a FIFO whose writer never writes: status 255 at once, and no result file.
TEST(Faults, InterruptWhileBlockedOnPipe) {
  TempDir dir;
  const std::string fifo = dir.file("out");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Held open for writing for the whole run, so that the program's open
  // returns and its read waits.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  // Should the interrupt not end the program, closing the writer after a
  // long grace lets its read find the end, so the test fails instead of
  // hanging.
  std::promise<void> returned;
  bool closedByWatchdog = false;
  std::thread watchdog([&, done = returned.get_future()] {
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
      ::close(writer);
      closedByWatchdog = true;
    }
  });
  RunSetup setup;
  setup.arguments = {dir.write("in", "F1 x"), fifo, dir.write("ans", ""),
                    dir.file("result")};
  setup.interruptAfterMs = 200;
  const RunResult result = runProbe(setup);
  returned.set_value();
  watchdog.join();
  expectEnd(result, 255);
  if (!closedByWatchdog) ::close(writer);
  bool exists = true;
  readFile(dir.file("result"), &exists);
  EXPECT_FALSE(exists);
}

// A FIFO fed by another process reads as a file: here it is the input, the
// probe's script.
TEST(Faults, FifoAsInput) {
  TempDir dir;
  const std::string fifo = dir.file("in");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::thread feeder([&] {
    const int writer = ::open(fifo.c_str(), O_WRONLY);  // waits for the reader
    if (writer < 0) return;
    const ssize_t written = ::write(writer, "F1 x", 4);
    (void)written;
    ::close(writer);
  });
  RunSetup setup;
  setup.arguments = {fifo, dir.write("out", ""), dir.write("ans", "")};
  const RunResult result = runProbe(setup);
  // Should the program never have opened the FIFO, this lets the feeder go.
  const int unblock = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  feeder.join();
  if (unblock >= 0) ::close(unblock);
  expectReport(result, 1, wa + " x \r\n");
}

// Devices read as streams: /dev/null is an empty file, and /dev/stdin brings
// what the pipe on standard input holds, also past the read buffer's size
// and up to a byte 26.
TEST(Faults, DevicesAsTestFiles) {
  const std::string manyBlanks(200000, ' ');
  const struct {
    const char* device;  // replaces the file at `position`
    int position;
    std::string script;
    std::string standardInput;
    int status;
    std::string console;
  } cases[] = {
      {"/dev/null", 2, "A", "", 5, readPastEnd + " (/dev/null) \r\n"},
      {"/dev/null", 2, "F1 x", "", 1, wa + " x \r\n"},
      {"/dev/null", 1, "F0 x", "", 0, "ok x \r\n"},
      {"/dev/null", 1, "O", "", 5, readPastEnd + " \r\n"},
      {"/dev/null", 0, "", "", 5, "ОШИБКА probe: empty script \r\n"},
      {"/dev/stdin", 1, "O", "12 34\n", 5, readPastEnd + " \r\n"},
      {"/dev/stdin", 1, "F0 x", " \t\r\n ", 0, "ok x \r\n"},
      {"/dev/stdin", 1, "F0 x", "  7", 2, extraData},
      {"/dev/stdin", 1, "F0 x", manyBlanks, 0, "ok x \r\n"},
      {"/dev/stdin", 1, "F0 x", manyBlanks + "7", 2, extraData},
      {"/dev/stdin", 1, "F0 x", "  \x1a junk", 0, "ok x \r\n"},
      {"/dev/stdin", 0, "", "F1 piped", 1, wa + " piped \r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(c.position) +
                 " " + c.script + " " + std::to_string(c.standardInput.size()));
    TempDir dir;
    RunSetup setup;
    setup.arguments = {dir.write("in", c.script), dir.write("out", ""),
                      dir.write("ans", "")};
    setup.arguments[c.position] = c.device;
    setup.standardInput = c.standardInput;
    expectReport(runProbe(setup), c.status, c.console);
  }
}

// A result file on a device where every write fails: the shared status of
// the result file turns the verdict into a failure on the console.
TEST(Faults, ResultFileOnFullDevice) {
  TempDir dir;
  RunSetup setup;
  setup.arguments = {dir.write("in", "F1 x"), dir.write("out", ""),
                    dir.write("ans", ""), "/dev/full"};
  expectReport(runProbe(setup), 5,
               "ОШИБКА Невозможно создать файл с результатом проверки /dev/full \r\n");
}

}  // namespace
}  // namespace intcheck
