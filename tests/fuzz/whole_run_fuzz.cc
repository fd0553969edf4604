// SPDX-License-Identifier: MIT
// libFuzzer targets: whole runs of the integer checker inside this process,
// one target per protocol (see whole_run.h); this is the driver they share.
//
// The input is a layout byte, then the jury's answer, a byte 0 and the
// contestant's output (with no byte 0, all of it is the answer and the
// output is empty). Layout 0 writes the two files as they are. Bit 0x80 puts
// blanks before the output and bit 0x40 before the answer: the size of the
// stream's first read (one 4 KiB page) minus (layout & 63) of them, so that
// the file's own bytes cross from the first read into the second (layout &
// 63) bytes in, and tokens, blank runs and byte 26 meet that edge.
//
// The files go into a private directory, and the protocol's half runs the
// checker on them as its judge starts it. The end of each run is this
// target's own endProcess, which throws back here instead of ending the
// fuzzer. Every run is compared with a straightforward reading of the rule as
// README "What it checks" describes it, seen the way the judge sees a run;
// any difference aborts with an account of the run.

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "framework/framework.h"
#include "framework/stream_closing.h"
#include "platform/console.h"
#include "platform/process.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/integer_oracle.h"
#include "tests/fuzz/whole_run.h"

namespace {

// Thrown by endProcess: the status the run would have ended the process with.
struct ProcessEnd {
  int status;
};

// endProcess calls in the current run.
int endCount = 0;

}  // namespace

namespace intcheck::platform {

// The end of an in-process run: counted, then thrown back to the target.
void endProcess(int status) {
  ++endCount;
  throw ProcessEnd{status};
}

}  // namespace intcheck::platform

namespace intcheck::fuzz::wholeRun {

using intcheck::operator""_cp866;

Workplace work;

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

// ---- The rule as README describes it ----------------------------------------

const Message endOfData{"Неожиданный конец файла, ожидалось целое число"_cp866,
                        "Неожиданный конец файла, ожидалось целое число"};
const Message tooLong{"Слишком длинная строка во входном файле"_cp866,
                      "Слишком длинная строка во входном файле"};
const Message quoteOpen{"Вместо \""_cp866, "Вместо \""};
const Message quoteClose{"\" ожидалось целое число"_cp866, "\" ожидалось целое число"};
const Message tooMuch{"Слишком много!"_cp866, "Слишком много!"};
const Message tooLittle{"Обмануть нас хочешь?!"_cp866, "Обмануть нас хочешь?!"};
const Message extraData{"Лишняя информация в выходном файле"_cp866,
                        "Лишняя информация в выходном файле"};
const Message failureText{"ОШИБКА"_cp866, "ОШИБКА"};

Message descriptionOf(int code) {
  if (code == 1) return {"WA Неверный ответ"_cp866, "WA Неверный ответ"};
  if (code == 2) return {"PE Неверный формат вывода"_cp866, "PE Неверный формат вывода"};
  return {"ok", "ok"};
}

namespace {

// Tab, line feed, carriage return and space; nothing else.
bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A test file's data as the checker reads it: what comes before its first 26.
std::string_view dataOf(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\x1a'));
}

// The first token of `data` (empty when there are only blanks) and what
// follows it.
struct Token {
  std::string_view text;
  std::string_view rest;
};

Token firstToken(std::string_view data) {
  std::size_t start = 0;
  while (start < data.size() && isBlank(data[start])) ++start;
  std::size_t end = start;
  while (end < data.size() && !isBlank(data[end])) ++end;
  return {data.substr(start, end - start), data.substr(end)};
}

// One file's integer, or the verdict that ends the run on it: `failCode` is
// 5 for the answer and 2 for the output.
std::optional<std::int32_t> readInteger(std::string_view bytes, int failCode,
                                        Token& token, Expected& verdict) {
  token = firstToken(dataOf(bytes));
  verdict.code = failCode;
  if (token.text.empty()) {
    verdict.message = &endOfData;
    verdict.reason = "no token";
    return std::nullopt;
  }
  if (token.text.size() > 255) {
    verdict.message = &tooLong;
    verdict.reason = "token longer than 255";
    return std::nullopt;
  }
  const std::optional<std::int32_t> value = intcheck::fuzz::documentedInteger(token.text);
  if (!value) {
    verdict.quoted = true;
    verdict.token = token.text;
    verdict.reason = "token is no integer";
  }
  return value;
}

// The rule: the answer's integer first, then the output's, then the two
// compared, and after equal values only blanks may be left in the output.
Expected expectedVerdict(std::string_view answer, std::string_view output) {
  Expected verdict;
  Token answerToken;
  Token outputToken;
  const std::optional<std::int32_t> answerValue =
      readInteger(answer, 5, answerToken, verdict);
  if (!answerValue) return verdict;
  verdict = Expected{};
  const std::optional<std::int32_t> outputValue =
      readInteger(output, 2, outputToken, verdict);
  if (!outputValue) return verdict;
  if (*outputValue > *answerValue) return {1, &tooMuch, false, {}, "greater value"};
  if (*outputValue < *answerValue) return {1, &tooLittle, false, {}, "smaller value"};
  for (const char c : outputToken.rest)
    if (!isBlank(c)) return {2, &extraData, false, {}, "equal value, then more"};
  return {0, nullptr, false, {}, "equal value"};
}

// The comment before any file name: the fixed message or the quoting one.
std::string plainComment(const Expected& verdict) {
  if (verdict.quoted)
    return std::string(quoteOpen.cp866) + std::string(verdict.token) +
           std::string(quoteClose.cp866);
  if (verdict.message != nullptr) return std::string(verdict.message->cp866);
  return "";
}

}  // namespace

std::string fileComment(const Expected& verdict) { return plainComment(verdict).substr(0, 255); }

std::string judgeLine(const Expected& verdict, std::string (*glyphs)(const std::string&),
                      bool& whole) {
  whole = true;
  std::string comment = plainComment(verdict).substr(0, 255);
  if (verdict.code == 5) {
    // A failure on the jury's file names it, within the same 255 characters.
    // A name of plain ASCII is spelled as it is.
    for (const char c : work.answer)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        whole = false;
    if (whole) comment = (comment + " (" + work.answer + ")").substr(0, 255);
  }
  const std::string_view text =
      verdict.code == 5 ? failureText.utf8 : descriptionOf(verdict.code).utf8;
  const std::string line =
      std::string(text) + (comment.empty() ? "" : " " + glyphs(comment));
  return whole ? line + "\n" : line;
}

// ---- One run in this process --------------------------------------------------

RunOutcome runChecker(const RunSetup& setup, const std::string& account) {
  empty(work.standardOutputFile);
  empty(work.standardErrorFile);

  // The command line a judge gives; the texts outlive the run, as argv does.
  static std::string program = "intcheck";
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
  const int output = setup.fullOutput ? ::open("/dev/full", O_WRONLY | O_CLOEXEC)
                                      : ::fcntl(work.standardOutputFile, F_DUPFD_CLOEXEC, 3);
  if (input < 0 || output < 0) finding("cannot set up the standard streams of a run", account);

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
  try {
    intcheck::platform::prepareProcess(argumentTotal, arguments.data());
    intcheck::platform::prepareConsole();
    intcheck::startUp();
    intcheck::checkerRule();
  } catch (const ProcessEnd& end) {
    outcome.status = end.status;
    ended = true;
  } catch (...) {
    finding("a run ended by an exception of its own", account);
  }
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
  outcome.standardOutput = contentOf(work.standardOutputFile);
  outcome.standardError = contentOf(work.standardErrorFile);
  return outcome;
}

namespace {

// What the stream's first read of a file asks for: data past it arrives
// with the second read.
constexpr std::size_t readUnit = intcheck::TokenStream::firstReadSize;

// Blanks of all four kinds that fill a file up to `boundary` bytes before the
// end of its first read unit, so that what follows them crosses into the
// second read there.
std::string padding(std::size_t boundary) {
  static constexpr char blanks[] = {' ', '\t', '\r', '\n'};
  std::string text(readUnit - boundary, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = blanks[i % 4];
  return text;
}

}  // namespace

}  // namespace intcheck::fuzz::wholeRun

using namespace intcheck::fuzz::wholeRun;

// Sanitizer hooks, called as a report begins: the standard descriptors go
// back to the fuzzer, so that its own lines about the crash are not lost in
// a run's files.
extern "C" void __asan_on_error() { giveBackStandardStreams(); }
extern "C" void __ubsan_on_report() { giveBackStandardStreams(); }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") +
      "/intcheck-fuzz-XXXXXX";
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
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using intcheck::fuzz::printable;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned char layout = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  const std::size_t split = input.find('\0');
  const std::string_view answer = input.substr(0, split);
  const std::string_view output =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const std::size_t boundary = layout & 63;
  const std::string answerFile =
      (layout & 0x40 ? padding(boundary) : std::string()) + std::string(answer);
  const std::string outputFile =
      (layout & 0x80 ? padding(boundary) : std::string()) + std::string(output);
  writeWhole(work.answer, answerFile);
  writeWhole(work.output, outputFile);

  const Expected verdict = expectedVerdict(answerFile, outputFile);
  const std::string padded =
      " (after " + std::to_string(readUnit - boundary) + " blanks)";
  const std::string account =
      "  answer:   " + printable(answer) + (layout & 0x40 ? padded : "") +
      "\n  output:   " + printable(output) + (layout & 0x80 ? padded : "") +
      "\n  expected: code " + std::to_string(verdict.code) + " (" +
      std::string(verdict.reason) + "), comment " + printable(fileComment(verdict));
  checkProtocolRuns(verdict, account);
  return 0;
}
