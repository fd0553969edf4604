// SPDX-License-Identifier: MIT
// Starting and watching a child process, for a tool that runs other programs
// (intcheck-verify runs a jury's checker as a judge would): the child in a
// process group of its own, under a wall-clock deadline and resource limits,
// its standard streams on files, and nothing of it left running afterwards.
// Beside it the tool's own process state that goes with having children: its
// interrupt handling, its private folder, whether its streams are terminals.
// No checker links this.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace intcheck::platform {

// Makes the process ready to have children; called once, before the first.
// A closed standard descriptor is opened on /dev/null first, so that no file
// or pipe of the tool can take its number and reach a child as one of its
// standard streams. It becomes the reaper of whatever its children leave
// behind, so that runChild can end those too. Every signal that would end
// the tool from outside (SIGHUP from a closed terminal, SIGINT, SIGQUIT,
// SIGTERM, the user and timer signals, the real-time ones, its own processor
// limit) then ends the running child's process group at once and is
// remembered for stopRequested(); a second one ends the tool itself at once
// with status 2, leaving its files. A write to a pipe that nobody reads, or
// past the tool's own file-size limit, fails instead of ending the process.
void prepareForChildren();

// True once a signal that ends the tool has arrived. The caller winds up
// (removes its files) and ends; runChild starts nothing from then on.
bool stopRequested();

// The name of the signal that asked the tool to stop ("SIGHUP"); empty
// before one arrived.
std::string stopSignalName();

// How one child is started. Every name is taken in the caller's folder, so
// that absolute names are the safe ones; an empty name of a standard stream
// is /dev/null.
struct ChildSetup {
  std::string program;                  // the file executed
  std::vector<std::string> arguments;   // argv, argv[0] included
  // Changes to a copy of the caller's environment, in order: "NAME=value"
  // sets the variable, "NAME" alone removes it.
  std::vector<std::string> environmentChanges;
  std::string workingFolder;  // the child's folder; empty: the caller's
  std::string inputFile;      // standard input, read from this file
  std::string outputFile;     // standard output, created (or emptied) as this file
  std::string errorFile;      // standard error, the same
  // The wall-clock limit; 0 for none. The processor time is limited too
  // (RLIMIT_CPU), with room for every processor to be busy for the whole
  // wall-clock limit, so that it is the wall clock that ends a run of many
  // threads.
  double timeLimitSeconds = 0;
  // The limit of the child's address space (RLIMIT_AS); 0 for none.
  std::uint64_t memoryLimitBytes = 0;
  // The largest file the child may write (RLIMIT_FSIZE), its standard
  // output and error included; 0 for none. A write past it fails, and
  // SIGXFSZ (at its default) ends the child: ChildEnd::FileLimit.
  std::uint64_t fileSizeLimitBytes = 0;
};

// How a child's run ended.
enum class ChildEnd : std::uint8_t {
  Exited,      // it exited: exitStatus holds its status
  Signalled,   // a signal ended it: `signal` holds which
  OutOfTime,   // it ran past the deadline or its processor time, and was ended
  FileLimit,   // SIGXFSZ ended it, under a file-size limit: it wrote past it
  Stopped,     // the tool was asked to stop (stopRequested) and ended it
  NotStarted,  // it could not be started: startError says why
};

struct ChildResult {
  ChildEnd end = ChildEnd::NotStarted;
  int exitStatus = -1;  // when it exited, else -1
  int signal = 0;       // when a signal ended it (the limits' own included), else 0
  double seconds = 0;   // wall clock from the start to the end
  // The largest resident set of the child, in KiB, as the system measured
  // it; 0 when it was never started.
  std::int64_t peakKib = 0;
  // For NotStarted: "cannot execute: Permission denied", say; for a script
  // whose interpreter is missing, "cannot execute its interpreter
  // /usr/bin/nothing: No such file or directory".
  std::string startError;
};

// Runs one child to its end, in a process group of its own, with the
// signals at their defaults and none blocked, and no descriptor but 0 to 2.
// The child is killed (SIGKILL) by the system should the tool die first,
// even killed outright (PR_SET_PDEATHSIG): it never runs on orphaned.
// At the deadline the whole group is killed (SIGKILL). Once the child has
// ended, whatever is left of its group is killed, and so is every process
// that left the group and came to this one as its reaper, so that nothing of
// the run keeps running; then the child is waited for. Returns at once,
// Stopped, once a stop has been requested.
ChildResult runChild(const ChildSetup& setup);

// One child started on two pipes and left running, for a program that talks
// with it (an interactor's native runner); at most one at a time. Its
// standard input reads what is written to `toChild`, its standard output
// comes to `fromChild`, its standard error is the caller's. It runs in a
// process group of its own, is killed should the caller die, and from
// `timeLimitSeconds` on (0: no limit) its group is killed with SIGKILL, even
// while the caller waits in a read or a write, so that the caller's read
// then meets the end. False when it could not be started, with the reason
// in `error` ("cannot execute: No such file or directory").
bool startPipedChild(const std::vector<std::string>& arguments, double timeLimitSeconds,
                     FileHandle& fromChild, FileHandle& toChild, std::string& error);

// True while the piped child has not ended (it has not exited, nor been
// killed); false when none was started.
bool pipedChildRunning();

// Waits up to `seconds` for the piped child to end (a program whose output
// has just ended is most often exiting); true when it has ended.
bool pipedChildEndsWithin(double seconds);

// Kills the piped child's group now; nothing when it has ended.
void killPipedChild();

// Waits for the piped child's end, which its time limit bounds, kills what
// is left of its group, and tells how it ended: Exited, Signalled, or
// OutOfTime when the limit ended it.
ChildResult waitPipedChild();

// The short name of a signal ("SIGSEGV"), or "signal N" for a number that
// has none.
std::string signalName(int signal);

// Makes a new folder that only this user can enter, named `prefix` and six
// random characters, in $TMPDIR (or /tmp when that is unset or empty).
// Returns its absolute name; empty when it cannot be made, with the reason
// in `error`.
std::string makePrivateFolder(const std::string& prefix, std::string& error);

// True when `path` is a regular file (after links) that this process may
// execute.
bool isExecutableFile(const std::string& path);

// The tool's own standard streams, as terminalColumns looks at them.
enum class ToolStream : std::uint8_t { Output, Error };

// The width of the terminal the stream is, in columns; 80 for a terminal that
// does not say; 0 when the stream is no terminal.
int terminalColumns(ToolStream stream);

}  // namespace intcheck::platform
