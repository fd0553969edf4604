// SPDX-License-Identifier: MIT
// File names: handed whole to the file system, quoted in texts in their code
// page 866 spelling.
#pragma once

#include <cstddef>
#include <string_view>

#include "framework/texts/text.h"

namespace intcheck {

// How a name from the command line is quoted in comments: a name whose bytes
// are valid UTF-8 (as names are on today's systems) in its code page 866
// spelling, each character outside the code page as "?"; any other name with
// its bytes as they are. Cut to 255 characters like every text.
Text spelledName(std::string_view name);

// A file name as the command line gave it: handed whole to the file system
// however long it is, and quoted in texts within their 255 characters.
// "No name" is apart from a name that is empty: an empty name was given, and
// is one that no file can have.
class FileName {
 public:
  constexpr FileName() = default;
  // `whole` must live as long as the name is used; command-line texts do.
  explicit FileName(const char* whole);

  // True when a name was given (an empty one included); false when none was,
  // or it was forgotten.
  bool given() const { return whole_ != nullptr; }
  // The whole name, NUL-terminated; "" when there is none.
  const char* whole() const { return whole_ == nullptr ? "" : whole_; }
  // The name as comments quote it (see spelledName).
  Text spelled() const { return spelledName({whole(), length_}); }
  // Turns the name back into no name.
  void forget() {
    whole_ = nullptr;
    length_ = 0;
  }

 private:
  const char* whole_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace intcheck
