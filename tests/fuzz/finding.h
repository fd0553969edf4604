// SPDX-License-Identifier: MIT
// How a fuzz target reports a finding: a readable account on standard error,
// then abort, which libFuzzer records as a crash with its input.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace intcheck::fuzz {

// `bytes` as one line of text: printable ASCII as itself, backslash and every
// other byte as \xNN. Past `limit` bytes the rest is summed up by its length.
inline std::string printable(std::string_view bytes, std::size_t limit = 400) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text = "\"";
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      text += static_cast<char>(c);
    } else {
      text += "\\x";
      text += hex[c >> 4];
      text += hex[c & 15];
    }
  }
  text += "\"";
  if (bytes.size() > limit)
    text += " ... (" + std::to_string(bytes.size()) + " bytes in all)";
  return text;
}

// Writes `what` and `details` (already formatted lines) to standard error and
// aborts. Never returns.
[[noreturn]] inline void reportFinding(const std::string& what,
                                       const std::string& details) {
  // Nothing can be done about a failed write on the way to abort.
  (void)std::fprintf(stderr, "\n==== fuzz finding: %s\n%s\n", what.c_str(),
                     details.c_str());
  (void)std::fflush(stderr);
  std::abort();
}

}  // namespace intcheck::fuzz
