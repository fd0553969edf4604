// SPDX-License-Identifier: MIT
#include "tests/support/program_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "tests/support/under_wine.h"
#include "tests/support/wine_failure.h"

extern char** environ;

namespace intcheck::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The state letter of process `pid` as /proc shows it ('R' running, 'S'
// asleep, 'Z' ended but not yet waited for), or 0 when it cannot be read.
char processState(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The name in parentheses may hold anything; the state follows its end.
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos || close + 2 >= text.size()) return 0;
  return text[close + 2];
}

// True for the states in which a program waits for nothing more of its own:
// asleep in the kernel, ended, or gone so that /proc no longer shows it.
bool idleOrEnded(char state) { return state == 'S' || state == 'Z' || state == 0; }

// What a run may be due, by the clock since its start: the signals, the
// reading of a Busy sink, the restart of a paused terminal.
class Timers {
 public:
  // `pausedTerminal` is the harness's descriptor of a terminal whose output
  // is stopped, or -1; it is restarted and closed once the interrupt is sent
  // (or is needed no more).
  Timers(pid_t child, const RunSetup& setup, int pausedTerminal)
      : child_(child),
        start_(Clock::now()),
        interruptAfterMs_(setup.interruptAfterMs),
        hangGuardMs_(setup.hangGuardMs),
        busyErrorMs_(setup.busyErrorMs),
        pausedTerminal_(pausedTerminal),
        interrupted_(setup.interruptAfterMs < 0),
        errorReleased_(setup.errorSink != ErrorSink::Busy) {
    if (interrupted_) resumeTerminal();
  }
  ~Timers() { resumeTerminal(); }
  Timers(const Timers&) = delete;
  Timers& operator=(const Timers&) = delete;

  // Sends whatever is due now and returns the milliseconds until the next
  // look is needed, or -1 when nothing is pending.
  int step() {
    const Clock::time_point now = Clock::now();
    int wait = -1;
    const auto waitFor = [&](Clock::time_point due) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count() + 1;
      const int ms = left < 0 ? 0 : static_cast<int>(left);
      wait = wait < 0 ? ms : std::min(wait, ms);
    };
    if (!killed_ && hangGuardMs_ >= 0) {
      const Clock::time_point due = start_ + std::chrono::milliseconds(hangGuardMs_);
      if (now >= due) {
        ::kill(child_, SIGKILL);
        killed_ = true;
        // Nothing is held back from a killed program's streams.
        errorReleased_ = true;
        resumeTerminal();
      } else {
        waitFor(due);
      }
    }
    if (!interrupted_ && !killed_) {
      const Clock::time_point due = start_ + std::chrono::milliseconds(interruptAfterMs_);
      if (now < due) {
        waitFor(due);
      } else {
        const char state = processState(child_);
        if (state == 'S') ::kill(child_, SIGINT);
        // A program that has already ended needs no interrupt; one that is
        // still busy (starting up, say) is looked at again shortly.
        if (idleOrEnded(state)) {
          interrupted_ = true;
          resumeTerminal();
        } else {
          waitFor(now + std::chrono::milliseconds(2));
        }
      }
    }
    if (!errorReleased_) {
      const Clock::time_point due = start_ + std::chrono::milliseconds(busyErrorMs_);
      if (now < due) {
        waitFor(due);
      } else if (idleOrEnded(processState(child_))) {
        errorReleased_ = true;
      } else {
        waitFor(now + std::chrono::milliseconds(2));
      }
    }
    return wait;
  }

  // True when the hang guard had to kill the program.
  bool killed() const { return killed_; }
  // True once standard error may be read (at once for every sink but Busy).
  bool errorReleased() const { return errorReleased_; }

 private:
  void resumeTerminal() {
    if (pausedTerminal_ < 0) return;
    ::tcflow(pausedTerminal_, TCOON);
    ::close(pausedTerminal_);
    pausedTerminal_ = -1;
  }

  pid_t child_;
  Clock::time_point start_;
  int interruptAfterMs_;
  int hangGuardMs_;
  int busyErrorMs_;
  int pausedTerminal_;
  bool interrupted_;
  bool errorReleased_;
  bool killed_ = false;
};

// Pulls everything from the descriptors until both are at their end,
// sending the signals that fall due meanwhile; standard error only once the
// timers release it. A pseudo-terminal master reports EIO once its slave
// side is gone, which counts as its end.
void drain(int errorFd, int outputFd, Timers& timers, std::string& error,
           std::string& output) {
  int open = (errorFd >= 0) + (outputFd >= 0);
  while (open > 0) {
    const int wait = timers.step();
    pollfd fds[2];
    nfds_t count = 0;
    if (errorFd >= 0 && timers.errorReleased()) fds[count++] = {errorFd, POLLIN, 0};
    if (outputFd >= 0) fds[count++] = {outputFd, POLLIN, 0};
    const int ready = ::poll(fds, count, wait);
    if (ready < 0 && errno != EINTR) {
      ADD_FAILURE() << "poll: " << std::strerror(errno);
      return;
    }
    if (ready <= 0) continue;  // interrupted, or time to look at the timers
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (fds[i].fd == errorFd ? error : output).append(buffer, got);
        continue;
      }
      if (got < 0 && errno == EINTR) continue;
      if (fds[i].fd == errorFd) {
        ::close(errorFd);
        errorFd = -1;
      } else {
        ::close(outputFd);
        outputFd = -1;
      }
      --open;
    }
  }
}

// Waits for the program's end. Both streams may have ended long before it:
// the program can still be blocked with its descriptors closed, so the
// signals that fall due are still sent.
int waitForEnd(pid_t child, Timers& timers) {
  int status = 0;
  for (;;) {
    const pid_t ended = ::waitpid(child, &status, WNOHANG);
    if (ended == child) return status;
    if (ended < 0 && errno != EINTR) return status;
    const int wait = timers.step();
    if (wait < 0) {
      while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
      }
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(wait, 20)));
  }
}

// The path of the command `name`: itself when it holds a slash, else the
// first match on PATH; empty when there is none.
std::string commandPath(const std::string& name) {
  if (name.find('/') != std::string::npos) return name;
  const char* path = std::getenv("PATH");
  std::istringstream folders(path == nullptr ? "/usr/bin:/bin" : path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// The words of INTCHECK_RUN_WRAPPER; none when it is unset or blank.
std::vector<std::string> runWrapper() {
  const char* text = std::getenv("INTCHECK_RUN_WRAPPER");
  std::vector<std::string> words;
  std::istringstream pieces(text == nullptr ? "" : text);
  for (std::string word; std::getline(pieces, word, ' ');)
    if (!word.empty()) words.push_back(word);
  return words;
}

// The descriptor on which a wrapper gets its log: high above those that a
// program opens for itself, so that it can never take a closed standard one.
constexpr int wrapperLogDescriptor = 100;

// A wrapper's log named by its word --log-file=PATTERN. The log is opened by
// the harness in the child, before the standard descriptors are set up, and
// handed to the wrapper as --log-fd: a wrapper that opened the log itself
// would give it the lowest free descriptor, one of 0 to 2 when the run closes
// them, and the program would find it open and write its console there.
// Each "%p" in the pattern is the run's process id.
class WrapperLog {
 public:
  // Takes the --log-file word out of `wrapper`, putting --log-fd in its place.
  explicit WrapperLog(std::vector<std::string>& wrapper) {
    const std::string option = "--log-file=";
    for (std::string& word : wrapper) {
      if (word.rfind(option, 0) != 0) continue;
      const std::string pattern = word.substr(option.size());
      for (std::size_t from = 0;;) {
        const std::size_t at = pattern.find("%p", from);
        pieces_.push_back(pattern.substr(from, at - from));
        if (at == std::string::npos) break;
        from = at + 2;
      }
      word = "--log-fd=" + std::to_string(wrapperLogDescriptor);
      return;
    }
  }

  bool wanted() const { return !pieces_.empty(); }

  // In the child: opens the log of this process at wrapperLogDescriptor.
  // Only calls that are safe between fork and exec; returns false on failure.
  bool openInChild() const {
    char path[8192];
    std::size_t length = 0;
    char digits[24];
    std::size_t count = 0;
    for (auto pid = static_cast<unsigned long>(::getpid()); pid != 0 || count == 0; pid /= 10)
      digits[count++] = static_cast<char>('0' + pid % 10);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const std::string& piece = pieces_[i];
      if (length + piece.size() + count + 1 > sizeof path) return false;
      for (char c : piece) path[length++] = c;
      if (i + 1 < pieces_.size())
        for (std::size_t d = count; d > 0; --d) path[length++] = digits[d - 1];
    }
    path[length] = '\0';
    // One log per process is fresh; a shared one collects every run.
    const int mode = perRun() ? O_TRUNC : O_APPEND;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_CLOEXEC | mode, 0666);
    if (fd < 0) return false;
    if (fd == wrapperLogDescriptor) return ::fcntl(fd, F_SETFD, 0) == 0;
    const bool moved = ::dup2(fd, wrapperLogDescriptor) == wrapperLogDescriptor;
    ::close(fd);
    return moved;
  }

  // The log of the run `pid` when each run has its own, else empty.
  std::string of(pid_t pid) const {
    if (!perRun()) return "";
    std::string path = pieces_.front();
    for (std::size_t i = 1; i < pieces_.size(); ++i) path += std::to_string(pid) + pieces_[i];
    return path;
  }

 private:
  bool perRun() const { return pieces_.size() > 1; }

  std::vector<std::string> pieces_;  // the pattern cut at each "%p"
};

// True when the setup asks for a fault of the fault library.
bool wantsFaults(const RunSetup& setup) {
  return setup.noDevNull || !setup.failingClose.empty();
}

// The environment entries that give the program the faults of `setup`
// (see support/fault_library.cc): the library before any other in
// LD_PRELOAD, and a sanitizer's runtime told not to insist on coming first.
std::vector<std::string> faultEnvironment(const RunSetup& setup) {
  const auto inherited = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? std::string(value) : std::string();
  };
  const std::string preload = inherited("LD_PRELOAD");
  const std::string sanitizer = inherited("ASAN_OPTIONS");
  std::vector<std::string> entries = {
      "LD_PRELOAD=" + std::string(INTCHECK_FAULT_LIBRARY) + (preload.empty() ? "" : ":" + preload),
      "ASAN_OPTIONS=" + sanitizer + (sanitizer.empty() ? "" : ":") + "verify_asan_link_order=0",
  };
  if (setup.noDevNull) entries.emplace_back("INTCHECK_FAULT_NO_DEV_NULL=1");
  if (!setup.failingClose.empty()) {
    std::error_code ignored;
    entries.push_back("INTCHECK_FAULT_CLOSE_EIO=" +
                      std::filesystem::weakly_canonical(setup.failingClose, ignored).string());
  }
  return entries;
}

std::vector<std::string> environmentFor(const RunSetup& setup) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("NO_COLOR=", 0) == 0 || text.rfind("TERM=", 0) == 0) continue;
    // The options a run gets are the test's own, never the caller's.
    if (text.rfind("INTCHECK_OPTIONS=", 0) == 0) continue;
    // Faults reach only the runs that ask for them.
    if (text.rfind("INTCHECK_FAULT_", 0) == 0) continue;
    result.push_back(text);
  }
  std::vector<std::string> changes = setup.environment;
  if (wantsFaults(setup)) {
    const std::vector<std::string> faults = faultEnvironment(setup);
    changes.insert(changes.end(), faults.begin(), faults.end());
  }
  for (const std::string& change : changes) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    std::erase_if(result, [&](const std::string& text) {
      return text.rfind(name + "=", 0) == 0;
    });
    if (equals != std::string::npos) result.push_back(change);
  }
  return result;
}

// The hang guard that a run under Wine gets when its test sets none: a run
// there takes seconds at most. INTCHECK_WINE_HANG_GUARD_MS gives another
// (the harness's own tests, which cannot wait two minutes).
int wineHangGuardMs() {
  const char* given = std::getenv("INTCHECK_WINE_HANG_GUARD_MS");
  char* end = nullptr;
  const long milliseconds = given != nullptr ? std::strtol(given, &end, 10) : 0;
  const bool whole = given != nullptr && end != given && *end == '\0';
  return whole && milliseconds > 0 && milliseconds <= 3600000 ? static_cast<int>(milliseconds)
                                                                : 120000;
}

// The byte that fills a Busy sink before the program starts.
constexpr char busyFiller = '~';

// Writes the filler into the non-blocking `fd` until not one more byte fits,
// and returns how many went in: whole pages first, then single bytes, so
// that no write of the program can slip into a partly filled page.
std::size_t fillToTheBrim(int fd) {
  std::size_t filled = 0;
  const std::string page(4096, busyFiller);
  for (const std::size_t piece : {page.size(), std::size_t{1}}) {
    for (;;) {
      const ssize_t put = ::write(fd, page.data(), piece);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) break;
      filled += static_cast<std::size_t>(put);
    }
  }
  return filled;
}

// In the child: closes every descriptor from 3 up but `keep` (-1 for none).
// Only calls that are safe between fork and exec.
void closeDescriptorsAbove2(int keep) {
  const auto closeFrom = [](unsigned first, unsigned last) {
    if (first > last || ::close_range(first, last, 0) == 0) return;
    // A kernel without close_range: one by one, up to the table's size.
    const long size = ::sysconf(_SC_OPEN_MAX);
    const unsigned long end = size > 0 ? static_cast<unsigned long>(size) : 1024;
    for (unsigned long fd = first; fd <= last && fd < end; ++fd) ::close(static_cast<int>(fd));
  };
  if (keep < 3) {
    closeFrom(3, ~0U);
  } else {
    closeFrom(3, static_cast<unsigned>(keep) - 1);
    closeFrom(static_cast<unsigned>(keep) + 1, ~0U);
  }
}

// In the child, just before exec: the signal mask and the limits of the
// setup. False when a limit cannot be set.
bool applyMaskAndLimits(const RunSetup& setup) {
  if (setup.blockedSignals != BlockedSignals::Unchanged) {
    sigset_t mask;
    if (setup.blockedSignals == BlockedSignals::All) {
      sigfillset(&mask);
    } else {
      ::sigprocmask(SIG_SETMASK, nullptr, &mask);
      sigaddset(&mask, SIGINT);
    }
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  }
  for (const ResourceLimit& limit : setup.limits) {
    const rlimit value{static_cast<rlim_t>(limit.value), static_cast<rlim_t>(limit.value)};
    if (::setrlimit(limit.resource, &value) != 0) return false;
  }
  return true;
}

// The program headers of an ELF file of one class hold PT_INTERP.
template <typename Header, typename ProgramHeader>
bool namesInterpreter(std::ifstream& file) {
  Header header;
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ProgramHeader entry;
    file.seekg(static_cast<std::streamoff>(header.e_phoff + i * header.e_phentsize));
    if (!file.read(reinterpret_cast<char*>(&entry), sizeof entry)) return false;
    if (entry.p_type == PT_INTERP) return true;
  }
  return false;
}

}  // namespace

std::string reachableByNobody(const std::string& program) {
  // One folder per program, so that two programs of one name (the judge
  // folders' run scripts) never share a copy.
  static TempDir copies;
  static std::map<std::string, std::string> made;
  static std::mutex guard;
  const std::lock_guard<std::mutex> hold(guard);
  const auto known = made.find(program);
  if (known != made.end()) return known->second;
  const std::string folder = copies.file(std::to_string(made.size()));
  std::error_code ignored;
  std::filesystem::create_directory(folder, ignored);
  ::chmod(folder.c_str(), 0755);
  const std::string copy = folder + "/" + std::filesystem::path(program).filename().string();
  std::filesystem::copy_file(program, copy, ignored);
  ::chmod(copy.c_str(), 0755);
  return made[program] = copy;
}

namespace {

// One run of `program`, as runProgram says. With `hung` given, a run that
// the hang guard ends sets it rather than failing the calling test.
RunResult runOnce(const std::string& program, const RunSetup& setup, bool* hung = nullptr) {
  RunResult result;
  if (setup.pauseTerminal && setup.interruptAfterMs < 0) {
    ADD_FAILURE() << "a paused terminal is restarted by the interrupt: set interruptAfterMs";
    return result;
  }
  if (wantsFaults(setup) && !faultsReach(program)) {
    ADD_FAILURE() << "the fault library cannot reach " << program
                  << " (static, or behind a wrapper other than valgrind): skip the run where "
                     "faultsReach() is false";
    return result;
  }

  const bool viaSetpriv = setup.asNobody && ::geteuid() == 0;
  std::vector<std::string> wrapper =
      setup.setProgramName ? std::vector<std::string>() : runWrapper();
  const WrapperLog wrapperLog(wrapper);
  std::vector<std::string> argv;
  if (viaSetpriv)
    argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
  argv.insert(argv.end(), wrapper.begin(), wrapper.end());
  if (viaSetpriv)
    argv.push_back(reachableByNobody(program));
  else if (wrapper.empty() && setup.setProgramName)
    argv.push_back(setup.programName);
  else
    argv.push_back(program);
  argv.insert(argv.end(), setup.arguments.begin(), setup.arguments.end());
  const std::string executable = viaSetpriv         ? std::string("/usr/bin/setpriv")
                                 : wrapper.empty() ? program
                                                   : commandPath(wrapper.front());
  if (executable.empty()) {
    ADD_FAILURE() << "the run wrapper " << wrapper.front() << " is not on PATH";
    return result;
  }

  const std::vector<std::string> environment = environmentFor(setup);
  std::vector<char*> argvPointers;
  argvPointers.reserve(argv.size() + 1);
  for (const std::string& text : argv) argvPointers.push_back(const_cast<char*>(text.c_str()));
  argvPointers.push_back(nullptr);
  std::vector<char*> environmentPointers;
  environmentPointers.reserve(environment.size() + 1);
  for (const std::string& text : environment)
    environmentPointers.push_back(const_cast<char*>(text.c_str()));
  environmentPointers.push_back(nullptr);

  // Standard input: [0] the program's end, [1] the harness's.
  int inputPipe[2] = {-1, -1};
  int outputPipe[2] = {-1, -1};
  int errorPipe[2] = {-1, -1};
  int terminalMaster = -1;
  int terminalSlave = -1;
  int errorFile = -1;
  std::size_t busyFill = 0;
  const bool inputFed = !setup.closeInput && setup.input != InputSource::Directory &&
                        setup.input != InputSource::WriteOnly;
  if (inputFed) {
    const bool made = setup.input == InputSource::Socket
                          ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, inputPipe) == 0
                          : ::pipe(inputPipe) == 0;
    if (!made) ADD_FAILURE() << "standard input: " << std::strerror(errno);
  }
  // The flag belongs to the pipe's reading end, which the program shares as
  // its descriptor 0; the harness's writing end blocks as usual.
  if (setup.input == InputSource::LatePipe && inputFed &&
      ::fcntl(inputPipe[0], F_SETFL, ::fcntl(inputPipe[0], F_GETFL) | O_NONBLOCK) != 0)
    ADD_FAILURE() << "O_NONBLOCK: " << std::strerror(errno);
  if (!setup.closeInput && !inputFed) {
    inputPipe[0] = setup.input == InputSource::Directory
                       ? ::open(setup.inputPath.c_str(), O_RDONLY | O_DIRECTORY)
                       : ::open(setup.inputPath.c_str(), O_WRONLY | O_CREAT, 0644);
    if (inputPipe[0] < 0)
      ADD_FAILURE() << "cannot open " << setup.inputPath << ": " << std::strerror(errno);
  }
  if (::pipe(outputPipe) != 0) ADD_FAILURE() << "pipe";
  if (setup.errorSink == ErrorSink::Pipe || setup.errorSink == ErrorSink::Unread ||
      setup.errorSink == ErrorSink::Busy) {
    if (::pipe(errorPipe) != 0) ADD_FAILURE() << "pipe";
    if (setup.errorSink == ErrorSink::Unread) {
      ::close(errorPipe[0]);
      errorPipe[0] = -1;
    }
  }
  if (setup.errorSink == ErrorSink::Busy) {
    // The flag belongs to the pipe's open writing end, which the program
    // shares as its descriptor 2.
    if (::fcntl(errorPipe[1], F_SETFL, ::fcntl(errorPipe[1], F_GETFL) | O_NONBLOCK) != 0)
      ADD_FAILURE() << "O_NONBLOCK: " << std::strerror(errno);
    busyFill = fillToTheBrim(errorPipe[1]);
    if (busyFill == 0) ADD_FAILURE() << "the busy pipe took no filler";
  }
  if (setup.errorSink == ErrorSink::File) {
    errorFile = ::open(setup.errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (errorFile < 0)
      ADD_FAILURE() << "cannot create " << setup.errorFile << ": " << std::strerror(errno);
  }
  if (setup.errorSink == ErrorSink::Terminal) {
    if (::openpty(&terminalMaster, &terminalSlave, nullptr, nullptr, nullptr) != 0)
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
    termios mode;
    ::tcgetattr(terminalSlave, &mode);
    ::cfmakeraw(&mode);  // the bytes arrive exactly as written
    ::tcsetattr(terminalSlave, TCSANOW, &mode);
  }
  const bool pauseTerminal = setup.pauseTerminal && terminalSlave >= 0;
  if (pauseTerminal && ::tcflow(terminalSlave, TCOOFF) != 0)
    ADD_FAILURE() << "tcflow: " << std::strerror(errno);

  for (int fd : {inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1], errorPipe[0],
                 errorPipe[1], terminalMaster, terminalSlave, errorFile}) {
    if (wrapperLog.wanted() && fd == wrapperLogDescriptor) {
      ADD_FAILURE() << "descriptor " << fd << " is needed for the run wrapper's log";
      return result;
    }
  }

  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (child == 0) {
    if (wrapperLog.wanted() && !wrapperLog.openInChild()) ::_exit(127);
    // Descriptors are set up high first, so that closing 0 to 2 afterwards
    // cannot close one of them.
    if (setup.closeInput) {
      ::close(0);
    } else {
      ::dup2(inputPipe[0], 0);
    }
    if (setup.closeOutput) {
      ::close(1);
    } else if (setup.fullOutput) {
      const int full = ::open("/dev/full", O_WRONLY);
      ::dup2(full, 1);
      ::close(full);
    } else {
      ::dup2(outputPipe[1], 1);
    }
    switch (setup.errorSink) {
      case ErrorSink::Pipe:
      case ErrorSink::Unread:
      case ErrorSink::Busy:
        ::dup2(errorPipe[1], 2);
        break;
      case ErrorSink::File:
        ::dup2(errorFile, 2);
        break;
      case ErrorSink::Terminal:
        ::setsid();
        ::ioctl(terminalSlave, TIOCSCTTY, 0);
        ::dup2(terminalSlave, 2);
        break;
      case ErrorSink::Closed:
        ::close(2);
        break;
      case ErrorSink::Full: {
        const int full = ::open("/dev/full", O_WRONLY);
        ::dup2(full, 2);
        ::close(full);
        break;
      }
    }
    // The harness's own descriptors and any the test process holds open.
    closeDescriptorsAbove2(wrapperLog.wanted() ? wrapperLogDescriptor : -1);
    (void)::signal(SIGINT, SIG_DFL);
    (void)::signal(SIGPIPE, SIG_DFL);
    if (!applyMaskAndLimits(setup)) ::_exit(127);
    ::execve(executable.c_str(), argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }

  // Standard input is fed alongside, so that an input larger than the pipe
  // holds cannot stall the reading of the program's streams; once the
  // program has ended, whatever it did not read is dropped. A late pipe is
  // fed once the program has found it empty and waits.
  std::thread feeder;
  if (inputPipe[0] >= 0) ::close(inputPipe[0]);
  if (inputFed) {
    (void)::signal(SIGPIPE, SIG_IGN);
    const int lateMs = setup.input == InputSource::LatePipe ? setup.lateInputMs : -1;
    feeder = std::thread([fd = inputPipe[1], &text = setup.standardInput, child, lateMs] {
      if (lateMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(lateMs));
        while (!idleOrEnded(processState(child)))
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      for (std::size_t at = 0; at < text.size();) {
        const ssize_t written = ::write(fd, text.data() + at, text.size() - at);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        at += static_cast<std::size_t>(written);
      }
      ::close(fd);
    });
  }
  ::close(outputPipe[1]);
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  if (errorFile >= 0) ::close(errorFile);
  // A paused terminal's slave stays open here until the timers restart it.
  if (terminalSlave >= 0 && !pauseTerminal) ::close(terminalSlave);

  int status = 0;
  bool killed = false;
  {
    Timers timers(child, setup, pauseTerminal ? terminalSlave : -1);
    const int errorFd = setup.errorSink == ErrorSink::Terminal ? terminalMaster : errorPipe[0];
    drain(errorFd, outputPipe[0], timers, result.standardError, result.standardOutput);
    status = waitForEnd(child, timers);
    killed = timers.killed();
  }
  if (feeder.joinable()) feeder.join();

  if (setup.errorSink == ErrorSink::Busy) {
    const std::string filler(busyFill, busyFiller);
    if (result.standardError.compare(0, busyFill, filler) != 0)
      ADD_FAILURE() << "the busy pipe did not give its " << busyFill << " bytes of filler back";
    result.standardError.erase(0, busyFill);
  }
  if (setup.errorSink == ErrorSink::File) result.standardError = readFile(setup.errorFile);

  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (killed && hung != nullptr)
    *hung = true;
  else if (killed)
    ADD_FAILURE() << program << " was still running after " << setup.hangGuardMs
                  << " ms, and was killed";
  if (result.exitStatus == 127 && result.standardError.empty())
    ADD_FAILURE() << "could not start " << executable;

  const std::string log = wrapperLog.of(child);
  if (!log.empty()) {
    bool exists = false;
    const std::string content = readFile(log, &exists);
    if (!content.empty())
      ADD_FAILURE() << "the run wrapper reported on " << program << " (" << log << "):\n"
                    << content;
    else if (exists)
      std::filesystem::remove(log);  // nothing to tell: only the runs with news are kept
  }
  return result;
}

}  // namespace

RunResult runProgram(const std::string& program, const RunSetup& setup) {
  // Under Wine a run that Wine itself leaves hanging (its client waiting on
  // a server that never answers, seen on an overloaded machine) would hold
  // the suite for ever: a run with no guard of its own gets one, far past
  // any run's time there, and a run it ends is Wine's failure.
  RunSetup guarded = setup;
  const bool wineGuard = underWine() && setup.hangGuardMs < 0;
  if (wineGuard) guarded.hangGuardMs = wineHangGuardMs();
  bool hung = false;
  RunResult first = runOnce(program, guarded, wineGuard ? &hung : nullptr);
  std::string failure = wineFailureIn(first.standardError);
  if (hung) failure = "no end within " + std::to_string(guarded.hangGuardMs) + " ms";
  if (failure.empty()) return first;
  // Wine's client or server failed, not the program (a server lost on a
  // loaded machine, say): the run is made once more, with the same input,
  // and named on the test's standard error, which tests/wine-e2e shows.
  static_cast<void>(std::fprintf(stderr,
                                 "Wine failed on its own running %s (%s): run once more\n",
                                 program.c_str(), failure.c_str()));
  return runOnce(program, guarded);
}

std::string builtProgram(const std::string& name) {
  // INTCHECK_PROGRAM_DIR and INTCHECK_PROGRAM_SUFFIX point the suites at the
  // programs of another build, such as the Windows one run through Wine.
  const char* folder = std::getenv("INTCHECK_PROGRAM_DIR");
  const char* suffix = std::getenv("INTCHECK_PROGRAM_SUFFIX");
  return std::string(folder != nullptr && folder[0] != '\0' ? folder : INTCHECK_BINARY_DIR) +
         "/" + name + (suffix != nullptr ? suffix : "");
}

bool canRunAsNobody() {
  if (::geteuid() != 0) return true;
  // setpriv may be there and still refused (a container without the
  // capability to change users): asked once, by running a program as nobody.
  static const bool works = [] {
    if (::access("/usr/bin/setpriv", X_OK) != 0) return false;
    RunSetup setup;
    setup.asNobody = true;
    setup.hangGuardMs = 30000;
    // Started without a run wrapper: the question is setpriv's alone.
    setup.setProgramName = true;
    setup.programName = "true";
    return runProgram("/bin/true", setup).exitStatus == 0;
  }();
  return works;
}

bool runWrapperSet() { return !runWrapper().empty(); }

bool faultsReach(const std::string& program) {
  if (!hasProgramInterpreter(program)) return false;
  // valgrind hands LD_PRELOAD on to the program it runs, after its own
  // libraries; another wrapper may not.
  const std::vector<std::string> wrapper = runWrapper();
  return wrapper.empty() || std::filesystem::path(wrapper.front()).filename() == "valgrind";
}

bool hasProgramInterpreter(const std::string& program) {
  std::ifstream file(program, std::ios::binary);
  unsigned char ident[EI_NIDENT] = {};
  if (!file.read(reinterpret_cast<char*>(ident), sizeof ident)) return false;
  if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 || ident[EI_MAG2] != ELFMAG2 ||
      ident[EI_MAG3] != ELFMAG3)
    return false;
  if (ident[EI_CLASS] == ELFCLASS64) return namesInterpreter<Elf64_Ehdr, Elf64_Phdr>(file);
  if (ident[EI_CLASS] == ELFCLASS32) return namesInterpreter<Elf32_Ehdr, Elf32_Phdr>(file);
  return false;
}

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "intcheck-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp";
  ::chmod(pattern.c_str(), 0755);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Entries left without permissions by a test are opened up first.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_directory(ignored)) ::chmod(it->path().c_str(), 0755);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  std::string where = file(name);
  std::ofstream out(where, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) ADD_FAILURE() << "cannot write " << where;
  ::chmod(where.c_str(), 0644);
  return where;
}

std::string readFile(const std::string& path, bool* exists) {
  std::ifstream in(path, std::ios::binary);
  if (exists != nullptr) *exists = static_cast<bool>(in);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void expectReport(const RunResult& result, int status, const std::string& console) {
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitStatus, status);
  EXPECT_EQ(result.standardError, console);
  EXPECT_EQ(result.standardOutput, "");
}

std::string bytes(TextLiteral text) { return std::string(text.bytes); }

std::string toCp866(const std::string& utf8) {
  // The same conversion as the `_cp866` literal, here at run time; it throws
  // on bytes that are no UTF-8 or a character outside the code page, which
  // fails the test.
  std::string out;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t point = platform::decodeUtf8(utf8.data(), utf8.size(), at);
    if (point == platform::notUtf8) throw "no UTF-8";
    out += textDetail::toCp866(point);
  }
  return out;
}

std::string shownOnConsole(const std::string& cp866) {
  std::string out;
  for (const char c : cp866) {
    char glyph[4];
    const unsigned length =
        platform::encodeUtf8(platform::consoleGlyph(static_cast<unsigned char>(c)), glyph);
    out.append(glyph, length);
  }
  return out;
}

std::string firstChars(const std::string& utf8, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t taken = 0; taken < count && at < utf8.size(); ++taken) {
    ++at;
    while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
  }
  return utf8.substr(0, at);
}

}  // namespace intcheck::testing
