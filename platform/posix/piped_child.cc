// SPDX-License-Identifier: MIT
// POSIX piped child: two pipes, fork and execvp, the child its own process
// group's leader with SIGKILL at its parent's death; the time limit an
// ITIMER_REAL whose SIGALRM handler kills the group (async-signal-safe), so
// that a parent blocked in a read is woken by the end of the pipe.

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/child_process.h"

namespace intcheck::platform {
namespace {

volatile std::sig_atomic_t childGroup = 0;
volatile std::sig_atomic_t timedOut = 0;
bool ended = false;
int endStatus = 0;
struct rusage endUsage = {};
double startSeconds = 0;
double endSeconds = 0;

double now() {
  struct timespec at = {};
  ::clock_gettime(CLOCK_MONOTONIC, &at);
  return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) / 1e9;
}

extern "C" void killAtTimeLimit(int) {
  const pid_t group = childGroup;
  if (group > 0) {
    timedOut = 1;
    ::kill(-group, SIGKILL);
    ::kill(group, SIGKILL);
  }
}

void armTimeLimit(double seconds) {
  if (seconds <= 0) return;
  struct sigaction action = {};
  action.sa_handler = killAtTimeLimit;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGALRM, &action, nullptr);
  struct itimerval timer = {};
  timer.it_value.tv_sec = static_cast<time_t>(seconds);
  timer.it_value.tv_usec =
      static_cast<suseconds_t>((seconds - static_cast<double>(timer.it_value.tv_sec)) * 1e6);
  if (timer.it_value.tv_sec == 0 && timer.it_value.tv_usec == 0) timer.it_value.tv_usec = 1;
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

void disarmTimeLimit() {
  struct itimerval timer = {};
  ::setitimer(ITIMER_REAL, &timer, nullptr);
}

// Waits for the child itself; `block` false only looks.
bool reap(bool block) {
  if (ended || childGroup <= 0) return ended;
  for (;;) {
    int status = 0;
    struct rusage usage = {};
    const pid_t got = ::wait4(childGroup, &status, block ? 0 : WNOHANG, &usage);
    if (got < 0 && errno == EINTR) continue;
    if (got == 0) return false;
    ended = true;
    endStatus = status;
    endUsage = usage;
    endSeconds = now();
    return true;
  }
}

}  // namespace

bool startPipedChild(const std::vector<std::string>& arguments, double timeLimitSeconds,
                     FileHandle& fromChild, FileHandle& toChild, std::string& error) {
  if (arguments.empty()) {
    error = "no program named";
    return false;
  }
  int toPipe[2];
  int fromPipe[2];
  int report[2];
  if (::pipe2(toPipe, O_CLOEXEC) != 0 || ::pipe2(fromPipe, O_CLOEXEC) != 0 ||
      ::pipe2(report, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child < 0) {
    error = std::string("cannot start: ") + std::strerror(errno);
    return false;
  }
  if (child == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(toPipe[0], 0);
    ::dup2(fromPipe[1], 1);
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // A signal the runner ignores stays ignored across the exec: the
    // program starts with each one it may meet at its default, as a judge
    // starts it (SIGXFSZ ends it past a file-size limit).
    for (const int signal : {SIGPIPE, SIGALRM, SIGXFSZ}) ::sigaction(signal, &action, nullptr);
    ::execvp(argv[0], argv.data());
    const int failure = errno;
    const ssize_t ignored = ::write(report[1], &failure, sizeof failure);
    static_cast<void>(ignored);
    ::_exit(127);
  }
  ::setpgid(child, child);  // as the child does, whichever runs first
  childGroup = child;
  startSeconds = now();
  ended = false;
  timedOut = 0;
  ::close(report[1]);
  ::close(toPipe[0]);
  ::close(fromPipe[1]);
  int failure = 0;
  ssize_t got = 0;
  do {
    got = ::read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failure)) {
    reap(true);
    childGroup = 0;
    ::close(toPipe[1]);
    ::close(fromPipe[0]);
    error = std::string("cannot execute: ") + std::strerror(failure);
    return false;
  }
  fromChild.value = fromPipe[0];
  toChild.value = toPipe[1];
  armTimeLimit(timeLimitSeconds);
  return true;
}

bool pipedChildRunning() { return childGroup > 0 && !reap(false); }

bool pipedChildEndsWithin(double seconds) {
  const double until = now() + seconds;
  while (!reap(false)) {
    if (childGroup <= 0 || now() >= until) return ended;
    struct timespec pause = {0, 1000000};
    ::nanosleep(&pause, nullptr);
  }
  return true;
}

void killPipedChild() {
  const pid_t group = childGroup;
  if (group <= 0) return;
  ::kill(-group, SIGKILL);
  if (!reap(false)) ::kill(group, SIGKILL);
}

ChildResult waitPipedChild() {
  ChildResult result;
  if (childGroup <= 0) return result;
  reap(true);
  disarmTimeLimit();
  ::kill(-static_cast<pid_t>(childGroup), SIGKILL);  // whatever it left behind
  result.seconds = endSeconds - startSeconds;
  result.peakKib = endUsage.ru_maxrss;
  if (timedOut != 0 && WIFSIGNALED(endStatus) && WTERMSIG(endStatus) == SIGKILL) {
    result.end = ChildEnd::OutOfTime;
    result.signal = SIGKILL;
  } else if (WIFEXITED(endStatus)) {
    result.end = ChildEnd::Exited;
    result.exitStatus = WEXITSTATUS(endStatus);
  } else {
    result.end = ChildEnd::Signalled;
    result.signal = WTERMSIG(endStatus);
  }
  return result;
}

}  // namespace intcheck::platform
