// SPDX-License-Identifier: MIT
// Runs a built checker program as a judge would, and captures what it leaves:
// its exit status, its standard error, its standard output, the bytes it sent
// to a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "framework/texts/text.h"

namespace intcheck::testing {

// Where the program's standard error goes.
enum class ErrorSink {
  Pipe,        // a pipe that the test reads
  Terminal,    // a pseudo-terminal in raw mode that the test reads
  Closed,      // descriptor 2 closed before the program starts
  Full,        // /dev/full: every write fails
  Unread,      // a pipe whose reading end is already closed
  // A non-blocking pipe, filled to the last byte before the program starts:
  // every write the program tries finds it full (EAGAIN). The harness starts
  // reading it only once busyErrorMs have passed and the program is asleep
  // (waiting for room) or has ended; the filler is checked and dropped, so
  // standardError holds what the program wrote after it.
  Busy,
  // The file errorFile, created empty (or emptied) before the program starts
  // and read back into standardError after its end.
  File,
};

// Where the program's standard input comes from when closeInput is false.
enum class InputSource {
  Pipe,    // a pipe made by the harness, fed with standardInput, then closed
  Socket,  // one end of a Unix stream socket pair; the harness feeds
           // standardInput into the other end, then closes it
  // A pipe whose reading end, the program's, is non-blocking (O_NONBLOCK), so
  // that a read finds it empty (EAGAIN) until the harness feeds it: only once
  // lateInputMs have passed and the program is asleep (waiting for input) or
  // has ended. Then standardInput goes in, and the pipe is closed.
  LatePipe,
  Directory,  // the folder inputPath names, opened read-only
  WriteOnly,  // the file inputPath names (created when missing), opened write-only
};

// The signal mask the program starts with, as a parent can leave it.
enum class BlockedSignals {
  Unchanged,  // the test process's own
  Interrupt,  // SIGINT blocked, the rest as the test process has them
  All,        // every signal that can be blocked
};

// A resource limit set in the child just before exec, soft and hard alike.
// It binds whatever runs there: the program, or the run wrapper and setpriv
// that start it.
struct ResourceLimit {
  int resource;              // RLIMIT_FSIZE, RLIMIT_NOFILE, RLIMIT_AS, ...
  unsigned long long value;  // bytes, descriptors or processes, as the resource counts
};

struct RunSetup {
  // argv[1] onward, handed over unsplit.
  std::vector<std::string> arguments;
  // argv[0]; when unset it is the program's path.
  bool setProgramName = false;
  std::string programName;
  // Extra "NAME=value" entries, and names to remove, applied to a copy of
  // the test's environment (where NO_COLOR, TERM and INTCHECK_OPTIONS are
  // always removed first).
  std::vector<std::string> environment;
  ErrorSink errorSink = ErrorSink::Pipe;
  bool closeInput = false;   // descriptor 0 closed
  bool closeOutput = false;  // descriptor 1 closed
  // Descriptor 1 on /dev/full, where every write fails (unless closeOutput).
  bool fullOutput = false;
  // Fed to standard input (when closeInput is false) through `input`, when
  // that is a pipe or socket.
  std::string standardInput;
  InputSource input = InputSource::Pipe;
  // For InputSource::Directory and InputSource::WriteOnly: what standard
  // input is opened on.
  std::string inputPath;
  // For InputSource::LatePipe: the least time before standard input is fed.
  int lateInputMs = 100;
  // For ErrorSink::File: the file that takes standard error.
  std::string errorFile;
  // For ErrorSink::Busy: the least time before the harness reads anything.
  int busyErrorMs = 100;
  // For ErrorSink::Terminal: the terminal's output is stopped (as by Ctrl-S)
  // from the start, so that the program's first write to it waits, until
  // the interrupt has been sent (interruptAfterMs must then be set).
  bool pauseTerminal = false;
  // Applied in the child just before exec, in this order.
  std::vector<ResourceLimit> limits;
  BlockedSignals blockedSignals = BlockedSignals::Unchanged;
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
  // Faults that a sandbox or a file system can cause, given to the program by
  // the harness's fault library, preloaded into it (LD_PRELOAD). Only a
  // program for which faultsReach() holds can be given them; asking for one
  // elsewhere fails the calling test.
  // Opening /dev/null fails (ENOENT), as in a chroot that has no /dev.
  bool noDevNull = false;
  // When not empty, closing a descriptor of this file fails (EIO) once the
  // descriptor is closed, as a network file system reports a quota met at the
  // last flush. The name is made absolute and free of links (the file need
  // not exist yet), as /proc/self/fd shows the program's descriptors.
  std::string failingClose;
};

struct RunResult {
  int exitStatus = -1;  // the status when the program exited, else -1
  int signal = 0;       // the signal that ended it, else 0
  // What a Pipe, Terminal, Busy (after its filler) or File sink received.
  std::string standardError;
  std::string standardOutput;
};

// Runs `program` to its end. Fails the calling test (and returns an empty
// result) when the program cannot be started. The program gets descriptors 0
// to 2 as the setup says and no other (a wrapper's log apart), so that a test
// can count the descriptors it opens.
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
//
// A run whose standard error shows a failure of Wine itself (its client or
// server, see tests/support/wine_failure.h) is made once more, with the same
// setup, and named on the test's standard error; the second run's result
// stands, whatever it is. Under Wine (tests/wine-e2e) a run whose test sets
// no hang guard gets one of 120 s (INTCHECK_WINE_HANG_GUARD_MS milliseconds
// when set), and a run it ends is such a failure too.
RunResult runProgram(const std::string& program, const RunSetup& setup);

// The path of a program built by this project, by its target name
// ("intcheck", "verdict_probe"): in this build's bin/ folder, or in the folder
// INTCHECK_PROGRAM_DIR names, with INTCHECK_PROGRAM_SUFFIX (".exe") appended.
std::string builtProgram(const std::string& name);

// True when programs can be run as nobody here: not root, or setpriv runs
// one as nobody (asked once). It says nothing of the folders: a program or
// file that nobody is to open must be where nobody can reach it.
bool canRunAsNobody();

// A copy of `program`, executable by everyone, in a folder everyone can
// enter, for a run as nobody when the build tree lies where only root can go
// (a tree under /root). Made once per path for the test process's life; a
// program that cannot be copied gives a path that does not exist.
std::string reachableByNobody(const std::string& program);

// True when INTCHECK_RUN_WRAPPER puts a wrapper before the programs that the
// harness runs, so that limits and masks bind the wrapper too.
bool runWrapperSet();

// True when the ELF file `program` names a program interpreter (the dynamic
// loader, which opens and maps the shared libraries before main); false for a
// static program and for any file that cannot be read as ELF.
bool hasProgramInterpreter(const std::string& program);

// True when the faults of RunSetup (noDevNull, failingClose) reach a run of
// `program`: it is dynamically linked, so that the loader preloads the fault
// library, and no run wrapper stands between but valgrind, which preloads it
// into the program it runs (another wrapper might take it in itself alone).
bool faultsReach(const std::string& program);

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

// How the console shows code page 866 bytes: each as its glyph in UTF-8, the
// control codes by the console's table (only BEL, BS, LF and CR as
// themselves, NUL as a blank).
std::string shownOnConsole(const std::string& cp866);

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
