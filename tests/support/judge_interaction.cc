// SPDX-License-Identifier: MIT
#include "tests/support/judge_interaction.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <iterator>
#include <limits>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

extern char** environ;

namespace intcheck::testing {
namespace {

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One standard descriptor of a child: `descriptor` as it is when set, else
// the file `path` (empty: /dev/null) opened with `flags`.
struct Stream {
  int descriptor = -1;
  std::string path;
  int flags = O_RDONLY;
};

Stream fileForWriting(const std::string& path) {
  return {-1, path, O_WRONLY | O_CREAT | O_TRUNC};
}

Stream nullStream() { return {-1, "", O_RDWR}; }

struct Start {
  std::vector<std::string> arguments;  // argv, the program first
  // "NAME=value" entries set over the test's environment, from which
  // INTCHECK_OPTIONS, NO_COLOR and TERM are removed first.
  std::vector<std::string> environment;
  // Opened in this order: the CMS program's standard input first, as its
  // sandbox opens it.
  Stream input;
  Stream output;
  Stream error;
  std::string folder;  // the working folder; empty: the test's
  bool ignoreBrokenPipes = false;
};

bool removedFromEnvironment(const char* entry) {
  for (const char* name : {"INTCHECK_OPTIONS=", "NO_COLOR=", "TERM="})
    if (std::strncmp(entry, name, std::strlen(name)) == 0) return true;
  return false;
}

// A started process, watched until its end.
struct Process {
  pid_t pid = -1;
  int handle = -1;  // its pidfd
  bool endNumbered = false;  // `order` is set
  double startedAt = 0;
  double limit = 0;  // its wall-time limit in seconds; 0: only the hard bound
  bool killedAtLimit = false;
  bool killedAtBound = false;
  bool ended = false;
  int status = 0;
  int order = 0;  // 1 for the first end seen, 2 for the next
  std::function<void()> atEnd;

  bool outOfTime() const {
    return killedAtLimit && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  }
  bool bounded() const { return killedAtBound; }
  bool exited(int code) const {
    return !bounded() && !outOfTime() && WIFEXITED(status) && WEXITSTATUS(status) == code;
  }
  std::string end() const {
    if (bounded()) return "hard bound";
    if (outOfTime()) return "time limit";
    if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
    return "exit " + std::to_string(WEXITSTATUS(status));
  }
  void kill() const {
    if (pid <= 0) return;
    ::kill(-pid, SIGKILL);
    ::kill(pid, SIGKILL);
  }
};

// Starts `start` in a process group of its own, killed should the test
// process die. Fails the calling test when it cannot be forked or watched;
// a program that cannot be executed exits 127.
Process startProcess(const Start& start) {
  Process process;
  std::vector<char*> argv;
  for (const std::string& argument : start.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (!removedFromEnvironment(*entry)) entries.emplace_back(*entry);
  for (const std::string& added : start.environment) entries.push_back(added);
  std::vector<char*> envp;
  envp.reserve(entries.size() + 1);
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const Stream* streams[3] = {&start.input, &start.output, &start.error};
  const pid_t parent = ::getpid();

  const pid_t child = ::fork();
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return process;
  }
  if (child == 0) {
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    for (int target = 0; target < 3; ++target) {
      const Stream& stream = *streams[target];
      if (stream.descriptor >= 0) {
        if (::dup2(stream.descriptor, target) < 0) ::_exit(127);
        continue;
      }
      const char* path = stream.path.empty() ? "/dev/null" : stream.path.c_str();
      const int opened = ::open(path, stream.flags, 0644);
      if (opened < 0 || ::dup2(opened, target) < 0) ::_exit(127);
      if (opened != target) ::close(opened);
    }
    ::syscall(SYS_close_range, 3U, ~0U, 0U);
    struct sigaction action = {};
    action.sa_handler = start.ignoreBrokenPipes ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!start.folder.empty() && ::chdir(start.folder.c_str()) != 0) ::_exit(127);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::setpgid(child, child);  // as the child does, whichever runs first
  process.pid = child;
  process.startedAt = secondsNow();
  process.handle = static_cast<int>(::syscall(SYS_pidfd_open, child, 0U));
  if (process.handle < 0) {
    ADD_FAILURE() << "pidfd_open: " << std::strerror(errno);
    process.kill();
  }
  return process;
}

// Every exit_group call of the processes that the calling thread starts
// from now on, held until the harness has seen it: a seccomp filter on the
// thread (which every process it forks inherits) hands each call to the
// harness in the order the calls came, so that the order of ends is the
// order of those calls, and nothing that one side's end causes (the other's
// SIGPIPE, the end of the other's input) can come before it. A process that
// a signal ends makes no such call; its end is seen when it is over. Where
// the system refuses the filter, descriptor() is -1 and refusal() says why.
class ExitCalls {
 public:
  ExitCalls() {
    static sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_exit_group, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    static const sock_fprog filter = {static_cast<unsigned short>(std::size(program)), program};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
      descriptor_ = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                               SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
    if (descriptor_ < 0) refusal_ = std::strerror(errno);
  }
  ~ExitCalls() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  ExitCalls(const ExitCalls&) = delete;
  ExitCalls& operator=(const ExitCalls&) = delete;

  int descriptor() const { return descriptor_; }
  const std::string& refusal() const { return refusal_; }

  // Takes every call waiting, in the order they came: each caller among
  // `processes` whose end has no number yet gets the next one, and every
  // call goes on.
  void take(const std::vector<Process*>& processes, int& counter) const {
    for (;;) {
      pollfd waiting = {descriptor_, POLLIN, 0};
      if (::poll(&waiting, 1, 0) <= 0 || (waiting.revents & POLLIN) == 0) return;
      seccomp_notif call = {};
      if (::ioctl(descriptor_, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) continue;
      for (Process* process : processes) {
        if (process->pid != static_cast<pid_t>(call.pid) || process->endNumbered) continue;
        process->order = ++counter;
        process->endNumbered = true;
      }
      seccomp_notif_resp goOn = {};
      goOn.id = call.id;
      goOn.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
      static_cast<void>(::ioctl(descriptor_, SECCOMP_IOCTL_NOTIF_SEND, &goOn));
    }
  }

 private:
  int descriptor_ = -1;
  std::string refusal_;
};

// Waits for every process to end, killing each at its limit and all at the
// hard bound. Each end is numbered in the order seen: at its exit_group call
// when `calls` hands them over, else when the process is over, ends seen
// over in the same look sharing a number. A process's atEnd runs once it is
// over.
void watch(const std::vector<Process*>& processes, const ExitCalls* calls = nullptr) {
  constexpr double never = std::numeric_limits<double>::infinity();
  const int callHandle = calls != nullptr ? calls->descriptor() : -1;
  int counter = 0;
  for (;;) {
    const double now = secondsNow();
    double next = never;
    std::vector<pollfd> handles;
    std::vector<Process*> live;
    for (Process* process : processes) {
      if (process->ended) continue;
      if (process->handle < 0) {
        // Never started, or not watchable: waited for as it is.
        if (process->pid > 0) ::waitpid(process->pid, &process->status, 0);
        process->ended = true;
        process->order = ++counter;
        continue;
      }
      if (process->limit > 0 && !process->killedAtLimit) {
        if (now >= process->startedAt + process->limit) {
          process->kill();
          process->killedAtLimit = true;
        } else {
          next = std::min(next, process->startedAt + process->limit);
        }
      }
      if (!process->killedAtBound) {
        if (now >= process->startedAt + hardBoundSeconds) {
          process->kill();
          process->killedAtBound = true;
        } else {
          next = std::min(next, process->startedAt + hardBoundSeconds);
        }
      }
      handles.push_back({process->handle, POLLIN, 0});
      live.push_back(process);
    }
    if (live.empty()) return;
    handles.push_back({callHandle, POLLIN, 0});
    const int timeout =
        next == never ? -1 : static_cast<int>(std::ceil((next - now) * 1000));
    if (::poll(handles.data(), handles.size(), timeout) < 0) continue;
    // The ends over first. One over without a number made no exit call (a
    // signal ended it): it is numbered before the calls waiting now, as its
    // end is not seen more closely than that.
    bool overNow = false;
    for (std::size_t i = 0; i < live.size(); ++i) {
      Process& process = *live[i];
      if (handles[i].revents == 0) continue;
      while (::waitpid(process.pid, &process.status, 0) < 0 && errno == EINTR) {
      }
      if (!process.endNumbered) {
        if (!overNow) ++counter;
        overNow = true;
        process.order = counter;
        process.endNumbered = true;
      }
      process.ended = true;
      ::kill(-process.pid, SIGKILL);  // whatever it left in its group
      ::close(process.handle);
      if (process.atEnd) process.atEnd();
    }
    if (callHandle >= 0) calls->take(processes, counter);
  }
}

FirstEnd firstOf(const Process& interactor, const Process& program) {
  if (interactor.order < program.order) return FirstEnd::Interactor;
  if (program.order < interactor.order) return FirstEnd::Program;
  return FirstEnd::Together;
}

struct Pipe {
  int reading = -1;
  int writing = -1;
};

Pipe makePipe() {
  int ends[2] = {-1, -1};
  if (::pipe2(ends, O_CLOEXEC) != 0) ADD_FAILURE() << "pipe2: " << std::strerror(errno);
  return {ends[0], ends[1]};
}

void closeEnd(int& descriptor) {
  if (descriptor >= 0) ::close(descriptor);
  descriptor = -1;
}

std::vector<std::string> splitWords(const std::string& words) {
  std::vector<std::string> split;
  std::size_t at = 0;
  while (at < words.size()) {
    const std::size_t blank = words.find(' ', at);
    const std::size_t end = blank == std::string::npos ? words.size() : blank;
    if (end > at) split.push_back(words.substr(at, end - at));
    at = end + 1;
  }
  return split;
}

std::string secondsWord(double seconds) {
  char text[32];
  static_cast<void>(std::snprintf(text, sizeof text, "%g", seconds));
  return text;
}

// Bytes between the program and the interactor, copied as DOMjudge's runner
// does: one piece at a time, each written whole (blocking) before the next
// is read. A side's end closes the other side's writing end; a write that
// finds the reader gone closes that direction at both ends.
void copyBetween(int programOutput, int interactorInput, int interactorOutput,
                 int programInput) {
  struct Direction {
    int from;
    int to;
  };
  Direction directions[2] = {{programOutput, interactorInput},
                             {interactorOutput, programInput}};
  std::vector<char> piece(65536);
  for (;;) {
    pollfd handles[2] = {{directions[0].from, POLLIN, 0}, {directions[1].from, POLLIN, 0}};
    if (handles[0].fd < 0 && handles[1].fd < 0) return;
    if (::poll(handles, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      Direction& direction = directions[i];
      if (direction.from < 0 || handles[i].revents == 0) continue;
      ssize_t got = ::read(direction.from, piece.data(), piece.size());
      if (got < 0 && errno == EINTR) continue;
      bool closed = got <= 0;
      for (ssize_t at = 0; !closed && at < got;) {
        const ssize_t written = ::write(direction.to, piece.data() + at,
                                        static_cast<std::size_t>(got - at));
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) closed = true;
        if (written > 0) at += written;
      }
      if (closed) {
        closeEnd(direction.from);
        closeEnd(direction.to);
      }
    }
  }
}

// What differs between a Kattis and a DOMjudge run: the proxy, the feedback
// folder's spelling, the pass's own folder, the words, the verdicts' names.
struct FeedbackJudge {
  bool proxy = false;
  bool slashAfterFolder = false;
  bool passFolder = false;
  bool words = false;
  const char* wrongAnswer;
  const char* timeLimit;
  const char* runError;
  const char* accepted;
  const char* judgeError;
};

const FeedbackJudge kattis = {false, true,  false, true,  "wrong answer", "time limit",
                              "run-time error", "accepted", "judge error"};
const FeedbackJudge domjudge = {true,        false,       true,      false,        "wrong-answer",
                                "timelimit", "run-error", "correct", "judge-error"};

struct PassEnd {
  Process interactor;
  Process program;
  std::string judgeMessage;
  bool nextPassLeft = false;  // the feedback folder holds nextpass.in
};

// One pass: the interactor on `input`, with a feedback folder (and for
// DOMjudge a working folder) of the pass's own in `folder`; the next pass's
// input, when the interactor leaves one, moved to `nextInput`.
PassEnd runPass(const InteractionSetup& setup, const FeedbackJudge& how, const TempDir& folder,
                int pass, const std::string& input, const std::string& nextInput,
                const ExitCalls& calls) {
  const std::string number = std::to_string(pass);
  const std::string feedback = folder.file("feedback-" + number);
  ::mkdir(feedback.c_str(), 0755);
  std::string passFolder;
  if (how.passFolder) {
    passFolder = folder.file("pass-" + number);
    ::mkdir(passFolder.c_str(), 0755);
  }
  // The program writes to `programOutput` and reads `programInput`; without
  // a proxy the interactor has the other ends.
  Pipe programOutput = makePipe();
  Pipe programInput = makePipe();
  Pipe interactorInput = programOutput;
  Pipe interactorOutput = programInput;
  if (how.proxy) {
    interactorInput = makePipe();
    interactorOutput = makePipe();
  }

  Start interactorStart;
  interactorStart.arguments = {setup.interactor, input, setup.answerFile,
                               how.slashAfterFolder ? feedback + "/" : feedback};
  if (how.words)
    for (std::string& word : splitWords(setup.words))
      interactorStart.arguments.push_back(std::move(word));
  interactorStart.input.descriptor = interactorInput.reading;
  interactorStart.output.descriptor = interactorOutput.writing;
  const std::string errors = folder.file("interactor-" + number + ".err");
  interactorStart.error = fileForWriting(errors);
  interactorStart.folder = passFolder;
  Start programStart;
  programStart.arguments = setup.program;
  programStart.input.descriptor = programInput.reading;
  programStart.output.descriptor = programOutput.writing;
  programStart.error = nullStream();

  PassEnd end;
  end.interactor = startProcess(interactorStart);
  end.program = startProcess(programStart);
  end.program.limit = setup.timeLimitSeconds;
  closeEnd(programInput.reading);
  if (how.proxy) {
    closeEnd(interactorInput.reading);
    closeEnd(interactorOutput.writing);
  } else {
    // The interactor's ends are the other ends of the program's pipes.
    closeEnd(programOutput.reading);
    closeEnd(programInput.writing);
  }
  // The copy of the program's output: its end reaches the interactor only
  // when the program ends.
  int& heldCopy = programOutput.writing;
  end.program.atEnd = [&heldCopy] { closeEnd(heldCopy); };
  std::thread proxy;
  if (how.proxy) {
    // The proxy is born with SIGPIPE blocked, so that a write to a side
    // that has gone fails (EPIPE) instead of ending the test process.
    sigset_t blocked;
    sigset_t before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &blocked, &before);
    proxy = std::thread(copyBetween, programOutput.reading, interactorInput.writing,
                        interactorOutput.reading, programInput.writing);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  watch({&end.interactor, &end.program}, &calls);
  end.program.atEnd = nullptr;
  closeEnd(heldCopy);
  if (proxy.joinable()) proxy.join();
  bool exists = false;
  end.judgeMessage = readFile(feedback + "/judgemessage.txt", &exists);
  if (!exists) end.judgeMessage = "(no judgemessage.txt) " + readFile(errors);
  const std::string next = feedback + "/nextpass.in";
  end.nextPassLeft = ::access(next.c_str(), F_OK) == 0;
  if (end.nextPassLeft && ::rename(next.c_str(), nextInput.c_str()) != 0)
    ADD_FAILURE() << "cannot move " << next << ": " << std::strerror(errno);
  return end;
}

InteractionEnd endOf(const Process& interactor, const Process& program) {
  InteractionEnd end;
  end.first = firstOf(interactor, program);
  end.interactorEnd = interactor.end();
  end.programEnd = program.end();
  end.bounded = interactor.bounded() || program.bounded();
  return end;
}

// A Kattis or DOMjudge run, pass after pass while an accepted pass leaves
// the next one's input and setup.passLimit allows it; in the calling thread,
// which starts the processes under `calls`.
InteractionEnd runPasses(const InteractionSetup& setup, const FeedbackJudge& how,
                         const ExitCalls& calls) {
  const TempDir folder;
  std::vector<std::string> inputs;
  std::string input = setup.inputFile;
  for (int pass = 1;; ++pass) {
    const std::string nextInput = folder.file("input-" + std::to_string(pass + 1));
    const PassEnd run = runPass(setup, how, folder, pass, input, nextInput, calls);
    InteractionEnd end = endOf(run.interactor, run.program);
    inputs.push_back(readFile(input));
    end.passInputs = inputs;
    end.report = run.judgeMessage;
    // The interactor's rejection seen first decides whatever the program
    // does after it.
    const bool rejectedFirst = end.first == FirstEnd::Interactor && run.interactor.exited(43);
    if (!rejectedFirst && run.program.outOfTime())
      end.verdict = how.timeLimit;
    else if (!rejectedFirst && !run.program.exited(0))
      end.verdict = how.runError;
    else if (run.interactor.exited(42))
      end.verdict = how.accepted;
    else if (run.interactor.exited(43))
      end.verdict = how.wrongAnswer;
    else
      end.verdict = how.judgeError;
    if (end.bounded) end.verdict = "hang";
    const bool another = end.verdict == how.accepted && run.nextPassLeft;
    if (another && pass < setup.passLimit) {
      input = nextInput;
      continue;
    }
    // An accepted pass that asks for one more than the problem has.
    if (another) end.verdict = how.judgeError;
    return end;
  }
}

// The same in a thread of its own, the one that the exit calls' filter
// binds: it forks the processes and outlives them, as their parent-death
// signal is its end's.
InteractionEnd runFeedbackJudge(const InteractionSetup& setup, const FeedbackJudge& how) {
  InteractionEnd end;
  std::thread runner([&] {
    const ExitCalls calls;
    // Without the calls the ends would be seen only once over, and an end
    // could be seen after one it caused: the order would not be the judge's.
    if (calls.descriptor() < 0)
      ADD_FAILURE() << "the exit calls cannot be watched (seccomp: " << calls.refusal() << ")";
    end = runPasses(setup, how, calls);
  });
  runner.join();
  return end;
}

}  // namespace

const char* firstEndName(FirstEnd first) {
  switch (first) {
    case FirstEnd::Interactor: return "the interactor";
    case FirstEnd::Program: return "the program";
    default: return "both at once";
  }
}

const char* judgeName(Judge judge) {
  switch (judge) {
    case Judge::Native: return "native";
    case Judge::Kattis: return "kattis";
    case Judge::Domjudge: return "domjudge";
    case Judge::Cms: return "cms";
    default: return "ejudge";
  }
}

void PrintTo(Judge judge, std::ostream* out) { *out << judgeName(judge); }

InteractionEnd runAs(Judge judge, const InteractionSetup& setup) {
  switch (judge) {
    case Judge::Native: return runNative(setup);
    case Judge::Kattis: return runKattis(setup);
    case Judge::Domjudge: return runDomjudge(setup);
    case Judge::Cms: return runCms(setup);
    default: return runEjudge(setup);
  }
}

InteractionEnd runNative(const InteractionSetup& setup) {
  RunSetup run;
  run.arguments = {setup.inputFile, setup.answerFile, "--"};
  run.arguments.insert(run.arguments.end(), setup.program.begin(), setup.program.end());
  run.environment = {"INTCHECK_OPTIONS=time_limit " + secondsWord(setup.timeLimitSeconds) +
                     " " + setup.words};
  run.closeInput = true;
  run.hangGuardMs = static_cast<int>(hardBoundSeconds * 1000);
  const RunResult result = runProgram(setup.interactor, run);
  static const char* const names[] = {"accepted",     "wrong answer",   "presentation error",
                                      "time limit",   "program failed", "interactor failure"};
  InteractionEnd end;
  end.first = FirstEnd::Interactor;
  if (result.signal != 0) {
    end.interactorEnd = "signal " + std::to_string(result.signal);
    end.verdict = end.interactorEnd;
    end.bounded = result.signal == SIGKILL;
  } else {
    end.interactorEnd = "exit " + std::to_string(result.exitStatus);
    end.verdict = result.exitStatus >= 0 && result.exitStatus <= 5 ? names[result.exitStatus]
                                                                    : end.interactorEnd;
  }
  end.report = result.standardError + result.standardOutput;
  return end;
}

InteractionEnd runKattis(const InteractionSetup& setup) {
  return runFeedbackJudge(setup, kattis);
}

InteractionEnd runDomjudge(const InteractionSetup& setup) {
  return runFeedbackJudge(setup, domjudge);
}

InteractionEnd runCms(const InteractionSetup& setup) {
  const TempDir folder;
  const std::string fromUser = folder.file("from_user");
  const std::string toUser = folder.file("to_user");
  if (::mkfifo(fromUser.c_str(), 0600) != 0 || ::mkfifo(toUser.c_str(), 0600) != 0)
    ADD_FAILURE() << "mkfifo: " << std::strerror(errno);
  Start managerStart;
  managerStart.arguments = {setup.interactor, fromUser, toUser};
  managerStart.input = {-1, setup.inputFile, O_RDONLY};
  managerStart.output = fileForWriting(folder.file("manager.out"));
  managerStart.error = fileForWriting(folder.file("manager.err"));
  managerStart.folder = folder.path();
  Start programStart;
  programStart.arguments = setup.program;
  programStart.input = {-1, toUser, O_RDONLY};
  programStart.output = {-1, fromUser, O_WRONLY};
  programStart.error = nullStream();

  Process manager = startProcess(managerStart);
  Process program = startProcess(programStart);
  program.limit = setup.timeLimitSeconds;
  watch({&manager, &program});
  InteractionEnd end = endOf(manager, program);
  end.outcome = readFile(folder.file("manager.out"));
  end.report = readFile(folder.file("manager.err"));
  if (!manager.exited(0))
    end.verdict = "evaluation failed";
  else if (!program.outOfTime() && !program.exited(0))
    end.verdict = "0.0 (exit status)";
  else if (program.outOfTime())
    end.verdict = "0.0 (time)";
  else if (end.outcome == "1.0\n")
    end.verdict = "1.0";
  else if (end.outcome == "0.0\n")
    end.verdict = "0.0";
  else
    end.verdict = "unreadable outcome " + end.outcome;
  if (end.bounded) end.verdict = "hang";
  return end;
}

InteractionEnd runEjudge(const InteractionSetup& setup) {
  const TempDir folder;
  const std::string output = folder.file("output");
  Pipe programOutput = makePipe();
  Pipe programInput = makePipe();
  Start programStart;
  programStart.arguments = setup.program;
  programStart.input.descriptor = programInput.reading;
  programStart.output.descriptor = programOutput.writing;
  programStart.error = nullStream();
  programStart.ignoreBrokenPipes = true;
  Process program = startProcess(programStart);
  program.limit = setup.timeLimitSeconds;
  closeEnd(programInput.reading);
  closeEnd(programOutput.writing);

  Start interactorStart;
  interactorStart.arguments = {setup.interactor, setup.inputFile, output, setup.answerFile,
                               std::to_string(program.pid)};
  if (!setup.words.empty()) interactorStart.environment = {"INTCHECK_OPTIONS=" + setup.words};
  interactorStart.input.descriptor = programOutput.reading;
  interactorStart.output.descriptor = programInput.writing;
  interactorStart.error = fileForWriting(folder.file("interactor.err"));
  interactorStart.folder = folder.path();
  Process interactor = startProcess(interactorStart);
  closeEnd(programOutput.reading);
  closeEnd(programInput.writing);
  watch({&interactor, &program});

  InteractionEnd end = endOf(interactor, program);
  end.report = readFile(folder.file("interactor.err"));
  if (program.outOfTime()) {
    end.verdict = "time limit";
  } else if (!program.exited(0)) {
    end.verdict = "run-time error";
  } else if (interactor.exited(0)) {
    end.verdict = "OK";
    const std::string after = builtProgram("intcheck-ejudge-after-interactor");
    if (::access(after.c_str(), X_OK) == 0) {
      Start checkerStart;
      checkerStart.arguments = {after, setup.inputFile, output, setup.answerFile};
      checkerStart.error = fileForWriting(folder.file("checker.err"));
      Process checker = startProcess(checkerStart);
      watch({&checker});
      end.verdict = checker.exited(0)   ? "OK"
                    : checker.exited(5) ? "WA"
                    : checker.exited(4) ? "PE"
                                        : "check failed";
      end.bounded = end.bounded || checker.bounded();
    }
  } else if (interactor.exited(5)) {
    end.verdict = "WA";
  } else if (interactor.exited(4)) {
    end.verdict = "PE";
  } else {
    end.verdict = "check failed";
  }
  if (end.bounded) end.verdict = "hang";
  return end;
}

}  // namespace intcheck::testing
