// SPDX-License-Identifier: MIT
// The native protocol: <input file> <output file> <answer file> [<result
// file>]; the report on the console in colour, or in the three-line result
// file; exit status the verdict's code, 0 after a result file, 5 on failure.

#include "framework/judges/judge_interface.h"
#include "framework/run/options.h"
#include "framework/run/rule_declaration.h"
#include "framework/run/start_up.h"
#include "framework/streams/stream_closing.h"
#include "framework/verdict/protocol.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process.h"

namespace intcheck {
namespace {

// Argument 4, or no name when there are three: then the report goes to the
// console. A checker failure forgets it, so that no result file is written
// after one. An empty fourth argument names no file that can be created.
constinit FileName resultFileName;

// The result file's three lines, gathered so that they go out in one write:
// an interrupt or a limit then finds either nothing or the whole report.
class ResultLines {
 public:
  void add(std::string_view label, std::string_view value) {
    put(label);
    put(value);
    put("\r\n");
  }
  const char* data() const { return bytes_; }
  std::size_t size() const { return size_; }

 private:
  void put(std::string_view text) {
    for (const char c : text) bytes_[size_++] = c;
  }
  // Three labels of at most 23 characters, three values of at most textLimit
  // and three line ends.
  char bytes_[3 * (23 + textLimit + 2)] = {};
  std::size_t size_ = 0;
};

// Shows a verdict text in its colour, unless the report goes to a result
// file; a failure's text is followed by the tone.
void showVerdictText(const Decision& run) {
  if (resultFileName.given()) return;
  platform::setConsoleColour(run.colour);
  platform::writeConsole(run.description.data(), run.description.size());
  if (run.code == Fail) platform::soundTone(100, 30);
}

}  // namespace

void startUp() {
  takeOptions(environmentOptions());
  const int count = platform::argumentCount();
  if (count != 3 && count != 4)
    reportUsage(" <input file> <output file> <answer file> [<result file>]");
  resultFileName = count == 4 ? FileName(platform::argument(4)) : FileName();
  inputStream.open(platform::argument(1), StreamRole::Input, ruleDeclaration.testData);
  outputStream.open(platform::argument(2), StreamRole::Output, ruleDeclaration.testData);
  answerStream.open(platform::argument(3), StreamRole::Answer, ruleDeclaration.testData);
}

void deliver(const Decision& decision) {
  Decision run = decision;
  // A failure is always on the console, whatever was named.
  if (run.code == Fail) resultFileName.forget();
  showVerdictText(run);

  if (resultFileName.given()) {
    Text number;
    appendDecimal(number, run.code);
    ResultLines lines;
    lines.add(".Result Number = ", number);
    lines.add(".Result Description = ", run.description);
    lines.add(".Check Comments = ", run.comment);
    platform::WrittenFile file;
    // The judge names this file, and may name it through a link of its own
    // (/dev/stdout, say).
    file.create(resultFileName.whole(), platform::Links::Follow);
    file.write(lines.data(), lines.size());
    file.close();
    if (file.failed()) {
      run = failureWith(sayWith(cannotCreateResult, resultFileName.spelled()));
      resultFileName.forget();
      showVerdictText(run);
    }
  }

  if (!resultFileName.given()) {
    const Text line = Text(" ") + run.comment + " " + "\r\n";
    platform::setConsoleColour(lightGray);
    platform::writeConsole(line.data(), line.size());
  }

  if (run.code == Fail) platform::endProcess(judge::native::failed);

  closeTestStreams();
  platform::endProcess(resultFileName.given() ? 0 : run.code);
}

}  // namespace intcheck
