// SPDX-License-Identifier: MIT
// The interactive protocol in process: the example's guess-the-number rule runs
// as the Kattis interactor runs it (its start-up, the exchange on standard
// input and output, its verdict in judgemessage.txt), with two real pipes
// for the program's output and input, and the program's side played from
// the fuzzer's bytes (interactor_script.h) by this process at the moments
// it can act: before the run, and each time a reply has been written to it.
// Nothing runs beside the rule: the program writes only at those moments,
// and never more than the pipe holds, so no call of either side waits for
// the other, except where the reference (interactor_oracle.h) says the
// program waits for ever; there the program is ended at its last moment, as
// a judge ends one, and the rule reads the end of its output. When an
// accepted verdict closes the program's input and reads its output to the
// end, the close itself is the program's last moment: a signal that the
// system sends as the pipe loses its writer (O_ASYNC on the program's end)
// writes what the program would write from there on and closes its ends.
// A guard timer bounds every run: should the rule still wait, it ends the
// program's side and the run is a finding.
//
// Each run is checked against the reference: the verdict (accepted or
// rejected; never a judge error), the whole judge message (report line and
// the exchange's tail), every reply byte the program received, the moments
// it acted; and, of every run, one end, no exception, no descriptor left
// open, no heap allocation from the start-up to the end, nothing on standard
// output or error and nothing else in the feedback folder.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sanitizer/allocator_interface.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "framework/interactor.h"
#include "framework/streams/stream_closing.h"
#include "platform/process.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/interactor_oracle.h"
#include "tests/fuzz/interactor_script.h"
#include "tests/support/judge_reading.h"

// ---- The rule ---------------------------------------------------------------------

// The rule is the example's (examples/guess-number/guess_rule.cc, built into
// this target): the input holds the secret and the query limit; "? x" is
// answered "<", ">" or "=", "! x" ends the run. It reads no answer.
namespace intcheck {

extern const bool interactorReadsAnswer = false;

}  // namespace intcheck

// ---- The run's end and the heap ---------------------------------------------------

namespace {

using intcheck::fuzz::printable;
using intcheck::fuzz::interactive::ExpectedRun;
using intcheck::fuzz::interactive::InteractiveTest;
using intcheck::fuzz::interactive::ProgramMoves;
using intcheck::fuzz::interactive::ProgramSide;
using intcheck::fuzz::interactive::ProgramStep;

// Thrown by endProcess: the status the run would have ended the process with.
struct ProcessEnd {
  int status;
};

int endCount = 0;

// True from a run's start-up to its end, except while the program's side
// acts: allocations on the run's thread are counted then.
std::atomic<bool> watchingHeap{false};
std::atomic<int> heapAllocations{0};
pthread_t runThread;

void onAllocation(const volatile void*, std::size_t) {
  if (watchingHeap.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), runThread))
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
}

void onRelease(const volatile void*) {}

}  // namespace

namespace intcheck::platform {

// The end of an in-process run: counted, then thrown back to the run. The
// throw allocates, so the heap is no longer watched.
void endProcess(int status) {
  watchingHeap.store(false, std::memory_order_relaxed);
  ++endCount;
  throw ProcessEnd{status};
}

}  // namespace intcheck::platform

// ---- The private folder -----------------------------------------------------------

namespace {

// The runs' files, made once by LLVMFuzzerInitialize and removed at the
// process's normal exit; the fuzzer's own standard descriptors, kept apart.
struct Workplace {
  std::string directory;
  std::string input;
  std::string answer;
  std::string feedback;
  std::string message;  // judgemessage.txt in the feedback folder
  std::string error;    // descriptor 2 during a run
  int errorFile = -1;
  int fuzzerInput = -1;
  int fuzzerOutput = -1;
  int fuzzerError = -1;
  int null = -1;  // /dev/null, which the guard puts in place of the program's ends
  timer_t guard{};
} work;

void giveBackStandardStreams() {
  if (work.fuzzerInput >= 0) ::dup2(work.fuzzerInput, 0);
  if (work.fuzzerOutput >= 0) ::dup2(work.fuzzerOutput, 1);
  if (work.fuzzerError >= 0) ::dup2(work.fuzzerError, 2);
}

[[noreturn]] void finding(const std::string& what, const std::string& details) {
  giveBackStandardStreams();
  intcheck::fuzz::reportFinding(what, details);
}

void writeWhole(const std::string& path, std::string_view bytes) {
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (file < 0) finding("cannot write a file of the run", path);
  while (!bytes.empty()) {
    const ssize_t written = ::write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) finding("cannot write a file of the run", path);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  ::close(file);
}

// What a descriptor holds from offset 0.
std::string contentOf(int file) {
  std::string content;
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(file, block, sizeof block, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return content;
    content.append(block, static_cast<std::size_t>(got));
    at += got;
  }
}

// The descriptor the next open would get: a run that leaves one open moves it.
int lowestFreeDescriptor() {
  const int probe = ::fcntl(work.errorFile, F_DUPFD, 0);
  ::close(probe);
  // cppcheck-suppress deallocret ; the number, not the descriptor, is the result
  return probe;
}

std::vector<std::string> entriesOf(const std::string& folder) {
  std::vector<std::string> names;
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) return names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  return names;
}

void removeWorkplace() {
  for (const std::string& name : entriesOf(work.feedback))
    ::unlink((work.feedback + "/" + name).c_str());
  ::rmdir(work.feedback.c_str());
  for (const std::string& name : entriesOf(work.directory))
    ::unlink((work.directory + "/" + name).c_str());
  ::rmdir(work.directory.c_str());
}

// ---- The program's side -----------------------------------------------------------

// The program of the current run and its ends of the two pipes: it writes
// into `output` and reads its replies from `input` (-1 once closed). The
// guard reads the two numbers too.
struct LiveProgram {
  ProgramSide* side = nullptr;
  volatile std::sig_atomic_t output = -1;
  volatile std::sig_atomic_t input = -1;
  int endAt = -1;  // the moment the reference ends the program at, or -1
  int moments = 0;
  std::string received;
  std::string account;
} live;

volatile std::sig_atomic_t guardFired = 0;
int inputEndSignal = 0;  // the signal of the program's input pipe

// What the program writes once its input has reached its end, worked out at
// each of its moments for the signal of the close (onInputEnd).
char continuation[intcheck::fuzz::interactive::outputLimit];
volatile std::sig_atomic_t continuationSize = 0;
volatile std::sig_atomic_t watchingInputEnd = 0;
volatile std::sig_atomic_t inputEndSeen = 0;

// The signal of a change on the program's input pipe (a reply written, or
// the rule's end closed). Once the rule's end has closed, the program goes
// on to its end: it writes its continuation and closes both of its ends.
extern "C" void onInputEnd(int) {
  const int input = live.input;
  if (watchingInputEnd == 0 || input < 0) return;
  pollfd ended = {input, 0, 0};
  if (::poll(&ended, 1, 0) != 1 || (ended.revents & POLLHUP) == 0) return;
  watchingInputEnd = 0;
  inputEndSeen = 1;
  const int output = live.output;
  if (output >= 0) {
    const ssize_t written =
        ::write(output, continuation, static_cast<std::size_t>(continuationSize));
    static_cast<void>(written);
    live.output = -1;
    ::close(output);
  }
  live.input = -1;
  ::close(input);
}

// The guard: the program's ends give way to /dev/null, so that the rule's
// read meets the end of the output (a finding, seen after the run).
extern "C" void onGuard(int) {
  guardFired = 1;
  const int output = live.output;
  const int input = live.input;
  if (output >= 0) ::dup2(work.null, output);
  if (input >= 0) ::dup2(work.null, input);
}

void closeEnd(volatile std::sig_atomic_t& end) {
  const int descriptor = end;
  end = -1;
  if (descriptor >= 0) ::close(descriptor);
}

void apply(const ProgramMoves& moves) {
  if (!moves.written.empty()) {
    const int output = live.output;
    const ssize_t written =
        output < 0 ? -1 : ::write(output, moves.written.data(), moves.written.size());
    if (written != static_cast<ssize_t>(moves.written.size()))
      finding("the program's output did not go into its pipe whole", live.account);
  }
  if (moves.closeInput) closeEnd(live.input);
  if (moves.closeOutput) closeEnd(live.output);
}

// One moment of the program: the replies in its input pipe arrive, it goes
// on, and at the reference's moment it is ended.
void act() {
  std::string arrived;
  char block[4096];
  while (live.input >= 0) {
    const ssize_t got = ::read(live.input, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    arrived.append(block, static_cast<std::size_t>(got));
  }
  live.received += arrived;
  apply(live.side->advance(arrived));
  if (live.moments == live.endAt) apply(live.side->end());
  ++live.moments;
  ProgramSide after = *live.side;
  const std::string rest = after.inputEnded().written;
  std::copy(rest.begin(), rest.end(), continuation);
  continuationSize = static_cast<std::sig_atomic_t>(rest.size());
}

// The exchange's watcher: a reply written is a moment of the program.
void watchedExchange(intcheck::Direction direction, const char*, std::size_t) {
  if (direction != intcheck::Direction::ToProgram) return;
  const bool watching = watchingHeap.exchange(false);
  act();
  watchingHeap.store(watching);
}

void armGuard(time_t seconds) {
  itimerspec when = {};
  when.it_value.tv_sec = seconds;
  ::timer_settime(work.guard, 0, &when, nullptr);
}

// ---- One run ------------------------------------------------------------------------

// The test for an account: its numbers and its steps.
std::string described(const InteractiveTest& test) {
  std::string text = "secret " + std::to_string(test.secret) + ", limit " +
                     std::to_string(test.limit) + "\n  program:";
  for (const ProgramStep& step : test.steps) {
    switch (step.kind) {
      case ProgramStep::Kind::Write: text += "\n    write " + printable(step.bytes, 200); break;
      case ProgramStep::Kind::AwaitReply: text += "\n    wait for a reply line"; break;
      case ProgramStep::Kind::CloseInput: text += "\n    close its input"; break;
      case ProgramStep::Kind::CloseOutput: text += "\n    close its output"; break;
    }
  }
  return text;
}

void runOnce(const InteractiveTest& test, const ExpectedRun& expected, std::string account) {
  writeWhole(work.input,
             std::to_string(test.secret) + " " + std::to_string(test.limit) + "\n");
  ::unlink(work.message.c_str());
  if (::ftruncate(work.errorFile, 0) != 0 || ::lseek(work.errorFile, 0, SEEK_SET) != 0)
    finding("cannot empty the standard error file", work.error);
  const int freeBefore = lowestFreeDescriptor();

  // The pipes: the program's ends never wait, the rule's are as a judge
  // gives them.
  int toProgram[2];
  int fromProgram[2];
  if (::pipe2(toProgram, O_CLOEXEC) != 0 || ::pipe2(fromProgram, O_CLOEXEC) != 0 ||
      ::fcntl(toProgram[0], F_SETFL, O_NONBLOCK) != 0 ||
      ::fcntl(fromProgram[1], F_SETFL, O_NONBLOCK) != 0)
    finding("cannot make the pipes of a run", account);
  ProgramSide side(test.steps);
  live.side = &side;
  live.input = toProgram[0];
  live.output = fromProgram[1];
  live.endAt = expected.endedAt;
  live.moments = 0;
  live.received.clear();
  live.account = account;
  guardFired = 0;
  act();

  static std::string texts[] = {"interactor", work.input, work.answer, work.feedback,
                                "language", "en"};
  static char* arguments[] = {texts[0].data(), texts[1].data(), texts[2].data(),
                              texts[3].data(), texts[4].data(), texts[5].data(), nullptr};
  struct sigaction fuzzerInterrupt = {};
  ::sigaction(SIGINT, nullptr, &fuzzerInterrupt);
  ::dup2(fromProgram[0], 0);
  ::dup2(toProgram[1], 1);
  ::dup2(work.errorFile, 2);
  ::close(fromProgram[0]);
  ::close(toProgram[1]);

  // The signal of the program's input pipe, to this thread alone.
  const f_owner_ex owner = {F_OWNER_TID, static_cast<pid_t>(::gettid())};
  inputEndSeen = 0;
  if (live.input >= 0) {
    if (::fcntl(live.input, F_SETOWN_EX, &owner) != 0 ||
        ::fcntl(live.input, F_SETSIG, inputEndSignal) != 0 ||
        ::fcntl(live.input, F_SETFL, O_NONBLOCK | O_ASYNC) != 0)
      finding("cannot watch the program's input pipe", account);
    watchingInputEnd = 1;
  }
  // What the previous run's rule held when a rejection ended it, which
  // the end of its process would have dropped.
  intcheck::toContestant.attach(nullptr);
  intcheck::toContestant.flush();

  int status = -1;
  bool ended = false;
  endCount = 0;
  armGuard(5);
  heapAllocations.store(0);
  watchingHeap.store(true);
  try {
    intcheck::platform::prepareProcess(6, arguments);
    intcheck::startUp();
    intcheck::interactorRule();
  } catch (const ProcessEnd& end) {
    status = end.status;
    ended = true;
  } catch (...) {
    watchingHeap.store(false);
    finding("a run ended by an exception of its own", account);
  }
  watchingHeap.store(false);
  watchingInputEnd = 0;
  armGuard(0);
  intcheck::closeTestStreams();
  giveBackStandardStreams();
  ::sigaction(SIGINT, &fuzzerInterrupt, nullptr);
  closeEnd(live.input);
  closeEnd(live.output);
  const int freeAfter = lowestFreeDescriptor();

  const intcheck::testing::KattisReading reading =
      intcheck::testing::readAsKattis({status, 0, "", contentOf(work.errorFile)}, work.feedback);
  account += "\n  expected: " + std::string(expected.accepted ? "accepted" : "rejected") +
             ", message " + printable(expected.judgeMessage, 2000) + "\n  received " +
             printable(expected.received) + ", " + std::to_string(expected.moments) +
             " moments, ended at " + std::to_string(expected.endedAt) +
             "\n  run:      " + reading.verdict + ", message " +
             (reading.judgeMessage ? printable(*reading.judgeMessage, 2000) : "(none)") +
             "\n  received " + printable(live.received) + ", " +
             std::to_string(live.moments) + " moments\n  stderr:   " +
             printable(reading.standardError);

  if (!ended) finding("the rule returned without a verdict", account);
  if (endCount != 1) finding("the run ended " + std::to_string(endCount) + " times", account);
  if (guardFired != 0)
    finding("the interactor waited where the program had written all it would", account);
  if (freeAfter != freeBefore) finding("the run left a descriptor open", account);
  if (heapAllocations.load() != 0)
    finding("the run allocated on the heap " + std::to_string(heapAllocations.load()) +
                " times",
            account);
  if (reading.verdict != (expected.accepted ? "accepted" : "rejected"))
    finding("the verdict differs from the reference's", account);
  if (reading.judgeMessage != expected.judgeMessage)
    finding("the judge message differs from the reference's", account);
  if (!reading.otherFeedback.empty() || !reading.standardError.empty())
    finding("the run left more than the judge message", account);
  if (live.received != expected.received)
    finding("the program received other replies than the reference's", account);
  if (live.moments != expected.moments)
    finding("the program acted at other moments than the reference's", account);
  if (inputEndSeen != 0 && !expected.accepted)
    finding("a rejection closed the program's input before the process's end", account);
}

}  // namespace

// The private folder, the fuzzer's descriptors kept apart, the watcher of
// the exchange, the guard timer and the heap watched; any failure is a
// finding.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
      "/interactor-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) finding("cannot make the private directory", pattern);
  work.directory = pattern;
  work.input = pattern + "/input.txt";
  work.answer = pattern + "/answer.txt";
  work.feedback = pattern + "/feedback";
  work.message = work.feedback + "/judgemessage.txt";
  work.error = pattern + "/standard-error.txt";
  (void)std::atexit(removeWorkplace);
  writeWhole(work.answer, "");
  if (::mkdir(work.feedback.c_str(), 0755) != 0)
    finding("cannot make the feedback folder", work.feedback);
  work.errorFile = ::open(work.error.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  work.null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  work.fuzzerInput = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  work.fuzzerOutput = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  work.fuzzerError = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (work.errorFile < 0 || work.null < 0 || work.fuzzerInput < 0 || work.fuzzerOutput < 0 ||
      work.fuzzerError < 0)
    finding("cannot set up the standard stream files", work.directory);
  __sanitizer_set_report_fd(
      reinterpret_cast<void*>(static_cast<std::intptr_t>(work.fuzzerError)));
  intcheck::watchExchange(watchedExchange);

  struct sigaction guard = {};
  guard.sa_handler = onGuard;
  sigemptyset(&guard.sa_mask);
  const int guardSignal = SIGRTMIN + 4;
  sigevent event = {};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = guardSignal;
  if (::sigaction(guardSignal, &guard, nullptr) != 0 ||
      ::timer_create(CLOCK_MONOTONIC, &event, &work.guard) != 0)
    finding("cannot set up the guard timer", "");
  struct sigaction inputEnd = {};
  inputEnd.sa_handler = onInputEnd;
  sigemptyset(&inputEnd.sa_mask);
  inputEndSignal = SIGRTMIN + 5;
  if (::sigaction(inputEndSignal, &inputEnd, nullptr) != 0)
    finding("cannot set up the signal of the program's input", "");

  runThread = pthread_self();
  if (__sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) == 0)
    finding("cannot watch the heap", "the sanitizer takes no more hooks");
  return 0;
}

// Sanitizer hooks, called as a report begins: the standard descriptors go
// back to the fuzzer.
extern "C" void __asan_on_error() { giveBackStandardStreams(); }
extern "C" void __ubsan_on_report() { giveBackStandardStreams(); }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const InteractiveTest test = intcheck::fuzz::interactive::decodeTest(bytes);
  const ExpectedRun expected = intcheck::fuzz::interactive::expectedRun(test);
  runOnce(test, expected, "input:    " + printable(bytes) + "\n  test:     " + described(test));
  return 0;
}
