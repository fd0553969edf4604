// SPDX-License-Identifier: MIT
// One in-process run of a checker program (see in_process_run.h). The end of
// each run is this file's endProcess, which throws back to runChecker instead
// of ending the fuzzer; the framework is linked without the process's end.
// This file also makes the private directory and takes the fuzzer's standard
// descriptors apart (LLVMFuzzerInitialize); each rule's driver has its own
// LLVMFuzzerTestOneInput.

#include "tests/fuzz/in_process_run.h"

#include <dirent.h>
#include <fcntl.h>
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
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/framework.h"
#include "framework/run/options.h"
#include "framework/run/rule_declaration.h"
#include "framework/streams/stream_closing.h"
#include "framework/texts/language.h"
#include "platform/console.h"
#include "platform/process.h"
#include "tests/fuzz/finding.h"

namespace {

// Thrown by endProcess: the status the run would have ended the process with.
struct ProcessEnd {
  int status;
};

// endProcess calls in the current run.
int endCount = 0;

// True from a run's start-up to its end: allocations on the run's thread
// are counted then.
std::atomic<bool> watchingHeap{false};
std::atomic<int> heapAllocations{0};
pthread_t runThread;

// The sanitizer's hook on every allocation; other threads (the fuzzer's)
// are none of the run's doing.
void onAllocation(const volatile void*, std::size_t) {
  if (watchingHeap.load(std::memory_order_relaxed) && pthread_equal(pthread_self(), runThread))
    heapAllocations.fetch_add(1, std::memory_order_relaxed);
}

void onRelease(const volatile void*) {}

}  // namespace

namespace intcheck::platform {

// The end of an in-process run: counted, then thrown back to runChecker. The
// throw allocates, so the heap is no longer watched.
void endProcess(int status) {
  watchingHeap.store(false, std::memory_order_relaxed);
  ++endCount;
  throw ProcessEnd{status};
}

}  // namespace intcheck::platform

namespace intcheck::fuzz {

Workplace work;

const std::size_t readUnit = intcheck::TokenStream::firstReadSize;

// ---- The private directory ----------------------------------------------------

namespace {

// Descriptors 0 to 2 back to the fuzzer (when a run has taken them).
void giveBackStandardStreams() {
  if (work.fuzzerInput >= 0) ::dup2(work.fuzzerInput, 0);
  if (work.fuzzerOutput >= 0) ::dup2(work.fuzzerOutput, 1);
  if (work.fuzzerError >= 0) ::dup2(work.fuzzerError, 2);
}

// Everything a descriptor holds from offset 0.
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
  const int probe = ::fcntl(work.standardErrorFile, F_DUPFD, 0);
  ::close(probe);
  // cppcheck-suppress deallocret ; the number, not the descriptor, is the result
  return probe;
}

// Empties a standard stream file; descriptors that share its offset go back
// to its start too.
void empty(int file) {
  if (::ftruncate(file, 0) != 0 || ::lseek(file, 0, SEEK_SET) != 0)
    finding("cannot empty a standard stream file", "");
}

// Removes the private directory and what it holds, at the process's normal
// exit.
void removeWorkplace() {
  for (const std::string& name : entriesOf(work.feedback))
    ::unlink((work.feedback + "/" + name).c_str());
  ::rmdir(work.feedback.c_str());
  for (const std::string& name : entriesOf(work.directory))
    ::unlink((work.directory + "/" + name).c_str());
  ::rmdir(work.directory.c_str());
}

}  // namespace

void finding(const std::string& what, const std::string& details) {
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

std::optional<std::string> readWhole(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string content = contentOf(file);
  ::close(file);
  return content;
}

std::vector<std::string> entriesOf(const std::string& folder) {
  DIR* directory = ::opendir(folder.c_str());
  if (directory == nullptr) finding("cannot read a folder of the run", folder);
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string>& workplaceEntries() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> sorted = {"answer.txt", "feedback", "input.txt", "output.txt",
                                       "standard-error.txt", "standard-output.txt"};
    std::sort(sorted.begin(), sorted.end());
    return sorted;
  }();
  return names;
}

// ---- The test files of an input -------------------------------------------------

TestFiles layOutTestFiles(unsigned char layout, std::string_view answer,
                          std::string_view output, std::string_view fill,
                          std::string_view fillName) {
  const std::size_t boundary = layout & 63;
  std::string padding(readUnit - boundary, ' ');
  for (std::size_t i = 0; i < padding.size(); ++i) padding[i] = fill[i % fill.size()];
  const std::string note =
      " (after " + std::to_string(padding.size()) + " " + std::string(fillName) + ")";
  TestFiles files;
  files.answer = (layout & 0x40 ? padding : std::string()) + std::string(answer);
  files.output = (layout & 0x80 ? padding : std::string()) + std::string(output);
  if (layout & 0x40) files.answerNote = note;
  if (layout & 0x80) files.outputNote = note;
  writeWhole(work.answer, files.answer);
  writeWhole(work.output, files.output);
  return files;
}

// ---- One run in this process --------------------------------------------------

RunOutcome runChecker(const RunSetup& setup, const std::string& account) {
  empty(work.standardOutputFile);
  empty(work.standardErrorFile);
  if (!setBuiltInWords(setup.builtIn))
    finding("the built-in words do not fit their buffer", account);
  if (setup.environment)
    ::setenv(intcheck::optionsVariable, setup.environment->c_str(), 1);
  else
    ::unsetenv(intcheck::optionsVariable);

  // The command line a judge gives; the texts outlive the run, as argv does.
  static std::string program;
  static std::vector<std::string> texts;
  static std::vector<char*> arguments;
  program = checkerName;
  texts = setup.arguments;
  arguments = {program.data()};
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  const int argumentTotal = static_cast<int>(arguments.size()) - 1;

  // Descriptor 0: the named file, or nothing to read.
  const int input =
      ::open(setup.standardInput ? setup.standardInput->c_str() : "/dev/null",
             O_RDONLY | O_CLOEXEC);
  const int output = setup.fullOutput ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                                      : ::fcntl(work.standardOutputFile, F_DUPFD_CLOEXEC, 3);
  if (input < 0 || output < 0) finding("cannot set up the standard streams of a run", account);

  // A process starts with none of its options read and in Russian; a run in
  // this one would find the last run's. The values are the framework's to
  // write, and start-up only adds to them, so they are emptied here.
  for (std::size_t index = 0; index < intcheck::ruleDeclaration.options.size(); ++index)
    const_cast<intcheck::OptionValue&>(intcheck::ruleOption(index)) = intcheck::OptionValue{};
  intcheck::reportLanguage = intcheck::Language::Russian;

  // The process's preparation takes SIGINT over; the fuzzer gets it back.
  struct sigaction fuzzerInterrupt = {};
  ::sigaction(SIGINT, nullptr, &fuzzerInterrupt);

  RunOutcome outcome;
  bool ended = false;
  endCount = 0;
  ::dup2(input, 0);
  ::dup2(output, 1);
  ::dup2(work.standardErrorFile, 2);
  ::close(input);
  ::close(output);
  const int freeBefore = lowestFreeDescriptor();
  heapAllocations.store(0);
  watchingHeap.store(true);
  try {
    intcheck::platform::prepareProcess(argumentTotal, arguments.data());
    intcheck::platform::prepareConsole();
    intcheck::startUp();
    intcheck::checkerRule();
  } catch (const ProcessEnd& end) {
    outcome.status = end.status;
    ended = true;
  } catch (...) {
    watchingHeap.store(false);
    finding("a run ended by an exception of its own", account);
  }
  watchingHeap.store(false);
  // What the end of the process does for a real run: the test files still
  // open are let go.
  intcheck::closeTestStreams();
  const int freeAfter = lowestFreeDescriptor();
  giveBackStandardStreams();
  ::sigaction(SIGINT, &fuzzerInterrupt, nullptr);

  if (!ended) finding("the rule returned without a verdict", account);
  if (endCount != 1)
    finding("the run ended " + std::to_string(endCount) + " times", account);
  if (freeAfter != freeBefore) finding("the run left a descriptor open", account);
  if (heapAllocations.load() != 0)
    finding("the run allocated on the heap " + std::to_string(heapAllocations.load()) +
                " times",
            account);
  outcome.standardOutput = contentOf(work.standardOutputFile);
  outcome.standardError = contentOf(work.standardErrorFile);
  return outcome;
}

}  // namespace intcheck::fuzz

using intcheck::fuzz::finding;
using intcheck::fuzz::work;

// Sanitizer hooks, called as a report begins: the standard descriptors go
// back to the fuzzer, so that its own lines about the crash are not lost in
// a run's files.
extern "C" void __asan_on_error() { intcheck::fuzz::giveBackStandardStreams(); }
extern "C" void __ubsan_on_report() { intcheck::fuzz::giveBackStandardStreams(); }

// The private directory with its files and the feedback folder, the two
// standard stream files, the fuzzer's own descriptors kept apart, the
// sanitizers' reports sent to its error and the heap watched; any failure is
// a finding.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/" +
      std::string(intcheck::fuzz::checkerName) + "-fuzz-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    finding("cannot make the private directory", pattern);
  work.directory = pattern;
  work.input = pattern + "/input.txt";
  work.output = pattern + "/output.txt";
  work.answer = pattern + "/answer.txt";
  work.result = pattern + "/result.txt";
  work.standardOutput = pattern + "/standard-output.txt";
  work.standardError = pattern + "/standard-error.txt";
  work.feedback = pattern + "/feedback";
  // Without it a directory is left behind.
  (void)std::atexit(intcheck::fuzz::removeWorkplace);
  intcheck::fuzz::writeWhole(work.input, "2 3\r\n");
  intcheck::fuzz::writeWhole(work.output, "");
  intcheck::fuzz::writeWhole(work.answer, "");
  if (::mkdir(work.feedback.c_str(), 0755) != 0)
    finding("cannot make the feedback folder", work.feedback);
  work.standardOutputFile =
      ::open(work.standardOutput.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  work.standardErrorFile =
      ::open(work.standardError.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  work.fuzzerInput = ::fcntl(0, F_DUPFD_CLOEXEC, 3);
  work.fuzzerOutput = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  work.fuzzerError = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (work.standardOutputFile < 0 || work.standardErrorFile < 0 || work.fuzzerInput < 0 ||
      work.fuzzerOutput < 0 || work.fuzzerError < 0)
    finding("cannot set up the standard stream files", work.directory);
  __sanitizer_set_report_fd(
      reinterpret_cast<void*>(static_cast<std::intptr_t>(work.fuzzerError)));
  runThread = pthread_self();
  if (__sanitizer_install_malloc_and_free_hooks(onAllocation, onRelease) == 0)
    finding("cannot watch the heap", "the sanitizer takes no more hooks");
  return 0;
}
