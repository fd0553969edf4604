// intcheck, the built checker, in hostile surroundings: test files that are
// read-only, unreadable, directories, devices, pipes and FIFOs, files whose
// reads fail, result files that cannot be written, closed standard
// descriptors and consoles nobody can write to, Ctrl-C, odd and long file
// names, huge outputs, and the probes a problem's verifier feeds every
// checker. Each run ends in its verdict with the exact console line (or, for
// Ctrl-C, in status 255), never in a crash, a signal or a hang.

#include <fcntl.h>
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

#include "platform/code_page.h"
#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"

namespace {

using namespace intcheck::testing::checkerText;
using intcheck::testing::Files;
using intcheck::testing::builtProgram;
using intcheck::testing::canRunAsNobody;
using intcheck::testing::ErrorSink;
using intcheck::testing::expectReport;
using intcheck::testing::firstChars;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;
using intcheck::testing::toCp866;

const std::string kIntcheck = builtProgram("intcheck");

// A generous limit for runs that could hang on a device or a FIFO; reached
// only when something is wrong, it fails the test instead of blocking it.
constexpr int kHangGuardMs = 120000;

const std::string missingFile = "Отсутствует файл ";
const std::string readError = "Ошибка чтения файла";
const std::string cannotCreate = "Невозможно создать файл с результатом проверки ";

// The report of a checker failure about the jury's file `name`.
std::string answerFailure(const std::string& comment, const std::string& name) {
  return consoleReport(failure, comment + " (" + name + ")");
}

std::string resultFile(int code, const std::string& verdict, const std::string& comment) {
  return ".Result Number = " + std::to_string(code) + "\r\n.Result Description = " +
         toCp866(verdict) + "\r\n.Check Comments = " + toCp866(comment) + "\r\n";
}

// How the console shows code page 866 bytes: each as its glyph in UTF-8, the
// control codes by the platform's table (only BEL, BS, LF and CR as
// themselves, NUL as a blank).
std::string shownOnConsole(const std::string& cp866) {
  static constexpr char32_t controls[32] = {
      0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x0007,
      0x0008, 0x25CB, 0x000A, 0x2642, 0x2640, 0x000D, 0x266B, 0x263C,
      0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
      0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
  };
  std::string out;
  for (const char c : cp866) {
    const auto byte = static_cast<unsigned char>(c);
    const char32_t point = byte < 0x20    ? controls[byte]
                           : byte == 0x7F ? char32_t{0x2302}
                           : byte < 0x80  ? char32_t{byte}
                                          : intcheck::platform::cp866High[byte - 0x80];
    if (point < 0x80) {
      out += static_cast<char>(point);
    } else if (point < 0x800) {
      out += static_cast<char>(0xC0 | (point >> 6));
      out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (point >> 12));
      out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (point & 0x3F));
    }
  }
  return out;
}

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

bool exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

// Read-only test files are the normal case on a judge: every verdict comes
// out as with writable ones, on the console and in a result file.
TEST(CheckerFaults, ReadOnlyFilesAsNobody) {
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
  expectReport(run(setup), 5, answerFailure(notAnInteger("5x"), files.answer));
}

// A test file that cannot be opened counts as missing by its role: the
// output is a presentation error, the input is not needed, and the answer
// reads as empty. `unopenable` makes the file at the given path one that
// cannot be opened, and returns the name to pass.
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
    if (role == Role::Output)
      expectReport(run(setup), 2, consoleReport(pe, missingFile + name));
    else if (role == Role::Input)
      expectReport(run(setup), 0, consoleReport(ok, ""));
    else
      expectReport(run(setup), 5, answerFailure(endOfData, name));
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
  if (!canRunAsNobody()) GTEST_SKIP() << "cannot run as nobody here";
  expectMissingByRole(
      [](const TempDir&, const std::string& file) {
        EXPECT_EQ(::chmod(file.c_str(), 0000), 0);
        return file;
      },
      true);
}

// Devices and standard input as test files, read as streams: /dev/null is
// empty, /dev/stdin brings the pipe's bytes, and /dev/zero is an endless
// token of NUL bytes whose 256th character is refused at once.
TEST(CheckerFaults, DevicesAsTestFiles) {
  const struct {
    std::string device;
    Role role;
    std::string standardInput;
    int status;
    std::string console;
  } cases[] = {
      {"/dev/null", Role::Output, "", 2, consoleReport(pe, endOfData)},
      {"/dev/null", Role::Answer, "", 5, answerFailure(endOfData, "/dev/null")},
      {"/dev/null", Role::Input, "", 0, consoleReport(ok, "")},
      {"/dev/stdin", Role::Output, "5\r\n", 0, consoleReport(ok, "")},
      {"/dev/stdin", Role::Output, " \t6", 1, consoleReport(wa, tooMany)},
      {"/dev/stdin", Role::Output, "5\n5\n", 2, consoleReport(pe, extraData)},
      {"/dev/stdin", Role::Output, "5.", 2, consoleReport(pe, notAnInteger("5."))},
      {"/dev/stdin", Role::Output, "", 2, consoleReport(pe, endOfData)},
      {"/dev/stdin", Role::Answer, "7\n", 1, consoleReport(wa, tooFew)},
      {"/dev/stdin", Role::Answer, "", 5, answerFailure(endOfData, "/dev/stdin")},
      {"/dev/stdin", Role::Input, "anything", 0, consoleReport(ok, "")},
      {"/dev/zero", Role::Output, "", 2, consoleReport(pe, tooLong)},
      {"/dev/zero", Role::Answer, "", 5, answerFailure(tooLong, "/dev/zero")},
      {"/dev/zero", Role::Input, "", 0, consoleReport(ok, "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device + " as the " + roleName(c.role) + ", standard input " +
                 ::testing::PrintToString(c.standardInput));
    Files files("5", "5");
    fileAt(files, c.role) = c.device;
    RunSetup setup;
    setup.arguments = files.three();
    setup.standardInput = c.standardInput;
    setup.hangGuardMs = kHangGuardMs;
    expectReport(run(setup), c.status, c.console);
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

// A FIFO fed by the test reads as a file, in each role.
TEST(CheckerFaults, FifoAsTestFile) {
  const struct {
    Role role;
    std::string fed;
    int status;
    std::string console;  // "" for a failure about the answer, built below
  } cases[] = {
      {Role::Output, "5\n", 0, consoleReport(ok, "")},
      {Role::Output, "6", 1, consoleReport(wa, tooMany)},
      {Role::Output, "5 x", 2, consoleReport(pe, extraData)},
      {Role::Output, "", 2, consoleReport(pe, endOfData)},
      {Role::Answer, "7", 1, consoleReport(wa, tooFew)},
      {Role::Answer, "", 5, ""},
      {Role::Input, "never read", 0, consoleReport(ok, "")},
  };
  (void)::signal(SIGPIPE, SIG_IGN);  // a writer whose reader has gone gets EPIPE
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(roleName(c.role)) + " fed " + ::testing::PrintToString(c.fed));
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
      result = run(setup);
    }
    expectReport(result, c.status, c.console.empty() ? answerFailure(endOfData, fifo) : c.console);
  }
}

// /proc/self/mem opens but its first read fails (EIO): a checker failure,
// naming the file for the answer, on the console even with a result file
// named, and no result file. (The input is in
// StartUp.InputIsOpenedBeforeOutput.)
TEST(CheckerFaults, ReadFailureByRole) {
  const std::string mem = "/proc/self/mem";
  const struct {
    Role role;
    std::string console;
  } cases[] = {
      {Role::Output, consoleReport(failure, readError)},
      {Role::Answer, answerFailure(readError, mem)},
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
  enum class Place { FullDevice, MissingFolder, Folder, ReadOnlyFolder };
  const struct {
    const char* what;
    Place place;
  } places[] = {
      {"/dev/full", Place::FullDevice},
      {"in a missing folder", Place::MissingFolder},
      {"naming a folder", Place::Folder},
      {"in a read-only folder, as nobody", Place::ReadOnlyFolder},
  };
  const struct {
    std::string answer;
    std::string output;
  } verdicts[] = {{"5", "5"}, {"5", "6"}, {"5", "5 5"}, {"5", ""}};
  for (const auto& p : places) {
    // Where no one can run as nobody, a folder's mode means nothing.
    if (p.place == Place::ReadOnlyFolder && !canRunAsNobody()) continue;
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
      }
      RunSetup setup;
      setup.arguments = {files.input, files.output, files.answer, name};
      setup.asNobody = p.place == Place::ReadOnlyFolder;
      expectReport(run(setup), 5, consoleReport(failure, cannotCreate + name));
      if (p.place == Place::Folder) {
        EXPECT_TRUE(std::filesystem::is_directory(name));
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
       answerFailure(notAnInteger("5x"), files.answer), false},
      {"empty answer", "", "", "", false, 5, answerFailure(endOfData, files.answer), false},
      {"blank answer", " \r\n", "", "", false, 5, answerFailure(endOfData, files.answer), false},
      {"answer too long", std::string(300, '1'), "", "", false, 5,
       answerFailure(tooLong, files.answer), false},
      {"missing answer", "5", "", missing, false, 5, answerFailure(endOfData, missing), false},
      {"answer fails to read", "5", "", "/proc/self/mem", false, 5,
       answerFailure(readError, "/proc/self/mem"), false},
      {"output fails to read", "5", "/proc/self/mem", "", false, 5,
       consoleReport(failure, readError), false},
      {"a fifth argument", "5", "", "", true, 5,
       consoleReport(failure,
                     "Тестирующая программа должна вызываться со следующими параметрами:\r\n" +
                         kIntcheck + " <input file> <output file> <answer file> [<result file>]"),
       false},
      {"missing output, for contrast", "5", missing, "", false, 0, "", true},
  };
  for (const auto& c : cases) {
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

// Verdicts for the runs on the standard descriptors and consoles below.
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

// Descriptors 0, 1 and 2 closed, alone and together, with and without a
// result file: the verdict and its status stay right, no test file gains a
// byte and the result file gets exactly its three lines. A missing input
// file shifts which descriptor each file would take.
TEST(CheckerFaults, StandardDescriptorsClosed) {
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
  for (const auto& closing : closings) {
    for (const Verdict& v : kVerdicts) {
      for (const bool inputMissing : {false, true}) {
        // The shift matters most with all three closed.
        if (inputMissing && !(closing.input && closing.output && closing.error)) continue;
        for (const bool withResult : {false, true}) {
          SCOPED_TRACE(std::string(closing.what) + " closed, output " + v.output +
                       (inputMissing ? ", no input" : "") +
                       (withResult ? ", result file" : ""));
          Files files(v.answer, v.output);
          if (inputMissing) std::filesystem::remove(files.input);
          RunSetup setup;
          setup.arguments = withResult ? files.four() : files.three();
          setup.closeInput = closing.input;
          setup.closeOutput = closing.output;
          if (closing.error) setup.errorSink = ErrorSink::Closed;
          const bool failed = v.status == 5;
          const std::string report = failed ? answerFailure(v.comment, files.answer)
                                            : consoleReport(v.verdict, v.comment);
          const bool shown = !closing.error && (failed || !withResult);
          expectReport(run(setup), withResult && !failed ? 0 : v.status, shown ? report : "");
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

// A console that cannot be written, a pipe nobody reads or /dev/full,
// changes neither the status nor the result file. (A closed one is above.)
TEST(CheckerFaults, UnwritableConsole) {
  for (const ErrorSink sink : {ErrorSink::Unread, ErrorSink::Full}) {
    for (const Verdict& v : kVerdicts) {
      SCOPED_TRACE(std::string(sink == ErrorSink::Unread ? "unread pipe" : "/dev/full") +
                   ", output " + v.output);
      Files files(v.answer, v.output);
      RunSetup setup;
      setup.errorSink = sink;
      setup.arguments = files.three();
      expectReport(run(setup), v.status, "");
      setup.arguments = files.four();
      const bool failed = v.status == 5;
      expectReport(run(setup), failed ? 5 : 0, "");
      if (failed) {
        EXPECT_FALSE(exists(files.result));
      } else {
        EXPECT_EQ(readFile(files.result), resultFile(v.status, v.verdict, v.comment));
      }
    }
  }
}

// Ctrl-C while the checker waits on a FIFO that nobody writes, either still
// opening it (no writer at all) or reading it (a writer that stays silent):
// status 255 at once, nothing on the console, no result file.
TEST(CheckerFaults, InterruptWhileBlockedOnFifo) {
  for (const Role role : {Role::Input, Role::Output, Role::Answer}) {
    for (const bool silentWriter : {false, true}) {
      SCOPED_TRACE(std::string(roleName(role)) +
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
      expectReport(run(setup), 255, "");
      if (writer >= 0) ::close(writer);
      EXPECT_FALSE(exists(files.result));
    }
  }
}

// A folder under `dir` whose path is more than 300 characters long, each
// part a valid file name.
std::string longFolder(const TempDir& dir) {
  std::string path = dir.path();
  for (const char letter : {'d', 'e', 'f'}) path += "/" + std::string(100, letter);
  std::filesystem::create_directories(path);
  return path;
}

// File names are used as given: spaces, control codes, bytes past ASCII and
// more than 300 characters all open the very file named (the output's value
// is seen, and the result file appears by its name). Quoted in a comment,
// the name shows each byte as its glyph and is cut within 255 characters.
TEST(CheckerFaults, FileNamesAsGiven) {
  const struct {
    const char* what;
    std::string stem;   // the start of each file's name
    std::string shown;  // the stem on the console
    bool longFolder;    // the files lie in a folder of a 300-character path
  } cases[] = {
      {"spaces", "  a name  with spaces ", "  a name  with spaces ", false},
      {"control codes", "esc\x1b[2J soh\x01 del\x7f tab\t ctrl-z\x1a",
       "esc←[2J soh☺ del⌂ tab○ ctrl-z→", false},
      {"UTF-8 letters", "ответ", "ответ", false},
      {"code page 866 letters", "\xae\xe2\xa2\xa5\xe2", "ответ", false},
      {"bytes 0x80 and 0xFF", "\x80\xff", "А\u00A0", false},
      {"a path of more than 300 characters", "name", "name", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    // The files' names relative to the test's folder.
    const std::string sub =
        c.longFolder ? longFolder(dir).substr(dir.path().size() + 1) + "/" : "";
    const auto name = [&](const char* suffix) { return dir.file(sub + c.stem + suffix); };
    const auto shown = [&](const char* suffix) {
      return dir.file(sub + c.shown + suffix);  // the folder's path is ASCII
    };
    const std::string input = dir.write(sub + c.stem + ".in", "2 3\n");
    const std::string output = dir.write(sub + c.stem + ".out", "6");
    const std::string answer = dir.write(sub + c.stem + ".ans", "5");
    const std::string result = name(".res");
    if (c.longFolder) {
      ASSERT_GT(input.size(), 300u);
    }
    // Every file is found: the values are compared, the verdict lands in
    // the result file by its name.
    expectReport(run({input, output, answer}), 1, consoleReport(wa, tooMany));
    expectReport(run({input, output, answer, result}), 0, "");
    EXPECT_EQ(readFile(result), resultFile(1, wa, tooMany));
    // Names that lead nowhere are quoted.
    const std::string missing = name(".none");
    expectReport(run({input, missing, answer}), 2,
                 consoleReport(pe, missingFile + shown(".none")));
    expectReport(run({input, output, missing}), 5, answerFailure(endOfData, shown(".none")));
    // So is a result file that cannot be created.
    const std::string unwritable = name(".none/result");
    expectReport(run({input, output, answer, unwritable}), 5,
                 consoleReport(failure, cannotCreate + shown(".none/result")));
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
                 role == Role::Output ? consoleReport(pe, tooLong) : answerFailure(tooLong, fifo));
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
                   c.asAnswer == 5 ? answerFailure(c.answerComment, files.answer)
                                   : consoleReport(wa, c.answerComment));
    }
  }
}

}  // namespace
