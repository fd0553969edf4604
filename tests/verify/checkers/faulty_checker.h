// SPDX-License-Identifier: MIT
// The judge's side of the faulty checkers that intcheck-verify's tests run:
// where the three test files and the option words come from, and how a
// verdict and its report leave the process, for the protocol the program is
// built for. Each faulty checker is a plain program (no framework) built
// once per protocol; INTCHECK_FAULTY_PROTOCOL names the protocol (native,
// kattis, cms or ejudge). A sound token comparison lives here too, so that a
// checker differs from a sound one only in its own fault.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "framework/judges/judge_interface.h"

namespace intcheck::faulty {

enum class Protocol { native, kattis, cms, ejudge };

// The protocol of this build; a build without INTCHECK_FAULTY_PROTOCOL does
// not compile.
inline constexpr Protocol protocol = Protocol::INTCHECK_FAULTY_PROTOCOL;

// The verdicts a faulty checker gives; Kattis and CMS tell the two
// rejections apart by the report alone.
enum class Verdict { accepted, wrongAnswer, presentationError };

// One run's test: the three files read whole, the answer's name as the judge
// passed it, and the option words of the protocol's channel (none on CMS).
struct Test {
  std::string input;
  std::string output;
  std::string answer;
  std::string answerPath;
  std::vector<std::string> words;
};

// The Kattis feedback folder of this run; empty in the other protocols.
inline std::string feedbackFolder;

// Writes `report` and a line feed to standard error; nothing when empty. A
// standard error that cannot be written changes nothing.
inline void reportOnError(const std::string& report) {
  if (report.empty()) return;
  (void)std::fwrite(report.data(), 1, report.size(), stderr);
  (void)std::fputc('\n', stderr);
  (void)std::fflush(stderr);
}

// A checker failure in the protocol's terms: the report on standard error
// and the protocol's failure status (Kattis: a judge error, neither 42 nor
// 43; CMS: no outcome and a non-zero status).
[[noreturn]] inline void fail(const std::string& report) {
  reportOnError(report);
  switch (protocol) {
    case Protocol::native:
      std::exit(judge::native::failed);
    case Protocol::kattis:
      std::exit(judge::kattis::judgeError);
    case Protocol::cms:
      std::exit(judge::cms::failed);
    case Protocol::ejudge:
      std::exit(judge::ejudge::checkFailed);
  }
  std::exit(judge::native::failed);
}

// Gives `verdict` with `report`, each where the protocol's judge reads them:
// Kattis the report in judgemessage.txt (none written for an empty report),
// CMS the outcome on standard output and translate:success or the report
// on standard error, the others the report on standard error. An empty
// report leaves nothing where the report would go.
[[noreturn]] inline void give(Verdict verdict, const std::string& report) {
  const bool accepted = verdict == Verdict::accepted;
  switch (protocol) {
    case Protocol::native:
      reportOnError(report);
      std::exit(accepted                          ? judge::native::accepted
                : verdict == Verdict::wrongAnswer ? judge::native::wrongAnswer
                                                  : judge::native::presentationError);
    case Protocol::kattis: {
      if (!report.empty()) {
        std::string name = feedbackFolder;
        if (!name.empty() && name.back() != '/') name += '/';
        name += judge::kattis::messageFile;
        std::FILE* message = std::fopen(name.c_str(), "wb");
        if (message == nullptr) fail("cannot create " + name);
        const bool written = std::fwrite(report.data(), 1, report.size(), message) == report.size()
                             && std::fputc('\n', message) != EOF;
        if (std::fclose(message) != 0 || !written) fail("cannot write " + name);
      }
      std::exit(accepted ? judge::kattis::accepted : judge::kattis::rejected);
    }
    case Protocol::cms:
      if (std::fputs(accepted ? judge::cms::acceptedOutcome : judge::cms::rejectedOutcome,
                     stdout) == EOF ||
          std::fflush(stdout) != 0)
        fail("cannot write the outcome");
      if (accepted)
        (void)std::fputs(judge::cms::successMessage, stderr);
      else
        reportOnError(report);
      std::exit(0);
    case Protocol::ejudge:
      reportOnError(report);
      std::exit(accepted                          ? judge::ejudge::accepted
                : verdict == Verdict::wrongAnswer ? judge::ejudge::wrongAnswer
                                                  : judge::ejudge::presentationError);
  }
  fail("unknown protocol");
}

// Ends with an end the protocol does not define, `report` on standard
// error: status 3 natively and on ejudge, 0 on Kattis (the native accepted
// status, a judge error there), and on CMS status 0 with a word where the
// outcome's number belongs.
[[noreturn]] inline void giveUndefinedStatus(const std::string& report) {
  reportOnError(report);
  switch (protocol) {
    case Protocol::native:
    case Protocol::ejudge:
      std::exit(3);
    case Protocol::kattis:
      std::exit(0);
    case Protocol::cms:
      (void)std::fputs("wrong\n", stdout);
      std::exit(0);
  }
  std::exit(3);
}

// The whole of an open file; a read error is a checker failure naming `name`.
inline std::string readWhole(std::FILE* file, const std::string& name) {
  std::string bytes;
  char block[65536];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
  if (std::ferror(file)) fail("cannot read " + name);
  return bytes;
}

// The whole of the file `name`: a checker failure when it cannot be opened
// or read.
inline std::string readFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) fail("cannot open " + name);
  std::string bytes = readWhole(file, name);
  (void)std::fclose(file);  // opened for reading only, and read whole
  return bytes;
}

// The name of the file each run leaves in its working folder, so that a
// folder used twice is found by the second run.
inline constexpr char workingMark[] = "judged-here";

// Fails the run when it is not started as the verifier promises to start
// it: outside a process group of its own, without a limit on its address
// space or its processor time, with standard input other than /dev/null
// where the output does not come on it, with a Kattis feedback folder that
// lacks its final "/" or is not an empty folder it may write in, or in a
// working folder holding anything but that feedback folder (a folder that
// an earlier run used, say). Then marks the working folder; a mark that
// cannot be written changes nothing.
inline void checkSurroundings() {
  namespace fs = std::filesystem;
  if (::getpgrp() != ::getpid()) fail("the checker shares its process group");
  for (const int resource : {RLIMIT_AS, RLIMIT_CPU}) {
    struct rlimit limit{};
    if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
      fail(resource == RLIMIT_AS ? "no memory limit" : "no processor time limit");
  }
  if (protocol != Protocol::kattis) {
    struct stat input{}, null{};
    if (::fstat(0, &input) != 0 || ::stat("/dev/null", &null) != 0 || !S_ISCHR(input.st_mode) ||
        input.st_rdev != null.st_rdev)
      fail("standard input is not /dev/null");
  }
  std::error_code code;
  if (protocol == Protocol::kattis) {
    if (feedbackFolder.empty() || feedbackFolder.back() != '/')
      fail("the feedback folder " + feedbackFolder + " does not end with /");
    if (!fs::is_directory(feedbackFolder, code) || !fs::is_empty(feedbackFolder, code) ||
        ::access(feedbackFolder.c_str(), W_OK) != 0)
      fail("the feedback folder " + feedbackFolder + " is not an empty folder to write in");
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(".", code)) {
    if (protocol == Protocol::kattis && fs::equivalent(entry.path(), feedbackFolder, code))
      continue;
    fail("the working folder already holds " + entry.path().filename().string());
  }
  if (code) fail("the working folder cannot be read");
  if (std::FILE* mark = std::fopen(workingMark, "wb")) (void)std::fclose(mark);
}

// The test as the protocol passes it. Fewer than three file arguments, or
// more where the protocol has no option words in its arguments, is a
// checker failure; so is a Kattis output that cannot be read from standard
// input, and so is a run that checkSurroundings refuses. A contestant's
// output file that cannot be opened natively or on ejudge is a presentation
// error.
inline Test readTest(int argc, char** argv) {
  if (argc < 4 || (protocol != Protocol::kattis && argc != 4))
    fail("usage: checker <three test files>");
  Test test;
  const std::string first = argv[1], second = argv[2], third = argv[3];
  test.input = readFile(first);
  std::string outputName;
  switch (protocol) {
    case Protocol::native:
    case Protocol::ejudge:
      outputName = second;
      test.answerPath = third;
      break;
    case Protocol::kattis:
      test.answerPath = second;
      feedbackFolder = third;
      for (int i = 4; i < argc; ++i) test.words.emplace_back(argv[i]);
      break;
    case Protocol::cms:
      test.answerPath = second;
      outputName = third;
      break;
  }
  checkSurroundings();
  test.answer = readFile(test.answerPath);
  if (protocol == Protocol::kattis) {
    test.output = readWhole(stdin, "standard input");
  } else {
    std::FILE* output = std::fopen(outputName.c_str(), "rb");
    if (output == nullptr) give(Verdict::presentationError, "no output file");
    test.output = readWhole(output, outputName);
    (void)std::fclose(output);
  }
  if (protocol == Protocol::native || protocol == Protocol::ejudge) {
    const char* words = std::getenv(judge::optionsVariable);
    std::string_view rest = words != nullptr ? words : "";
    while (!rest.empty()) {
      const std::size_t space = rest.find(' ');
      if (space != 0) test.words.emplace_back(rest.substr(0, space));
      if (space == std::string_view::npos) break;
      rest.remove_prefix(space + 1);
    }
  }
  return test;
}

// Leaves an empty file <prefix><process id> in the folder named by the
// input's first line, when that line is an absolute path: so a test that
// owns the folder can find the processes a run started. Nothing happens for
// any other input, nor when the file cannot be made.
inline void leaveMark(const Test& test, const std::string& prefix, long pid) {
  const std::string folder = test.input.substr(0, test.input.find('\n'));
  if (folder.empty() || folder[0] != '/') return;
  const std::string name = folder + "/" + prefix + std::to_string(pid);
  if (std::FILE* mark = std::fopen(name.c_str(), "wb")) (void)std::fclose(mark);
}

// True for the bytes that separate tokens: space, tab, line feed, vertical
// tab, form feed and carriage return.
inline bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The runs of non-blank bytes of `text`, in order; none for an empty or
// blank text. A NUL byte is part of a token like any other byte.
inline std::vector<std::string_view> tokensOf(std::string_view text) {
  std::vector<std::string_view> tokens;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && isBlank(text[at])) ++at;
    const std::size_t start = at;
    while (at < text.size() && !isBlank(text[at])) ++at;
    if (at > start) tokens.push_back(text.substr(start, at - start));
  }
  return tokens;
}

// The sound comparison: accepted when the output's tokens are the answer's,
// byte for byte; a presentation error when the counts differ, else a wrong
// answer. The report names the first difference by its place only, so that
// it never repeats the contestant's bytes.
[[noreturn]] inline void compareTokens(const Test& test) {
  const std::vector<std::string_view> expected = tokensOf(test.answer);
  const std::vector<std::string_view> got = tokensOf(test.output);
  for (std::size_t i = 0; i < expected.size() && i < got.size(); ++i)
    if (expected[i] != got[i])
      give(Verdict::wrongAnswer, "token " + std::to_string(i + 1) + " differs from the answer");
  if (got.size() < expected.size())
    give(Verdict::presentationError, "the output ends after " + std::to_string(got.size()) +
                                         " of " + std::to_string(expected.size()) + " tokens");
  if (got.size() > expected.size())
    give(Verdict::presentationError, "extra tokens after the answer's " +
                                         std::to_string(expected.size()));
  give(Verdict::accepted, "ok");
}

}  // namespace intcheck::faulty
