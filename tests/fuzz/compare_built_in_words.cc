// SPDX-License-Identifier: MIT
// The compare targets' built-in option words. A checker program has the
// constant text that intcheck_add_checker writes; these targets have a
// buffer instead, which the driver fills before each run, so that one
// process runs CMS (whose only words are these) under every option set. The
// framework's start-up (takeOptions) reads the words afresh at each run.
//
// This file alone defines the symbol, and includes nothing that declares it
// (framework/options.h declares it const, for the programs): here it is
// written, between runs; there it is only read.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "tests/fuzz/compare_run.h"

namespace intcheck {

extern char builtInOptionWords[];

// Room for any option set of the targets' list, and its terminating NUL.
char builtInOptionWords[1024] = "";

}  // namespace intcheck

namespace intcheck::fuzz::compareRun {

bool setBuiltInWords(std::string_view words) {
  constexpr std::size_t room = sizeof intcheck::builtInOptionWords;
  if (words.size() >= room || words.find('\0') != std::string_view::npos) return false;
  std::memcpy(intcheck::builtInOptionWords, words.data(), words.size());
  intcheck::builtInOptionWords[words.size()] = '\0';
  return true;
}

}  // namespace intcheck::fuzz::compareRun
