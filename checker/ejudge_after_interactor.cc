// SPDX-License-Identifier: MIT
// intcheck-ejudge-after-interactor: the checker an ejudge problem pairs with
// an interactor built on the framework. ejudge runs it after the interactor
// has exited 0, as <input file> <output file> [<answer file>...], where the
// output file is the one the interactor wrote its report line to. It
// repeats that verdict: 0 for "ok", 5 for "WA", 4 for "PE", and 6 (check
// failed) for a report of any other kind, an empty one, or none; the line
// goes to standard error, the checker's log.

#include <cstdio>
#include <cstring>

namespace {

constexpr int accepted = 0;
constexpr int wrongAnswer = 5;
constexpr int presentationError = 4;
constexpr int checkFailed = 6;

int statusOf(const char* line) {
  if (std::strncmp(line, "ok", 2) == 0 && (line[2] == ' ' || line[2] == '\n' || line[2] == 0))
    return accepted;
  if (std::strncmp(line, "WA ", 3) == 0) return wrongAnswer;
  if (std::strncmp(line, "PE ", 3) == 0) return presentationError;
  return checkFailed;
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount < 3) {
    static_cast<void>(std::fputs("Usage: intcheck-ejudge-after-interactor <input file> "
                                 "<output file> [<answer file>...]\n",
                                 stderr));
    return checkFailed;
  }
  std::FILE* report = std::fopen(arguments[2], "rb");
  if (report == nullptr) {
    static_cast<void>(
        std::fprintf(stderr, "Cannot open the interactor's report %s\n", arguments[2]));
    return checkFailed;
  }
  // A report line is at most two texts of 255 characters of 3 bytes each.
  char line[2048] = {};
  const bool read = std::fgets(line, sizeof line, report) != nullptr;
  static_cast<void>(std::fclose(report));
  if (!read) {
    static_cast<void>(std::fputs("The interactor's report is empty\n", stderr));
    return checkFailed;
  }
  static_cast<void>(std::fputs(line, stderr));
  return statusOf(line);
}
