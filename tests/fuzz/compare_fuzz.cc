// SPDX-License-Identifier: MIT
// libFuzzer targets: whole runs of the standard comparator inside this
// process, one target per protocol (see compare_run.h); this is the driver
// they share.
//
// The input is an option byte, a layout byte, then the jury's answer, the
// three bytes FF 00 FF and the contestant's output (without them, all of it
// is the answer and the output is empty). The option byte picks one of the
// option sets below (modulo their number): each mode, the case words, each
// tolerance with short values, exact_integers, space_change_sensitive,
// ignore_blank_lines, language, and sets with a fault of each kind. The
// layout byte is whole_run_fuzz's: layout 0 writes the two files as they
// are; bit 0x80 puts whitespace before the output and bit 0x40 before the
// answer, the size of the stream's first read minus (layout & 63) bytes of
// it, so that the files' own bytes cross from the first read into the
// second (layout & 63) bytes in.
//
// The files go into a private directory, and the protocol's half runs the
// comparator on them as its judge starts it, the words through the
// protocol's channel. The end of each run is this target's own endProcess,
// which throws back here instead of ending the fuzzer. Every run's verdict,
// as its judge reads it, must be the oracle's (compare_oracle.h); every
// report must be one line holding the verdict's text and a comment; no run
// may touch the heap from its start-up to its end.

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
#include "framework/language.h"
#include "framework/options.h"
#include "framework/rule_declaration.h"
#include "framework/stream_closing.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/code_page.h"
#include "tests/fuzz/compare_run.h"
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

// The end of an in-process run: counted, then thrown back to the target. The
// throw allocates, so the heap is no longer watched.
void endProcess(int status) {
  watchingHeap.store(false, std::memory_order_relaxed);
  ++endCount;
  throw ProcessEnd{status};
}

}  // namespace intcheck::platform

namespace intcheck::fuzz::compareRun {

using intcheck::operator""_cp866;
using intcheck::fuzz::printable;

Workplace work;

// ---- What the runs must give --------------------------------------------------

std::string joinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

bool anyWord(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return !word.empty(); });
}

const std::string decoyWords = "bytes language en";

std::string nameOf(OracleVerdict verdict) {
  switch (verdict) {
    case OracleVerdict::Accepted: return "accepted";
    case OracleVerdict::WrongAnswer: return "wrong answer";
    case OracleVerdict::PresentationError: return "presentation error";
    case OracleVerdict::CheckerFailure: return "checker failure";
    case OracleVerdict::Unknown: break;
  }
  return "unknown (an exponent beyond the oracle's reach)";
}

std::string verdictText(OracleVerdict verdict, bool english, bool cp866) {
  struct Texts {
    std::string_view utf8[2];
    std::string_view cp866[2];
  };
  static const Texts wrong = {{"WA Неверный ответ", "WA Wrong answer"},
                              {"WA Неверный ответ"_cp866, "WA Wrong answer"}};
  static const Texts presentation = {
      {"PE Неверный формат вывода", "PE Presentation error"},
      {"PE Неверный формат вывода"_cp866, "PE Presentation error"}};
  static const Texts failure = {{"ОШИБКА", "FAIL"}, {"ОШИБКА"_cp866, "FAIL"}};
  static const Texts accepted = {{"ok", "ok"}, {"ok", "ok"}};
  const Texts* texts = &accepted;
  if (verdict == OracleVerdict::WrongAnswer) texts = &wrong;
  if (verdict == OracleVerdict::PresentationError) texts = &presentation;
  if (verdict == OracleVerdict::CheckerFailure) texts = &failure;
  return std::string(cp866 ? texts->cp866[english] : texts->utf8[english]);
}

bool startsWithVerdict(std::string_view line, OracleVerdict verdict,
                       std::optional<bool> english, OracleVerdict& found) {
  for (const OracleVerdict candidate :
       {OracleVerdict::Accepted, OracleVerdict::WrongAnswer, OracleVerdict::PresentationError,
        OracleVerdict::CheckerFailure}) {
    if (verdict != OracleVerdict::Unknown && candidate != verdict) continue;
    for (const bool inEnglish : {false, true}) {
      if (english && *english != inEnglish) continue;
      const std::string start = verdictText(candidate, inEnglish) + " ";
      if (line.substr(0, start.size()) != start) continue;
      // The comment, without the line's end: " \r\n" on the console, "\n"
      // in a judge's line.
      std::string_view comment = line.substr(start.size());
      if (comment.size() >= 3 && comment.substr(comment.size() - 3) == " \r\n")
        comment.remove_suffix(3);
      else if (!comment.empty() && comment.back() == '\n')
        comment.remove_suffix(1);
      if (comment.find_first_not_of(' ') == std::string_view::npos) return false;
      const auto characters = std::count_if(comment.begin(), comment.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      });
      if (characters > 255) return false;
      found = candidate;
      return true;
    }
  }
  return false;
}

bool validUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const char32_t point = intcheck::platform::decodeUtf8(bytes.data(), bytes.size(), at);
    if (point == intcheck::platform::notUtf8 || (point >= 0xD800 && point <= 0xDFFF))
      return false;
  }
  return true;
}

OracleVerdict checkJudgeLine(std::string_view line, OracleVerdict verdict, const Case& run,
                             const std::string& runAccount) {
  if (!validUtf8(line)) finding("the report is not valid UTF-8", runAccount);
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1)
    finding("the report is not one line ended by a line feed", runAccount);
  OracleVerdict found = OracleVerdict::Unknown;
  if (!startsWithVerdict(line, verdict, run.english, found))
    finding("the report is not the verdict text of \"" + nameOf(verdict) + "\"" +
                (run.english ? (*run.english ? " in English" : " in Russian") : "") +
                " and a comment of 1 to 255 characters",
            runAccount);
  return found;
}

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
    const ssize_t count = ::write(file, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) finding("cannot write a file of the run", path);
    bytes.remove_prefix(static_cast<std::size_t>(count));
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
  static std::string program = "intcheck-compare";
  static std::vector<std::string> texts;
  static std::vector<char*> arguments;
  texts = setup.arguments;
  arguments = {program.data()};
  for (std::string& text : texts) arguments.push_back(text.data());
  arguments.push_back(nullptr);
  const int argumentTotal = static_cast<int>(arguments.size()) - 1;

  // Descriptor 0: the named file, or nothing to read.
  const int input =
      ::open(setup.standardInput ? setup.standardInput->c_str() : "/dev/null",
             O_RDONLY | O_CLOEXEC);
  const int output = ::fcntl(work.standardOutputFile, F_DUPFD_CLOEXEC, 3);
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

namespace {

// ---- The input --------------------------------------------------------------------

// The option sets an input picks from: first those without a fault (each
// mode and each word that goes with it, values of every form the grammar
// takes, a word given twice that takes no value, empty words), then one of
// each fault.
const std::vector<std::vector<std::string>>& optionSets() {
  static const std::vector<std::vector<std::string>> sets = {
      {},
      {"tokens"},
      {"case_sensitive"},
      {"case_insensitive"},
      {"tokens", "case_sensitive", "case_sensitive"},
      {"space_change_sensitive"},
      {"space_change_sensitive", "case_sensitive"},
      {"float_tolerance", "0.1"},
      {"float_tolerance", "1e-6"},
      {"float_tolerance", "0"},
      {"float_tolerance", "-0"},
      {"float_tolerance", "-0.0e5"},
      {"float_tolerance", "+1E-1"},
      {"float_tolerance", ".5", "space_change_sensitive"},
      {"float_tolerance", "5.", "language", "en"},
      {"float_absolute_tolerance", "0.1"},
      {"float_absolute_tolerance", "1"},
      {"float_absolute_tolerance", "0.5", "case_sensitive"},
      {"float_absolute_tolerance", "1e-400"},
      {"float_relative_tolerance", "0.1"},
      {"float_relative_tolerance", "1e-6"},
      {"float_relative_tolerance", "2"},
      {"float_absolute_tolerance", "0.1", "float_relative_tolerance", "0.01"},
      {"float_relative_tolerance", "1e-9", "float_absolute_tolerance", "1e-9"},
      {"float_tolerance", "0.1", "exact_integers"},
      {"exact_integers", "float_absolute_tolerance", "1"},
      {"float_relative_tolerance", "0.5", "exact_integers", "case_sensitive"},
      {"float_tolerance", "0", "exact_integers", "space_change_sensitive"},
      {"lines"},
      {"lines", "case_insensitive"},
      {"lines", "case_sensitive"},
      {"lines", "ignore_blank_lines"},
      {"ignore_blank_lines", "lines", "case_insensitive", "language", "en"},
      {"language", "en", "lines", "lines"},
      {"bytes"},
      {"bytes", "language", "en"},
      {"integers"},
      {"integers", "language", "ru"},
      {"yesno"},
      {"yesno", "case_sensitive"},
      {"yesno", "case_insensitive", "language", "en"},
      {"language", "en"},
      {"", "tokens", ""},
      {"float_tolerance", "", "0.1"},
      // Faults.
      {"unknown"},
      {"Tokens"},
      {"float_tolerance"},
      {"float_tolerance", "abc"},
      {"float_tolerance", "-1"},
      {"float_tolerance", "-1e-400"},
      {"float_tolerance", "0x10"},
      {"float_tolerance", "1e"},
      {"float_tolerance", "inf"},
      {"float_tolerance", "1,5"},
      {"float_tolerance", "."},
      {"float_tolerance", "language", "en"},
      {"lines", "bytes"},
      {"tokens", "yesno"},
      {"case_sensitive", "case_insensitive"},
      {"float_tolerance", "0.1", "float_tolerance", "0.1"},
      {"float_absolute_tolerance", "0.1", "float_absolute_tolerance", "0.2"},
      {"float_tolerance", "0.1", "float_absolute_tolerance", "0.1"},
      {"float_relative_tolerance", "0.1", "float_tolerance", "0.1"},
      {"exact_integers"},
      {"exact_integers", "case_sensitive"},
      {"lines", "float_tolerance", "0.1"},
      {"lines", "space_change_sensitive"},
      {"bytes", "case_sensitive"},
      {"integers", "case_insensitive"},
      {"yesno", "float_relative_tolerance", "1"},
      {"yesno", "space_change_sensitive"},
      {"tokens", "ignore_blank_lines"},
      {"integers", "exact_integers", "float_tolerance", "1"},
      {"language"},
      {"language", "de"},
      {"language", "EN"},
      {"language", "en", "language", "en"},
      {"lines", "language", "en", "bogus"},
  };
  return sets;
}

// What the stream's first read of a file asks for: data past it arrives
// with the second read.
constexpr std::size_t readUnit = intcheck::TokenStream::firstReadSize;

// Whitespace of all six kinds that fills a file up to `boundary` bytes
// before the end of its first read unit.
std::string padding(std::size_t boundary) {
  static constexpr char whitespace[] = {' ', '\t', '\r', '\n', '\v', '\f'};
  std::string text(readUnit - boundary, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = whitespace[i % 6];
  return text;
}

// Between the answer and the output in an input.
constexpr std::string_view separator("\xFF\x00\xFF", 3);

}  // namespace

}  // namespace intcheck::fuzz::compareRun

using namespace intcheck::fuzz::compareRun;

// Sanitizer hooks, called as a report begins: the standard descriptors go
// back to the fuzzer, so that its own lines about the crash are not lost in
// a run's files.
extern "C" void __asan_on_error() { giveBackStandardStreams(); }
extern "C" void __ubsan_on_report() { giveBackStandardStreams(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
      "/intcheck-compare-fuzz-XXXXXX";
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
  (void)std::atexit(removeWorkplace);  // without it a directory is left behind
  writeWhole(work.input, "2 3\r\n");
  writeWhole(work.output, "");
  writeWhole(work.answer, "");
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto byteAt = [&input](std::size_t at) {
    return at < input.size() ? static_cast<unsigned char>(input[at]) : 0;
  };
  const std::vector<std::string>& words = optionSets()[byteAt(0) % optionSets().size()];
  const unsigned char layout = byteAt(1);
  input.remove_prefix(std::min<std::size_t>(2, input.size()));
  const std::size_t split = input.find(separator);
  const std::string_view answer = input.substr(0, split);
  const std::string_view output = split == std::string_view::npos
                                      ? std::string_view()
                                      : input.substr(split + separator.size());
  const std::size_t boundary = layout & 63;
  const std::string answerFile =
      (layout & 0x40 ? padding(boundary) : std::string()) + std::string(answer);
  const std::string outputFile =
      (layout & 0x80 ? padding(boundary) : std::string()) + std::string(output);
  writeWhole(work.answer, answerFile);
  writeWhole(work.output, outputFile);

  Case run;
  run.words = words;
  run.verdict = oracleVerdict(words, answerFile, outputFile);
  if (const std::optional<OracleOptions> options = oracleOptions(words))
    run.english = options->english;
  std::string shownWords;
  for (const std::string& word : words) shownWords += " " + printable(word);
  const std::string padded =
      " (after " + std::to_string(readUnit - boundary) + " bytes of whitespace)";
  run.account = "  options: " + (words.empty() ? std::string(" (none)") : shownWords) +
                "\n  answer:   " + printable(answer) + (layout & 0x40 ? padded : "") +
                "\n  output:   " + printable(output) + (layout & 0x80 ? padded : "") +
                "\n  expected: " + nameOf(run.verdict);
  checkProtocolRuns(run);
  return 0;
}
