// SPDX-License-Identifier: MIT
// Wine's own failures told from a program's: the lines that Wine's client
// and server write on standard error when their connection breaks or the
// server cannot be reached. A run that shows one failed in Wine, whatever
// its status says, and is worth running once more. The scripts that run
// Wine (tests/windows/wine-session.sh) look for the same lines.
#pragma once

#include <string>

namespace intcheck::testing {

// The first line of `standardError` that is Wine's own failure: one that
// starts with "wine client error" or "wineserver:", or a "wine: " line that
// names its server. Empty when there is none, for an empty text too; a line
// that names Wine elsewhere than at its start is the program's own.
inline std::string wineFailureIn(const std::string& standardError) {
  for (std::size_t at = 0; at < standardError.size();) {
    std::size_t end = standardError.find('\n', at);
    if (end == std::string::npos) end = standardError.size();
    std::string line = standardError.substr(at, end - at);
    const auto startsWith = [&](const char* prefix) { return line.rfind(prefix, 0) == 0; };
    if (startsWith("wine client error") || startsWith("wineserver:") ||
        (startsWith("wine: ") && line.find("server") != std::string::npos))
      return line;
    at = end + 1;
  }
  return "";
}

}  // namespace intcheck::testing
