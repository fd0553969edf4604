// libFuzzer target: whole runs of the integer checker inside this process.
//
// The input is a layout byte, then the jury's answer, a byte 0 and the
// contestant's output (with no byte 0, all of it is the answer and the
// output is empty). Layout 0 writes the two files as they are. Bit 0x80 puts
// blanks before the output and bit 0x40 before the answer: the size of the
// stream's first read (one 4 KiB page) minus (layout & 63) of them, so that
// the file's own bytes cross from the first read into the second (layout &
// 63) bytes in, and tokens, blank runs and byte 26 meet that edge.
//
// The files go into a private directory, and the checker runs on them as a
// judge starts it, three times: naming a result file where an older one
// lies, naming one where there is none, and reporting on the console. The
// end of each run is this target's own endProcess, which throws back here
// instead of ending the fuzzer. Every run is compared with a straightforward
// reading of the rule as README "What it checks" describes it; any
// difference aborts with an account of the run.

#include <dirent.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "framework/framework.h"
#include "platform/console.h"
#include "platform/process.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/integer_oracle.h"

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

namespace {

using intcheck::operator""_cp866;
using intcheck::fuzz::printable;

// The private directory of the runs, made once per process and removed at
// its normal exit (a crash leaves it behind, with the files of the last run).
struct Workplace {
  std::string directory;
  std::string input;
  std::string output;
  std::string answer;
  std::string result;
  std::string console;
  // console.txt, which is descriptors 1 and 2 while a run goes on: the
  // console, and standard output, where nothing may arrive.
  int consoleFile = -1;
  // The fuzzer's own standard output and error, kept apart during a run. The
  // sanitizers report to its error at all times.
  int fuzzerOutput = -1;
  int fuzzerError = -1;
};

Workplace work;

// The files the directory always holds besides the result file; any other
// entry is a file left by a run.
constexpr int workplaceFiles = 4;

// Content of the result file before each run: a failure must leave it.
constexpr std::string_view olderResult = "an older result, kept on a failure\r\n";

// Descriptors 1 and 2 back to the fuzzer (when the run has taken them).
void giveBackStandardStreams() {
  if (work.fuzzerOutput >= 0) ::dup2(work.fuzzerOutput, 1);
  if (work.fuzzerError >= 0) ::dup2(work.fuzzerError, 2);
}

// A finding: descriptors 1 and 2 go back to the fuzzer first, so that the
// account is seen.
[[noreturn]] void finding(const std::string& what, const std::string& details) {
  giveBackStandardStreams();
  intcheck::fuzz::reportFinding(what, details);
}

// Creates or truncates the file and writes all of `bytes`; a failure is a
// finding of the target itself.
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

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> readWhole(const std::string& path) {
  const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  std::string content = contentOf(file);
  ::close(file);
  return content;
}

// The descriptor the next open would get: a run that leaves one open moves it.
int lowestFreeDescriptor() {
  const int probe = ::fcntl(work.consoleFile, F_DUPFD, 0);
  ::close(probe);
  // cppcheck-suppress deallocret ; the number, not the descriptor, is the result
  return probe;
}

// The entries of the private directory; -1 when it cannot be read.
int workplaceEntryCount() {
  DIR* directory = ::opendir(work.directory.c_str());
  if (directory == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") ++count;
  }
  ::closedir(directory);
  return count;
}

// Removes the private directory and its files, at the process's normal exit.
void removeWorkplace() {
  for (const std::string* file :
       {&work.input, &work.output, &work.answer, &work.result, &work.console})
    ::unlink(file->c_str());
  ::rmdir(work.directory.c_str());
}

// ---- The rule as README describes it ----------------------------------------

// A message in both its forms: code page 866 for the result file, UTF-8 as
// the console shows it.
struct Message {
  std::string_view cp866;
  std::string_view utf8;
};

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

// The verdict text of codes 0, 1 and 2.
Message descriptionOf(int code) {
  if (code == 1) return {"WA Неверный ответ"_cp866, "WA Неверный ответ"};
  if (code == 2) return {"PE Неверный формат вывода"_cp866, "PE Неверный формат вывода"};
  return {"ok", "ok"};
}

// The verdict the rule gives: its code (0, 1, 2 or 5) and comment. The
// comment is a fixed message, or (`quoted`) the message that quotes a token.
struct Expected {
  int code = 0;
  const Message* message = nullptr;  // none for an accepted output
  bool quoted = false;
  std::string_view token;
  std::string_view reason;  // a few words for the account of a finding
};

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

// The expected comment in code page 866, as the result file holds it: cut to
// 255 characters.
std::string fileComment(const Expected& verdict) {
  std::string comment;
  if (verdict.quoted) {
    comment = std::string(quoteOpen.cp866) + std::string(verdict.token) +
              std::string(quoteClose.cp866);
  } else if (verdict.message != nullptr) {
    comment = verdict.message->cp866;
  }
  return comment.substr(0, 255);
}

// The result file's three lines, parsed back: false unless the file is
// exactly three lines with their labels, each ending in CR LF.
struct ResultFile {
  std::string number;
  std::string description;
  std::string comment;
};

bool parseResultFile(std::string_view content, ResultFile& parsed) {
  std::string* fields[] = {&parsed.number, &parsed.description, &parsed.comment};
  constexpr std::string_view labels[] = {
      ".Result Number = ", ".Result Description = ", ".Check Comments = "};
  for (int line = 0; line < 3; ++line) {
    if (content.substr(0, labels[line].size()) != labels[line]) return false;
    content.remove_prefix(labels[line].size());
    const std::size_t end = content.find("\r\n");
    if (end == std::string_view::npos) return false;
    *fields[line] = content.substr(0, end);
    if (fields[line]->find_first_of("\r\n") != std::string::npos) return false;
    content.remove_prefix(end + 2);
  }
  return content.empty();
}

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

// ---- One run ------------------------------------------------------------

// What a run left: the status given to endProcess, what arrived on the
// console (and standard output), and the result file when there is one.
struct RunOutcome {
  int status = -1;
  std::string console;
  std::optional<std::string> result;
};

// Runs the checker from its start to its end, with the result file named or
// not, the way its entry does: prepared process and console, startUp, rule.
// With `olderFile` the result file holds olderResult before the run, else
// there is none.
RunOutcome runChecker(bool namingResultFile, bool olderFile, const std::string& account) {
  if (olderFile)
    writeWhole(work.result, olderResult);
  else
    ::unlink(work.result.c_str());
  // Descriptors 1 and 2 share the file's offset, which goes back to its start too.
  if (::ftruncate(work.consoleFile, 0) != 0 ||
      ::lseek(work.consoleFile, 0, SEEK_SET) != 0)
    finding("cannot empty the console file", "");

  // The command line a judge gives; the texts outlive the run, as argv does.
  static std::string program = "intcheck";
  char* arguments[] = {
      program.data(), work.input.data(), work.output.data(), work.answer.data(),
      namingResultFile ? work.result.data() : nullptr, nullptr};
  const int argumentTotal = namingResultFile ? 5 : 4;

  // The process's preparation takes SIGINT over; the fuzzer gets it back.
  struct sigaction fuzzerInterrupt = {};
  ::sigaction(SIGINT, nullptr, &fuzzerInterrupt);
  const int freeBefore = lowestFreeDescriptor();

  RunOutcome outcome;
  bool ended = false;
  endCount = 0;
  ::dup2(work.consoleFile, 1);
  ::dup2(work.consoleFile, 2);
  try {
    intcheck::platform::prepareProcess(argumentTotal, arguments);
    intcheck::platform::prepareConsole();
    intcheck::startUp();
    intcheck::checkerRule();
  } catch (const ProcessEnd& end) {
    outcome.status = end.status;
    ended = true;
  } catch (...) {
    finding("a run ended by an exception of its own", account);
  }
  giveBackStandardStreams();
  ::sigaction(SIGINT, &fuzzerInterrupt, nullptr);
  // What the end of the process does for a real run: the test files still
  // open are let go.
  intcheck::inputStream.close();
  intcheck::outputStream.close();
  intcheck::answerStream.close();

  if (!ended) finding("the rule returned without a verdict", account);
  if (endCount != 1)
    finding("the run ended " + std::to_string(endCount) + " times", account);
  if (lowestFreeDescriptor() != freeBefore)
    finding("the run left a descriptor open", account);
  outcome.console = contentOf(work.consoleFile);
  outcome.result = readWhole(work.result);
  if (workplaceEntryCount() != workplaceFiles + (outcome.result ? 1 : 0))
    finding("the run left a file behind or removed one", account);
  return outcome;
}

// The console line of a verdict that is no failure, or of a failure on the
// answer: the verdict text, a space, the comment, a space and CR LF. Set
// `whole` to false when only the part before a quoted token can be foreseen.
std::string expectedConsole(const Expected& verdict, bool& whole) {
  whole = !verdict.quoted;
  std::string comment;
  std::size_t commentLength = 0;  // in code page 866 characters
  if (verdict.quoted) {
    comment = quoteOpen.utf8;
  } else if (verdict.message != nullptr) {
    comment = verdict.message->utf8;
    commentLength = verdict.message->cp866.size();
  }
  if (verdict.code == 5 && !verdict.quoted) {
    // A failure on the jury's file names it.
    comment += " (" + work.answer + ")";
    commentLength += 3 + work.answer.size();
    for (const char c : work.answer)
      if (static_cast<unsigned char>(c) >= 0x80) whole = false;
  }
  // The line after the verdict text is cut to 255 characters.
  if (1 + commentLength + 3 > 255) whole = false;
  const std::string verdictText(verdict.code == 5 ? failureText.utf8
                                                  : descriptionOf(verdict.code).utf8);
  return verdictText + " " + comment + (whole ? " \r\n" : "");
}

// One run, checked against `verdict`: exit status, console report, result
// file. `account` describes the input for a finding.
void checkRun(const Expected& verdict, bool namingResultFile, bool olderFile,
              const std::string& account) {
  const RunOutcome run = runChecker(namingResultFile, olderFile, account);
  const std::string runAccount =
      account + "\n  run:      " +
      (namingResultFile ? "naming a result file" : "reporting on the console") +
      (olderFile ? ", an older one there" : ", none there before") +
      "\n  status:   " + std::to_string(run.status) +
      "\n  console:  " + printable(run.console) +
      "\n  result:   " + (run.result ? printable(*run.result) : std::string("(none)"));

  const bool failure = verdict.code == 5;
  if (failure || !namingResultFile) {
    // The console report, and the result file left as it was.
    if (olderFile && run.result != olderResult)
      finding("the older result file was changed or removed", runAccount);
    if (!olderFile && run.result) finding("a result file was written", runAccount);
    const int status = failure ? 5 : verdict.code;
    if (run.status != status)
      finding("exit status " + std::to_string(run.status) + ", expected " +
                  std::to_string(status),
              runAccount);
    bool whole = true;
    const std::string line = expectedConsole(verdict, whole);
    if (whole ? run.console != line : run.console.rfind(line, 0) != 0)
      finding(std::string("the console report differs") + (whole ? "" : " at its start") +
                  ": expected " + printable(line),
              runAccount);
    return;
  }

  // A result file, and nothing on the console (nor on standard output).
  if (!run.result) finding("no result file was written", runAccount);
  if (run.status != 0)
    finding("exit status " + std::to_string(run.status) + " with a result file",
            runAccount);
  if (!run.console.empty())
    finding("the console or standard output was written with a result file",
            runAccount);
  ResultFile parsed;
  if (!parseResultFile(*run.result, parsed))
    finding("the result file is not three labelled lines", runAccount);
  if (parsed.comment.size() > 255)
    finding("the result file's comment is longer than 255 characters", runAccount);
  const std::string comment = fileComment(verdict);
  const std::string description(descriptionOf(verdict.code).cp866);
  if (parsed.number != std::to_string(verdict.code) ||
      parsed.description != description || parsed.comment != comment)
    finding("the result file differs: expected number " + std::to_string(verdict.code) +
                ", description " + printable(description) + ", comment " +
                printable(comment),
            runAccount);
}

}  // namespace

// Sanitizer hooks, called as a report begins: descriptors 1 and 2 go back to
// the fuzzer, so that its own lines about the crash are not lost in console.txt.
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
  work.console = pattern + "/console.txt";
  (void)std::atexit(removeWorkplace);  // without it a directory is left behind
  writeWhole(work.input, "2 3\r\n");
  writeWhole(work.output, "");
  writeWhole(work.answer, "");
  writeWhole(work.result, olderResult);
  work.consoleFile =
      ::open(work.console.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  work.fuzzerOutput = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
  work.fuzzerError = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (work.consoleFile < 0 || work.fuzzerOutput < 0 || work.fuzzerError < 0)
    finding("cannot set up the console file", work.console);
  __sanitizer_set_report_fd(
      reinterpret_cast<void*>(static_cast<std::intptr_t>(work.fuzzerError)));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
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
  checkRun(verdict, true, true, account);
  checkRun(verdict, true, false, account);
  checkRun(verdict, false, true, account);
  return 0;
}
