#include "framework/start_up.h"

#include "framework/verdict.h"
#include "platform/process.h"

namespace intcheck {

constinit TokenStream inputStream;
constinit TokenStream outputStream;
constinit TokenStream answerStream;
constinit FileName resultFileName;
constinit Text programName;

namespace {

[[noreturn]] void reportUsage() {
  programName = spelledName(platform::argument(0));
  // Only the backslash separates directories in the usage line: a drive
  // prefix without one stays, and so does a path with forward slashes.
  // (remove_prefix rather than substr, which would link the exception
  // machinery into every checker for a throw that cannot happen.)
  std::string_view shown = programName.view();
  const std::size_t lastBackslash = shown.rfind('\\');
  if (lastBackslash != std::string_view::npos) {
    shown.remove_prefix(lastBackslash + 1);
    programName = shown;
  }
  programName = programName +
                " <input file> <output file> <answer file> [<result file>]";
  finish(Fail,
         "Тестирующая программа должна вызываться со следующими параметрами:"_cp866 +
             Text("\r\n") + programName);
}

}  // namespace

void startUp() {
  const int count = platform::argumentCount();
  if (count != 3 && count != 4) reportUsage();
  resultFileName = count == 4 ? FileName(platform::argument(4)) : FileName();
  inputStream.open(platform::argument(1), StreamRole::Input);
  outputStream.open(platform::argument(2), StreamRole::Output);
  answerStream.open(platform::argument(3), StreamRole::Answer);
}

}  // namespace intcheck
