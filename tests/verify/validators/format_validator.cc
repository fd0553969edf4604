// SPDX-License-Identifier: MIT
// format_validator: an input validator for intcheck-verify's tests, of the
// format "two integers a and b in [-10^9, 10^9], one space between them, a
// line feed after them and nothing else". A plain program (no framework),
// built once per protocol that runs validators; INTCHECK_VALIDATOR_PROTOCOL
// names it (native, kattis or ejudge). Without option words it is strict:
// it accepts exactly the format and says on standard error why it rejects.
// Each option word makes it faulty in one way:
//
//   trailing-spaces   accepts spaces before the line end
//   no-final-newline  accepts the input's end in place of the line end
//   fixed-buffer      copies the input into 4096 bytes first: a longer one
//                     ends it by an uncaught exception (SIGABRT)
//   exit-3-on-empty   exits with status 3 on an empty input
//   hangs-on-bom      never ends on an input that starts with a UTF-8 BOM
//   remembers DIR     rejects an input it has seen before (marks in DIR)
//
// The words come as the protocol passes them: as arguments after none on
// Kattis, in INTCHECK_OPTIONS (split on spaces) on native and ejudge.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "framework/judges/judge_interface.h"

namespace {

enum class Protocol { native, kattis, ejudge };
constexpr Protocol protocol = Protocol::INTCHECK_VALIDATOR_PROTOCOL;

constexpr int validStatus = protocol == Protocol::kattis ? 42 : 0;
constexpr int invalidStatus = protocol == Protocol::kattis ? 43 : 1;
// Kattis takes every status but 42 and 43 for a failure.
constexpr int failedStatus = protocol == Protocol::ejudge   ? 6
                             : protocol == Protocol::kattis ? 1
                                                            : 5;

[[noreturn]] void finish(int status, const char* why) {
  if (why != nullptr) static_cast<void>(std::fprintf(stderr, "%s\n", why));
  std::exit(status);
}

[[noreturn]] void invalid(const char* why) { finish(invalidStatus, why); }

// The option words of this run.
std::vector<std::string> wordsOf(int argc, char** argv) {
  std::vector<std::string> words;
  if (protocol == Protocol::kattis) {
    for (int i = 1; i < argc; ++i) words.emplace_back(argv[i]);
    return words;
  }
  const char* variable = std::getenv(intcheck::judge::optionsVariable);
  std::string_view rest = variable != nullptr ? variable : "";
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    if (space != 0) words.emplace_back(rest.substr(0, space));
    if (space == std::string_view::npos) break;
    rest.remove_prefix(space + 1);
  }
  return words;
}

bool has(const std::vector<std::string>& words, std::string_view word) {
  for (const std::string& given : words)
    if (given == word) return true;
  return false;
}

// A file read whole to its end: survive:huge's 64 MiB too, well within the
// memory limit.
std::string readAll(std::FILE* file) {
  std::string bytes;
  std::array<char, 65536> block{};
  for (std::size_t got; (got = std::fread(block.data(), 1, block.size(), file)) > 0;)
    bytes.append(block.data(), got);
  return bytes;
}

// Reads an integer in [-10^9, 10^9] at `at`, without a plus sign, leading
// zeros or -0; rejects anything else.
void readInteger(std::string_view bytes, std::size_t& at) {
  const bool negative = at < bytes.size() && bytes[at] == '-';
  if (negative) ++at;
  const std::size_t start = at;
  while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start <= 10) ++at;
  const std::string_view digits = bytes.substr(start, at - start);
  if (digits.empty()) invalid("expected an integer");
  if (digits.size() > 1 && digits.front() == '0') invalid("an integer with a leading zero");
  if (negative && digits == "0") invalid("-0 is no integer of the format");
  if (digits.size() > 10 || (digits.size() == 10 && digits > "1000000000"))
    invalid("an integer out of [-10^9, 10^9]");
}

// Judges `bytes` as the format and the faults of `words` say, and ends.
[[noreturn]] void checkFormat(const std::string& bytes, const std::vector<std::string>& words) {
  if (has(words, "fixed-buffer")) {
    std::array<char, 4096> copy{};
    for (std::size_t i = 0; i < bytes.size(); ++i) copy.at(i) = bytes[i];
  }
  if (has(words, "exit-3-on-empty") && bytes.empty()) finish(3, "nothing to read");
  if (has(words, "hangs-on-bom") && bytes.rfind("\xEF\xBB\xBF", 0) == 0)
    for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != "remembers") continue;
    const std::size_t hash = std::hash<std::string>()(bytes);
    const std::string mark = words[i + 1] + "/seen-" + std::to_string(hash);
    if (std::ifstream(mark).good()) invalid("seen before");
    std::ofstream(mark) << "seen\n";
  }

  std::size_t at = 0;
  readInteger(bytes, at);
  if (at >= bytes.size() || bytes[at] != ' ') invalid("expected one space");
  ++at;
  readInteger(bytes, at);
  if (has(words, "trailing-spaces"))
    while (at < bytes.size() && bytes[at] == ' ') ++at;
  if (at == bytes.size() && has(words, "no-final-newline")) finish(validStatus, nullptr);
  if (at >= bytes.size() || bytes[at] != '\n') invalid("expected the line end");
  if (at + 1 != bytes.size()) invalid("expected the end of the input after the line");
  finish(validStatus, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words = wordsOf(argc, argv);
  // Kattis gives the input on standard input, native names it, ejudge does
  // both, which must then be the same bytes.
  if (protocol == Protocol::kattis) checkFormat(readAll(stdin), words);
  if (argc < 2) finish(failedStatus, "usage: format_validator INPUT");
  std::FILE* file = std::fopen(argv[1], "rb");
  if (file == nullptr) finish(failedStatus, "cannot open the input");
  const std::string named = readAll(file);
  static_cast<void>(std::fclose(file));
  if (protocol == Protocol::ejudge && readAll(stdin) != named)
    finish(failedStatus, "standard input is not the input file");
  checkFormat(named, words);
}
