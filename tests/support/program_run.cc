#include "tests/support/program_run.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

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

// The signals a run may be due, by the clock since its start.
class Timers {
 public:
  Timers(pid_t child, const RunSetup& setup)
      : child_(child),
        start_(Clock::now()),
        interruptAfterMs_(setup.interruptAfterMs),
        hangGuardMs_(setup.hangGuardMs),
        interrupted_(setup.interruptAfterMs < 0) {}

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
        if (state == 'S' || state == 'Z' || state == 0)
          interrupted_ = true;
        else
          waitFor(now + std::chrono::milliseconds(2));
      }
    }
    return wait;
  }

  // True when the hang guard had to kill the program.
  bool killed() const { return killed_; }

 private:
  pid_t child_;
  Clock::time_point start_;
  int interruptAfterMs_;
  int hangGuardMs_;
  bool interrupted_;
  bool killed_ = false;
};

// Pulls everything from the descriptors until both are at their end,
// sending the signals that fall due meanwhile. A pseudo-terminal master
// reports EIO once its slave side is gone, which counts as its end.
void drain(int errorFd, int outputFd, Timers& timers, std::string& error,
           std::string& output) {
  int open = (errorFd >= 0) + (outputFd >= 0);
  while (open > 0) {
    pollfd fds[2];
    nfds_t count = 0;
    if (errorFd >= 0) fds[count++] = {errorFd, POLLIN, 0};
    if (outputFd >= 0) fds[count++] = {outputFd, POLLIN, 0};
    const int ready = ::poll(fds, count, timers.step());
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

std::vector<std::string> environmentFor(const RunSetup& setup) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("NO_COLOR=", 0) == 0 || text.rfind("TERM=", 0) == 0) continue;
    result.push_back(text);
  }
  for (const std::string& change : setup.environment) {
    const std::size_t equals = change.find('=');
    const std::string name = change.substr(0, equals);
    std::erase_if(result, [&](const std::string& text) {
      return text.rfind(name + "=", 0) == 0;
    });
    if (equals != std::string::npos) result.push_back(change);
  }
  return result;
}

// A copy of `program` that the user nobody can run: the build tree may lie in
// a folder that only root can enter. The copies live as long as the test process.
std::string copyForNobody(const std::string& program) {
  static TempDir copies;
  std::string copy =
      copies.file(std::filesystem::path(program).filename().string());
  std::error_code ignored;
  if (!std::filesystem::exists(copy, ignored)) {
    std::filesystem::copy_file(program, copy, ignored);
    ::chmod(copy.c_str(), 0755);
  }
  return copy;
}

}  // namespace

RunResult runProgram(const std::string& program, const RunSetup& setup) {
  RunResult result;

  const bool viaSetpriv = setup.asNobody && ::geteuid() == 0;
  std::vector<std::string> wrapper =
      setup.setProgramName ? std::vector<std::string>() : runWrapper();
  const WrapperLog wrapperLog(wrapper);
  std::vector<std::string> argv;
  if (viaSetpriv)
    argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
  argv.insert(argv.end(), wrapper.begin(), wrapper.end());
  if (viaSetpriv)
    argv.push_back(copyForNobody(program));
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

  int inputPipe[2] = {-1, -1};
  int outputPipe[2] = {-1, -1};
  int errorPipe[2] = {-1, -1};
  int terminalMaster = -1;
  int terminalSlave = -1;
  if (!setup.closeInput && ::pipe(inputPipe) != 0) ADD_FAILURE() << "pipe";
  if (::pipe(outputPipe) != 0) ADD_FAILURE() << "pipe";
  if (setup.errorSink == ErrorSink::Pipe || setup.errorSink == ErrorSink::Unread) {
    if (::pipe(errorPipe) != 0) ADD_FAILURE() << "pipe";
    if (setup.errorSink == ErrorSink::Unread) {
      ::close(errorPipe[0]);
      errorPipe[0] = -1;
    }
  }
  if (setup.errorSink == ErrorSink::Terminal) {
    if (::openpty(&terminalMaster, &terminalSlave, nullptr, nullptr, nullptr) != 0)
      ADD_FAILURE() << "openpty: " << std::strerror(errno);
    termios mode;
    ::tcgetattr(terminalSlave, &mode);
    ::cfmakeraw(&mode);  // the bytes arrive exactly as written
    ::tcsetattr(terminalSlave, TCSANOW, &mode);
  }

  for (int fd : {inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1], errorPipe[0],
                 errorPipe[1], terminalMaster, terminalSlave}) {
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
        ::dup2(errorPipe[1], 2);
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
    for (int fd : {inputPipe[0], inputPipe[1], outputPipe[0], outputPipe[1],
                   errorPipe[0], errorPipe[1], terminalMaster, terminalSlave})
      if (fd > 2 && fd != wrapperLogDescriptor) ::close(fd);
    (void)::signal(SIGINT, SIG_DFL);
    (void)::signal(SIGPIPE, SIG_DFL);
    ::execve(executable.c_str(), argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }

  // Standard input is fed alongside, so that an input larger than the pipe
  // holds cannot stall the reading of the program's streams; once the
  // program has ended, whatever it did not read is dropped.
  std::thread feeder;
  if (!setup.closeInput) {
    ::close(inputPipe[0]);
    (void)::signal(SIGPIPE, SIG_IGN);
    feeder = std::thread([fd = inputPipe[1], &text = setup.standardInput] {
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
  if (terminalSlave >= 0) ::close(terminalSlave);

  Timers timers(child, setup);
  const int errorFd = setup.errorSink == ErrorSink::Terminal ? terminalMaster : errorPipe[0];
  drain(errorFd, outputPipe[0], timers, result.standardError, result.standardOutput);
  const int status = waitForEnd(child, timers);
  if (feeder.joinable()) feeder.join();

  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (timers.killed())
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
  return ::access("/usr/bin/setpriv", X_OK) == 0;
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
  // on a character outside the code page, which fails the test.
  std::string out;
  for (std::size_t at = 0; at < utf8.size();)
    out += textDetail::toCp866(textDetail::decodeUtf8(utf8.c_str(), at));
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
