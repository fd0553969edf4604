#include "tests/support/program_run.h"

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

// Pulls everything from the descriptors until both are at their end,
// sending SIGINT when it is due. A pseudo-terminal master reports EIO once
// its slave side is gone, which counts as its end.
void drain(int errorFd, int outputFd, pid_t child, int interruptAfterMs,
           std::string& error, std::string& output) {
  const auto start = std::chrono::steady_clock::now();
  bool interrupted = interruptAfterMs < 0;
  int open = (errorFd >= 0) + (outputFd >= 0);
  while (open > 0) {
    pollfd fds[2];
    nfds_t count = 0;
    if (errorFd >= 0) fds[count++] = {errorFd, POLLIN, 0};
    if (outputFd >= 0) fds[count++] = {outputFd, POLLIN, 0};
    int timeout = -1;
    if (!interrupted) {
      const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count();
      timeout = elapsed >= interruptAfterMs ? 0
                                            : static_cast<int>(interruptAfterMs - elapsed);
    }
    const int ready = ::poll(fds, count, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0 && !interrupted) {
      ::kill(child, SIGINT);
      interrupted = true;
      continue;
    }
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
  if (!interrupted) {
    // Both streams ended before the interrupt was due: the program may still
    // be blocked with its descriptors closed. Wait out the delay and send it.
    const auto due = start + std::chrono::milliseconds(interruptAfterMs);
    std::this_thread::sleep_until(due);
    ::kill(child, SIGINT);
  }
}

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
  const std::string copy =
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

  std::vector<std::string> argv;
  if (setup.asNobody && ::geteuid() == 0) {
    argv = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
            "--", copyForNobody(program)};
  } else {
    argv = {setup.setProgramName ? setup.programName : program};
  }
  argv.insert(argv.end(), setup.arguments.begin(), setup.arguments.end());
  const std::string executable =
      setup.asNobody && ::geteuid() == 0 ? "/usr/bin/setpriv" : program;

  const std::vector<std::string> environment = environmentFor(setup);
  std::vector<char*> argvPointers;
  for (const std::string& text : argv) argvPointers.push_back(const_cast<char*>(text.c_str()));
  argvPointers.push_back(nullptr);
  std::vector<char*> environmentPointers;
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

  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return result;
  }
  if (child == 0) {
    // Descriptors are set up high first, so that closing 0 to 2 afterwards
    // cannot close one of them.
    if (setup.closeInput) {
      ::close(0);
    } else {
      ::dup2(inputPipe[0], 0);
    }
    if (setup.closeOutput) {
      ::close(1);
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
      if (fd > 2) ::close(fd);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGPIPE, SIG_DFL);
    ::execve(executable.c_str(), argvPointers.data(), environmentPointers.data());
    ::_exit(127);
  }

  if (!setup.closeInput) {
    ::close(inputPipe[0]);
    if (!setup.standardInput.empty()) {
      // Small inputs fit the pipe; the program may never read them at all.
      ::signal(SIGPIPE, SIG_IGN);
      ssize_t written = ::write(inputPipe[1], setup.standardInput.data(),
                                setup.standardInput.size());
      (void)written;
    }
    ::close(inputPipe[1]);
  }
  ::close(outputPipe[1]);
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  if (terminalSlave >= 0) ::close(terminalSlave);

  const int errorFd = setup.errorSink == ErrorSink::Terminal ? terminalMaster : errorPipe[0];
  drain(errorFd, outputPipe[0], child, setup.interruptAfterMs, result.standardError,
        result.standardOutput);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  if (result.exitStatus == 127 && result.standardError.empty())
    ADD_FAILURE() << "could not start " << executable;
  return result;
}

std::string builtProgram(const std::string& name) {
  return std::string(INTCHECK_BINARY_DIR) + "/" + name;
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
  const std::string where = file(name);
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
