// Start-up: the command line turned into the three open test streams and the
// result-file setting, before the checker's rule runs.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/text.h"
#include "framework/token_stream.h"

namespace intcheck {

// A file name as the command line gave it: handed whole to the file system
// however long it is, and quoted in texts within their 255 characters.
// "No name" is apart from a name that is empty: an empty name was given, and
// is one that no file can have.
class FileName {
 public:
  constexpr FileName() = default;
  // `whole` must live as long as the name is used; command-line texts do.
  explicit FileName(const char* whole);

  // True when no name was given (or it was cleared).
  bool empty() const { return whole_ == nullptr; }
  // The whole name, NUL-terminated; "" when there is none.
  const char* whole() const { return whole_ == nullptr ? "" : whole_; }
  std::string_view view() const { return {whole(), length_}; }
  void clear() {
    whole_ = nullptr;
    length_ = 0;
  }

 private:
  const char* whole_ = nullptr;
  std::size_t length_ = 0;
};

// The test's input file (argument 1), read by the rule only if it wants to.
extern TokenStream inputStream;
// The contestant's output file (argument 2).
extern TokenStream outputStream;
// The jury's answer file (argument 3).
extern TokenStream answerStream;
// Argument 4, or empty when there are three: then the report goes to the
// console. A checker failure empties it, so that no result file is written
// after one. An empty fourth argument names no file that can be created.
extern FileName resultFileName;
// The usage line, built only when the command line has the wrong shape.
extern Text programName;

// Checks the command line (3 or 4 arguments, else the usage text as a checker
// failure), sets resultFileName and opens the input, output and answer
// streams in that order. Run once by the framework's entry, before the rule.
void startUp();

}  // namespace intcheck
