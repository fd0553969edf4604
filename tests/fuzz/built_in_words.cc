// SPDX-License-Identifier: MIT
// The in-process runs' built-in option words. A checker program has the
// constant text that intcheck_add_checker writes; the fuzz targets that run
// a rule whole have a buffer instead, which runChecker fills before each run,
// so that one process runs CMS (whose only words are these) under every
// option set. The framework's start-up (takeOptions) reads the words afresh
// at each run.
//
// This file alone defines the symbol, and includes nothing that declares it
// (framework/run/options.h declares it const, for the programs): here it is
// written, between runs; there it is only read.

#include <cstddef>
#include <cstring>
#include <string_view>

#include "tests/fuzz/in_process_run.h"

namespace intcheck {

extern char builtInOptionWords[];

// Room for any option set of the targets' lists, and its terminating NUL.
char builtInOptionWords[1024] = "";

}  // namespace intcheck

namespace intcheck::fuzz {

bool setBuiltInWords(std::string_view words) {
  constexpr std::size_t room = sizeof intcheck::builtInOptionWords;
  if (words.size() >= room || words.find('\0') != std::string_view::npos) return false;
  std::memcpy(intcheck::builtInOptionWords, words.data(), words.size());
  intcheck::builtInOptionWords[words.size()] = '\0';
  return true;
}

}  // namespace intcheck::fuzz
