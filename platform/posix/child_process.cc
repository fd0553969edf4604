// SPDX-License-Identifier: MIT
// POSIX children: fork and execve, the child its own process group's leader,
// its limits set with setrlimit before the exec, its standard streams opened
// there; the end awaited with sigtimedwait on SIGCHLD (kept blocked) up to a
// CLOCK_MONOTONIC deadline, the group killed with SIGKILL, the child reaped
// with wait4 for its peak resident set. The tool is a child subreaper
// (PR_SET_CHILD_SUBREAPER), so that what leaves the group comes back to it
// and is found by its parent in /proc and killed too; the child asks for
// SIGKILL at the tool's death (PR_SET_PDEATHSIG), so that a tool killed
// outright leaves no checker running.

#include "platform/child_process.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace intcheck::platform {
namespace {

// Set by the handler of the signals that end the tool: the first one's
// number.
volatile std::sig_atomic_t stopping = 0;
// The process group of the running child, or 0 between runs: the handler
// kills it at once.
volatile std::sig_atomic_t runningGroup = 0;

// Only async-signal-safe calls. The first request stops the run; a second
// one (the user insisting) ends the tool.
extern "C" void stopOnRequest(int signal) {
  if (stopping != 0) ::_exit(2);
  stopping = signal;
  const pid_t group = runningGroup;
  if (group > 0) {
    ::kill(-group, SIGKILL);
    ::kill(group, SIGKILL);  // the child itself, should it have left its group
  }
}

void setHandler(int signal, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  ::sigaction(signal, &action, nullptr);
}

// The signals whose default action ends the tool and that come from outside
// it (a terminal, a user, a timer, a limit), rather than from a fault of its
// own code: each one must end the running checker and remove the tool's
// folder. The real-time signals are added by the caller.
constexpr int endingSignals[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGTERM, SIGUSR1,
                                 SIGUSR2, SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU,
                                 SIGIO,   SIGPWR,    SIGSTKFLT};

// True when `signal` is ignored now, as nohup leaves SIGHUP.
bool ignoredNow(int signal) {
  struct sigaction now = {};
  return ::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN;
}

// The signal set that holds SIGCHLD alone.
sigset_t childSignal() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGCHLD);
  return set;
}

double secondsSince(const timespec& start) {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec - start.tv_sec) +
         static_cast<double>(now.tv_nsec - start.tv_nsec) / 1e9;
}

// Waits up to `seconds` for a SIGCHLD (or a handled signal); returns at once
// when one is pending.
void awaitChildSignal(double seconds) {
  if (seconds < 0) seconds = 0;
  const sigset_t set = childSignal();
  timespec wait{static_cast<time_t>(seconds),
                static_cast<long>((seconds - std::floor(seconds)) * 1e9)};
  static_cast<void>(::sigtimedwait(&set, nullptr, &wait));
}

// The decimal number at the start of `text`, or -1 when there is none or it
// is too large for a process id.
pid_t numberIn(const char* text) {
  long value = 0;
  const char* at = text;
  for (; *at >= '0' && *at <= '9'; ++at) {
    value = value * 10 + (*at - '0');
    if (value > 0x7FFFFFFF) return -1;
  }
  return at == text ? -1 : static_cast<pid_t>(value);
}

// The parent process id in /proc/<pid>/stat, or -1 when it cannot be read.
pid_t parentOf(const char* pid) {
  char path[sizeof "/proc//stat" + 256];
  static_cast<void>(std::snprintf(path, sizeof path, "/proc/%s/stat", pid));
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return -1;
  char text[1024];
  const ssize_t got = ::read(file, text, sizeof text - 1);
  ::close(file);
  if (got <= 0) return -1;
  text[got] = '\0';
  // The command's name is in parentheses and may hold anything; the state
  // and the parent's id follow its last ')'.
  const char* close = std::strrchr(text, ')');
  if (close == nullptr) return -1;
  // ") S 1234 ...": the state letter, then the parent's id.
  const char* digits = close + 1;
  while (*digits == ' ') ++digits;
  if (*digits == '\0') return -1;
  ++digits;
  while (*digits == ' ') ++digits;
  return numberIn(digits);
}

// Kills (SIGKILL) every process whose parent this process is: as the
// subreaper it inherits all that its children leave running. True when one
// was found.
bool killOwnChildren() {
  DIR* folder = ::opendir("/proc");
  if (folder == nullptr) return false;
  const pid_t self = ::getpid();
  bool found = false;
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t pid = numberIn(entry->d_name);
    if (pid <= 0 || parentOf(entry->d_name) != self) continue;
    ::kill(pid, SIGKILL);
    found = true;
  }
  ::closedir(folder);
  return found;
}

// Reaps every child that is left once the run's own child has been reaped,
// killing those still running; each one killed may hand its own children
// over, so the rounds go on until none is left. Gives up after a few seconds
// on a system whose /proc does not show them.
void endLeftovers() {
  timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(-1, &status, WNOHANG)) > 0) {
    }
    if (ended < 0 && errno != EINTR) return;  // ECHILD: nothing is left
    const bool seen = killOwnChildren();
    if (!seen && secondsSince(start) > 2) return;
    awaitChildSignal(0.01);
  }
}

// What the child tells the parent through the status pipe when a step
// before the exec fails.
struct StartFailure {
  int step;
  int error;
};

// The processor-time limit (RLIMIT_CPU) for a wall-clock limit: every
// processor busy for the whole of it, and a second more, so that a run of
// many threads is ended by the wall clock, as a timeout, and never sooner
// by its processor time.
rlim_t processorLimitFor(double wallSeconds) {
  const long processors = ::sysconf(_SC_NPROCESSORS_ONLN);
  const double busy = wallSeconds * static_cast<double>(processors > 0 ? processors : 1);
  return static_cast<rlim_t>(std::ceil(busy)) + 1;
}

enum StartStep : int {
  OpenInput,
  OpenOutput,
  OpenError,
  SetLimits,
  EnterFolder,
  Execute,
};

const char* stepText(int step) {
  switch (step) {
    case OpenInput: return "cannot open its standard input";
    case OpenOutput: return "cannot create its standard output";
    case OpenError: return "cannot create its standard error";
    case SetLimits: return "cannot set its limits";
    case EnterFolder: return "cannot enter its working folder";
    default: return "cannot execute";
  }
}

// In the child: reports the failed step and ends. Only async-signal-safe
// calls from here to the exec.
[[noreturn]] void failStart(int statusPipe, int step) {
  const StartFailure failure{step, errno};
  static_cast<void>(::write(statusPipe, &failure, sizeof failure));
  ::_exit(127);
}

// In the child: puts `name` (or /dev/null) on descriptor `target`.
bool openStream(const char* name, int target, bool writing) {
  const int flags =
      writing ? O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY : O_RDONLY | O_NOCTTY;
  const int opened = ::open(name[0] == '\0' ? "/dev/null" : name, flags, 0600);
  if (opened < 0) return false;
  // cppcheck-suppress resourceLeak ; kept open: it is the standard descriptor now
  if (opened == target) return true;
  const bool moved = ::dup2(opened, target) == target;
  ::close(opened);
  return moved;
}

// In the child: closes every descriptor from 3 up but `keep`.
void closeOthers(int keep) {
  const auto closeFrom = [](unsigned first, unsigned last) {
    if (first > last || ::close_range(first, last, 0) == 0) return;
    const long size = ::sysconf(_SC_OPEN_MAX);
    const unsigned long end = size > 0 ? static_cast<unsigned long>(size) : 1024;
    for (unsigned long fd = first; fd <= last && fd < end; ++fd) ::close(static_cast<int>(fd));
  };
  closeFrom(3, static_cast<unsigned>(keep) - 1);
  closeFrom(static_cast<unsigned>(keep) + 1, ~0U);
}

bool setLimit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  return ::setrlimit(resource, &limit) == 0;
}

// The caller's environment with the setup's changes, as "NAME=value" texts.
std::vector<std::string> childEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
    result.emplace_back(*entry);
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals) + "=";
    std::erase_if(result, [&](const std::string& text) { return text.rfind(name, 0) == 0; });
    if (equals != std::string::npos) result.push_back(change);
  }
  return result;
}

std::vector<char*> pointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// The child's side of the fork: never returns. `parent` is the tool's
// process id, `processorLimit` RLIMIT_CPU's soft limit (0 for none).
[[noreturn]] void becomeChild(const ChildSetup& setup, char* const* argv, char* const* envp,
                              int statusPipe, pid_t parent, rlim_t processorLimit) {
  ::setpgid(0, 0);
  // Killed with the tool, whatever ends it. The tool may have died between
  // the fork and this call, and then the request comes too late: the parent
  // is someone else already.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
  if (::getppid() != parent) ::_exit(127);
  // Every signal at its default (those the caller ignored included), then
  // none blocked: the checker starts as a judge would start it.
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal == SIGKILL || signal == SIGSTOP) continue;
    static_cast<void>(::signal(signal, SIG_DFL));
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  if (!openStream(setup.inputFile.c_str(), 0, false)) failStart(statusPipe, OpenInput);
  if (!openStream(setup.outputFile.c_str(), 1, true)) failStart(statusPipe, OpenOutput);
  if (!openStream(setup.errorFile.c_str(), 2, true)) failStart(statusPipe, OpenError);
  closeOthers(statusPipe);

  // Past the soft limit SIGXCPU ends it; the hard one a second later is for
  // a program that catches SIGXCPU.
  if (processorLimit > 0 && !setLimit(RLIMIT_CPU, processorLimit, processorLimit + 1))
    failStart(statusPipe, SetLimits);
  if (setup.memoryLimitBytes > 0 &&
      !setLimit(RLIMIT_AS, setup.memoryLimitBytes, setup.memoryLimitBytes))
    failStart(statusPipe, SetLimits);
  if (setup.fileSizeLimitBytes > 0 &&
      !setLimit(RLIMIT_FSIZE, setup.fileSizeLimitBytes, setup.fileSizeLimitBytes))
    failStart(statusPipe, SetLimits);
  // A crash leaves no core file in the working folder or anywhere else.
  if (!setLimit(RLIMIT_CORE, 0, 0)) failStart(statusPipe, SetLimits);

  if (!setup.workingFolder.empty() && ::chdir(setup.workingFolder.c_str()) != 0)
    failStart(statusPipe, EnterFolder);
  ::execve(setup.program.c_str(), argv, envp);
  failStart(statusPipe, Execute);
}

// Why the script `program` could not be executed when the reason is its
// interpreter, as "cannot execute its interpreter /x/y: No such file or
// directory"; empty when the program is no script ("#!"), or the fault
// (`error`, execve's) is not its interpreter's.
std::string missingInterpreter(const std::string& program, int error) {
  if (error != ENOENT && error != EACCES && error != ENOEXEC) return "";
  const int file = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return "";
  char head[256];
  const ssize_t got = ::read(file, head, sizeof head);
  ::close(file);
  if (got < 3 || head[0] != '#' || head[1] != '!') return "";
  std::size_t at = 2;
  const auto size = static_cast<std::size_t>(got);
  while (at < size && (head[at] == ' ' || head[at] == '\t')) ++at;
  std::size_t end = at;
  while (end < size && head[end] != ' ' && head[end] != '\t' && head[end] != '\n' &&
         head[end] != '\r')
    ++end;
  const std::string interpreter(head + at, end - at);
  if (interpreter.empty()) return "";
  struct stat status;
  int why = 0;
  if (::stat(interpreter.c_str(), &status) != 0)
    why = errno;
  else if (!S_ISREG(status.st_mode) || ::access(interpreter.c_str(), X_OK) != 0)
    why = S_ISDIR(status.st_mode) ? EISDIR : EACCES;
  if (why == 0) return "";
  return "cannot execute its interpreter " + interpreter + ": " + std::strerror(why);
}

}  // namespace

void prepareForChildren() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, 0 to 2 being filled in order.
    const int filled = ::open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
    // cppcheck-suppress resourceLeak ; kept open: it is the standard descriptor now
    if (filled >= 0 && filled != descriptor) {
      ::dup2(filled, descriptor);
      ::close(filled);
    }
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
  // The requests may come blocked from the parent; they must reach the tool.
  sigset_t requests;
  sigemptyset(&requests);
  const auto handle = [&](int signal) {
    setHandler(signal, stopOnRequest);
    sigaddset(&requests, signal);
  };
  for (const int signal : endingSignals) {
    // A hang-up that the tool was started to outlive (nohup) stays ignored.
    if (signal == SIGHUP && ignoredNow(SIGHUP)) continue;
    handle(signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) handle(signal);
  setHandler(SIGPIPE, SIG_IGN);
  // A probe past the tool's own file-size limit is a write that fails, and
  // says so, rather than the tool's end.
  setHandler(SIGXFSZ, SIG_IGN);
  // SIGCHLD stays blocked, so that the wait for a child's end can take it
  // with sigtimedwait; its default action keeps the children to be reaped.
  setHandler(SIGCHLD, SIG_DFL);
  const sigset_t child = childSignal();
  ::sigprocmask(SIG_BLOCK, &child, nullptr);
  ::sigprocmask(SIG_UNBLOCK, &requests, nullptr);
}

bool stopRequested() { return stopping != 0; }

std::string stopSignalName() { return stopping == 0 ? "" : signalName(stopping); }

ChildResult runChild(const ChildSetup& setup) {
  ChildResult result;
  if (stopRequested()) {
    result.end = ChildEnd::Stopped;
    return result;
  }
  const std::vector<std::string> environment = childEnvironment(setup.environmentChanges);
  const std::vector<char*> argv = pointersTo(setup.arguments);
  const std::vector<char*> envp = pointersTo(environment);

  int statusPipe[2];
  if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
    result.startError = std::string("cannot make a pipe: ") + std::strerror(errno);
    return result;
  }

  // Every signal blocked across the fork, so that no handler of the tool
  // runs in the child before it has put the defaults back.
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::sigprocmask(SIG_SETMASK, &all, &previous);
  const pid_t parent = ::getpid();
  const rlim_t processorLimit =
      setup.timeLimitSeconds > 0 ? processorLimitFor(setup.timeLimitSeconds) : 0;
  timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  const pid_t child = ::fork();
  if (child == 0)
    becomeChild(setup, argv.data(), envp.data(), statusPipe[1], parent, processorLimit);
  const int forkError = errno;
  if (child > 0) {
    // Also here, so that the group exists before anything is sent to it.
    ::setpgid(child, child);
    runningGroup = child;
  }
  ::sigprocmask(SIG_SETMASK, &previous, nullptr);
  ::close(statusPipe[1]);
  if (child < 0) {
    ::close(statusPipe[0]);
    result.startError = std::string("cannot fork: ") + std::strerror(forkError);
    return result;
  }

  // The pipe closes at the exec; bytes in it are a step that failed before.
  StartFailure failure{};
  ssize_t got;
  do {
    got = ::read(statusPipe[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(statusPipe[0]);
  const bool started = got != static_cast<ssize_t>(sizeof failure);

  bool outOfTime = false;
  for (;;) {
    siginfo_t info = {};
    const int waited = ::waitid(P_PID, static_cast<id_t>(child), &info,
                                WEXITED | WNOHANG | WNOWAIT);
    if (waited == 0 && info.si_pid == child) break;  // ended, not yet reaped
    if (waited != 0 && errno != EINTR) break;
    const double elapsed = secondsSince(start);
    if (setup.timeLimitSeconds > 0 && elapsed >= setup.timeLimitSeconds && !outOfTime) {
      ::kill(-child, SIGKILL);
      ::kill(child, SIGKILL);  // should it have moved to another group
      outOfTime = true;
    }
    const double left = setup.timeLimitSeconds > 0 && !outOfTime
                            ? setup.timeLimitSeconds - elapsed
                            : 1.0;
    awaitChildSignal(std::min(left, 1.0));
  }
  result.seconds = secondsSince(start);
  // The child is still a zombie here, so its group's number is still its
  // own: whatever it left in the group is killed before the number can go
  // to anyone else.
  ::kill(-child, SIGKILL);
  int status = 0;
  rusage usage = {};
  while (::wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  runningGroup = 0;
  endLeftovers();

  result.peakKib = usage.ru_maxrss;
  if (!started) {
    result.end = ChildEnd::NotStarted;
    result.startError = std::string(stepText(failure.step)) + ": " + std::strerror(failure.error);
    if (failure.step == Execute) {
      const std::string interpreter = missingInterpreter(setup.program, failure.error);
      if (!interpreter.empty()) result.startError = interpreter;
    }
    result.peakKib = 0;
    return result;
  }
  const double processorSeconds =
      static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
      static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (WIFEXITED(status)) {
    result.end = ChildEnd::Exited;
    result.exitStatus = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.end = ChildEnd::Signalled;
    result.signal = WTERMSIG(status);
  }
  if (stopRequested()) {
    result.end = ChildEnd::Stopped;
  } else if (outOfTime || (processorLimit > 0 && result.signal == SIGXCPU) ||
             (result.signal == SIGKILL && processorLimit > 0 &&
              processorSeconds >= static_cast<double>(processorLimit))) {
    result.end = ChildEnd::OutOfTime;
  } else if (result.signal == SIGXFSZ && setup.fileSizeLimitBytes > 0) {
    result.end = ChildEnd::FileLimit;
  }
  return result;
}

std::string signalName(int signal) {
  const char* name = ::sigabbrev_np(signal);
  if (name == nullptr) return "signal " + std::to_string(signal);
  return std::string("SIG") + name;
}

std::string makePrivateFolder(const std::string& prefix, std::string& error) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = base != nullptr && base[0] != '\0' ? base : "/tmp";
  if (pattern.back() != '/') pattern += '/';
  pattern += prefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = pattern + ": " + std::strerror(errno);
    return "";
  }
  if (pattern[0] == '/') return pattern;
  // A relative TMPDIR: the name from the folder the tool started in.
  char* where = ::realpath(pattern.c_str(), nullptr);
  if (where == nullptr) {
    error = pattern + ": " + std::strerror(errno);
    ::rmdir(pattern.c_str());
    return "";
  }
  std::string absolute = where;
  std::free(where);
  return absolute;
}

bool isExecutableFile(const std::string& path) {
  struct stat status;
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  return ::access(path.c_str(), X_OK) == 0;
}

int terminalColumns(ToolStream stream) {
  const int descriptor = stream == ToolStream::Output ? 1 : 2;
  if (::isatty(descriptor) != 1) return 0;
  winsize size = {};
  if (::ioctl(descriptor, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
  return size.ws_col;
}

}  // namespace intcheck::platform
