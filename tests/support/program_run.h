// Runs a built checker program as a judge would, and captures what it leaves:
// its exit status, its standard error, its standard output, the bytes it sent
// to a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/text.h"

namespace intcheck::testing {

// Where the program's standard error goes.
enum class ErrorSink {
  Pipe,        // a pipe that the test reads
  Terminal,    // a pseudo-terminal in raw mode that the test reads
  Closed,      // descriptor 2 closed before the program starts
  Full,        // /dev/full: every write fails
  Unread,      // a pipe whose reading end is already closed
};

struct RunSetup {
  // argv[1] onward, handed over unsplit.
  std::vector<std::string> arguments;
  // argv[0]; when unset it is the program's path.
  bool setProgramName = false;
  std::string programName;
  // Extra "NAME=value" entries, and names to remove, applied to a copy of
  // the test's environment (where NO_COLOR and TERM are always removed first).
  std::vector<std::string> environment;
  ErrorSink errorSink = ErrorSink::Pipe;
  bool closeInput = false;   // descriptor 0 closed
  bool closeOutput = false;  // descriptor 1 closed
  // Descriptor 1 on /dev/full, where every write fails (unless closeOutput).
  bool fullOutput = false;
  // Fed to standard input through a pipe (when closeInput is false).
  std::string standardInput;
  // Run as the unprivileged user nobody (through setpriv when the test runs
  // as root), so that file modes count.
  bool asNobody = false;
  // When not negative, SIGINT is sent once this many milliseconds have passed
  // since the start and the program is asleep in the kernel (blocked on a
  // pipe, say): so it reaches the program itself, never a run wrapper or a
  // program still on its way in.
  int interruptAfterMs = -1;
  // When not negative, a program still running this long after its start is
  // killed (SIGKILL) and the calling test fails: a guard against a hang only,
  // to be set generously.
  int hangGuardMs = -1;
};

struct RunResult {
  int exitStatus = -1;  // the status when the program exited, else -1
  int signal = 0;       // the signal that ended it, else 0
  std::string standardError;  // what a Pipe or Terminal sink received
  std::string standardOutput;
};

// Runs `program` to its end. Fails the calling test (and returns an empty
// result) when the program cannot be started.
//
// When the environment variable INTCHECK_RUN_WRAPPER is set, its words (split
// on spaces) are put before the program, after setpriv for a run as nobody:
// "valgrind -q --error-exitcode=99 --log-file=/tmp/vg/%p.log", for instance.
// The program gets the descriptors and environment it would get alone. A
// word --log-file=PATTERN is opened by the harness (each "%p" the run's
// process id) and handed over as --log-fd, so that the log cannot take a
// standard descriptor the run closes; when PATTERN has "%p", anything in the
// run's log fails the calling test, and an empty log is removed. A run that
// sets its own argv[0] is started without the wrapper, which could not pass
// it on.
RunResult runProgram(const std::string& program, const RunSetup& setup);

// The path of a program built by this project, by its target name
// ("intcheck", "verdict_probe"): in this build's bin/ folder, or in the folder
// INTCHECK_PROGRAM_DIR names, with INTCHECK_PROGRAM_SUFFIX (".exe") appended.
std::string builtProgram(const std::string& name);

// True when setpriv can run programs as nobody here.
bool canRunAsNobody();

// A fresh directory, removed with all it holds when the object goes.
// Readable and searchable by everyone, so that runs as nobody can use it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the directory.
  std::string file(const std::string& name) const;
  // Writes `bytes` to `name` (mode 0644) and returns its path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

// The whole content of a file; `exists` tells whether it could be read.
std::string readFile(const std::string& path, bool* exists = nullptr);

// Checks how a run ended: by exit `status` (no signal), with exactly
// `console` on standard error and nothing on standard output.
void expectReport(const RunResult& result, int status, const std::string& console);

// The bytes of a code page 866 literal, as a result file holds them.
std::string bytes(TextLiteral text);

// A UTF-8 text of ASCII and code page 866 letters as code page 866 bytes, as
// a result file holds it. Any other character fails the calling test.
std::string toCp866(const std::string& utf8);

// The SGR sequences a terminal gets for the palette indices that reports use.
namespace colour {
inline const std::string normal = "\x1b[39m";  // 7, the terminal's own foreground
inline const std::string green = "\x1b[92m";   // 10
inline const std::string cyan = "\x1b[96m";    // 11
inline const std::string red = "\x1b[91m";     // 12
inline const std::string yellow = "\x1b[93m";  // 14
}  // namespace colour

// The first `count` characters of a UTF-8 text: how the console shows a
// text cut to `count` code page 866 characters.
std::string firstChars(const std::string& utf8, std::size_t count);

}  // namespace intcheck::testing
