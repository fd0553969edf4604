// SPDX-License-Identifier: MIT
#include "framework/run/start_up.h"

#include "framework/streams/stream_closing.h"
#include "framework/texts/language.h"
#include "framework/verdict/protocol.h"
#include "framework/verdict/verdict.h"
#include "platform/process.h"

namespace intcheck {

constinit TokenStream inputStream;
constinit TokenStream outputStream;
constinit TokenStream answerStream;
constinit Text programName;

void closeTestStreams() {
  closeStream(inputStream);
  closeStream(outputStream);
  closeStream(answerStream);
}

void reportUsage(std::string_view parameters) {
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
  programName = programName + parameters;
  finish(Fail,
         sayWith({"Тестирующая программа должна вызываться со следующими параметрами:\r\n"
                  "{1}"_cp866,
                  "Usage:\r\n{1}"_cp866},
                 programName));
}

}  // namespace intcheck
