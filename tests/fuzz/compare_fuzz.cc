// SPDX-License-Identifier: MIT
// libFuzzer targets: whole runs of the standard comparator inside this
// process, one target per protocol (see compare_run.h); this is the
// comparator's driver, on the in-process run every rule's targets share
// (in_process_run.h).
//
// The input is an option byte, a layout byte, then the jury's answer, the
// three bytes FF 00 FF and the contestant's output (without them, all of it
// is the answer and the output is empty). The option byte picks one of the
// option sets below (modulo their number): each mode, the case words, each
// tolerance with short values, exact_integers, space_change_sensitive,
// ignore_blank_lines, language, and sets with a fault of each kind. The
// layout byte is layOutTestFiles's, with whitespace of all six kinds as the
// padding: layout 0 writes the two files as they are, bit 0x80 pads the
// output and bit 0x40 the answer up to (layout & 63) bytes before the end of
// the stream's first read, so that the files' own bytes cross from the first
// read into the second there.
//
// The protocol's half runs the comparator on the files as its judge starts
// it, the words through the protocol's channel. Every run's verdict, as its
// judge reads it, must be the oracle's (compare_oracle.h); every report must
// be one line holding the verdict's text and a comment; no run may touch the
// heap from its start-up to its end (runChecker's check).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/texts/text.h"
#include "platform/code_page.h"
#include "tests/fuzz/compare_run.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/in_process_run.h"

namespace intcheck::fuzz {

const std::string_view checkerName = "intcheck-compare";

}  // namespace intcheck::fuzz

namespace intcheck::fuzz::compareRun {

using intcheck::operator""_cp866;
using intcheck::fuzz::printable;

// ---- What the runs must give --------------------------------------------------

std::string joinedWords(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : " ") + words[i];
  return text;
}

bool anyWord(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(),
                     [](const std::string& word) { return !word.empty(); });
}

const std::string decoyWords = "bytes language en";

std::string nameOf(OracleVerdict verdict) {
  switch (verdict) {
    case OracleVerdict::Accepted: return "accepted";
    case OracleVerdict::WrongAnswer: return "wrong answer";
    case OracleVerdict::PresentationError: return "presentation error";
    case OracleVerdict::CheckerFailure: return "checker failure";
    case OracleVerdict::Unknown: break;
  }
  return "unknown (an exponent beyond the oracle's reach)";
}

std::string verdictText(OracleVerdict verdict, bool english, bool cp866) {
  struct Texts {
    std::string_view utf8[2];
    std::string_view cp866[2];
  };
  static const Texts wrong = {{"WA Неверный ответ", "WA Wrong answer"},
                              {"WA Неверный ответ"_cp866, "WA Wrong answer"}};
  static const Texts presentation = {
      {"PE Неверный формат вывода", "PE Presentation error"},
      {"PE Неверный формат вывода"_cp866, "PE Presentation error"}};
  static const Texts failure = {{"ОШИБКА", "FAIL"}, {"ОШИБКА"_cp866, "FAIL"}};
  static const Texts accepted = {{"ok", "ok"}, {"ok", "ok"}};
  const Texts* texts = &accepted;
  if (verdict == OracleVerdict::WrongAnswer) texts = &wrong;
  if (verdict == OracleVerdict::PresentationError) texts = &presentation;
  if (verdict == OracleVerdict::CheckerFailure) texts = &failure;
  return std::string(cp866 ? texts->cp866[english] : texts->utf8[english]);
}

bool startsWithVerdict(std::string_view line, OracleVerdict verdict,
                       std::optional<bool> english, OracleVerdict& found) {
  for (const OracleVerdict candidate :
       {OracleVerdict::Accepted, OracleVerdict::WrongAnswer, OracleVerdict::PresentationError,
        OracleVerdict::CheckerFailure}) {
    if (verdict != OracleVerdict::Unknown && candidate != verdict) continue;
    for (const bool inEnglish : {false, true}) {
      if (english && *english != inEnglish) continue;
      const std::string start = verdictText(candidate, inEnglish) + " ";
      if (line.substr(0, start.size()) != start) continue;
      // The comment, without the line's end: " \r\n" on the console, "\n"
      // in a judge's line.
      std::string_view comment = line.substr(start.size());
      if (comment.size() >= 3 && comment.substr(comment.size() - 3) == " \r\n")
        comment.remove_suffix(3);
      else if (!comment.empty() && comment.back() == '\n')
        comment.remove_suffix(1);
      if (comment.find_first_not_of(' ') == std::string_view::npos) return false;
      const auto characters = std::count_if(comment.begin(), comment.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      });
      if (characters > 255) return false;
      found = candidate;
      return true;
    }
  }
  return false;
}

bool validUtf8(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    const char32_t point = intcheck::platform::decodeUtf8(bytes.data(), bytes.size(), at);
    if (point == intcheck::platform::notUtf8 || (point >= 0xD800 && point <= 0xDFFF))
      return false;
  }
  return true;
}

OracleVerdict checkJudgeLine(std::string_view line, OracleVerdict verdict, const Case& run,
                             const std::string& runAccount) {
  if (!validUtf8(line)) finding("the report is not valid UTF-8", runAccount);
  if (line.empty() || line.back() != '\n' || line.find('\n') != line.size() - 1)
    finding("the report is not one line ended by a line feed", runAccount);
  OracleVerdict found = OracleVerdict::Unknown;
  if (!startsWithVerdict(line, verdict, run.english, found))
    finding("the report is not the verdict text of \"" + nameOf(verdict) + "\"" +
                (run.english ? (*run.english ? " in English" : " in Russian") : "") +
                " and a comment of 1 to 255 characters",
            runAccount);
  return found;
}

namespace {

// ---- The input --------------------------------------------------------------------

// The option sets an input picks from: first those without a fault (each
// mode and each word that goes with it, values of every form the grammar
// takes, a word given twice that takes no value, empty words), then one of
// each fault.
const std::vector<std::vector<std::string>>& optionSets() {
  static const std::vector<std::vector<std::string>> sets = {
      {},
      {"tokens"},
      {"case_sensitive"},
      {"case_insensitive"},
      {"tokens", "case_sensitive", "case_sensitive"},
      {"space_change_sensitive"},
      {"space_change_sensitive", "case_sensitive"},
      {"float_tolerance", "0.1"},
      {"float_tolerance", "1e-6"},
      {"float_tolerance", "0"},
      {"float_tolerance", "-0"},
      {"float_tolerance", "-0.0e5"},
      {"float_tolerance", "+1E-1"},
      {"float_tolerance", ".5", "space_change_sensitive"},
      {"float_tolerance", "5.", "language", "en"},
      {"float_absolute_tolerance", "0.1"},
      {"float_absolute_tolerance", "1"},
      {"float_absolute_tolerance", "0.5", "case_sensitive"},
      {"float_absolute_tolerance", "1e-400"},
      {"float_relative_tolerance", "0.1"},
      {"float_relative_tolerance", "1e-6"},
      {"float_relative_tolerance", "2"},
      {"float_absolute_tolerance", "0.1", "float_relative_tolerance", "0.01"},
      {"float_relative_tolerance", "1e-9", "float_absolute_tolerance", "1e-9"},
      {"float_tolerance", "0.1", "exact_integers"},
      {"exact_integers", "float_absolute_tolerance", "1"},
      {"float_relative_tolerance", "0.5", "exact_integers", "case_sensitive"},
      {"float_tolerance", "0", "exact_integers", "space_change_sensitive"},
      {"lines"},
      {"lines", "case_insensitive"},
      {"lines", "case_sensitive"},
      {"lines", "ignore_blank_lines"},
      {"ignore_blank_lines", "lines", "case_insensitive", "language", "en"},
      {"language", "en", "lines", "lines"},
      {"bytes"},
      {"bytes", "language", "en"},
      {"integers"},
      {"integers", "language", "ru"},
      {"yesno"},
      {"yesno", "case_sensitive"},
      {"yesno", "case_insensitive", "language", "en"},
      {"language", "en"},
      {"", "tokens", ""},
      {"float_tolerance", "", "0.1"},
      // Faults.
      {"unknown"},
      {"Tokens"},
      {"float_tolerance"},
      {"float_tolerance", "abc"},
      {"float_tolerance", "-1"},
      {"float_tolerance", "-1e-400"},
      {"float_tolerance", "0x10"},
      {"float_tolerance", "1e"},
      {"float_tolerance", "inf"},
      {"float_tolerance", "1,5"},
      {"float_tolerance", "."},
      {"float_tolerance", "language", "en"},
      {"lines", "bytes"},
      {"tokens", "yesno"},
      {"case_sensitive", "case_insensitive"},
      {"float_tolerance", "0.1", "float_tolerance", "0.1"},
      {"float_absolute_tolerance", "0.1", "float_absolute_tolerance", "0.2"},
      {"float_tolerance", "0.1", "float_absolute_tolerance", "0.1"},
      {"float_relative_tolerance", "0.1", "float_tolerance", "0.1"},
      {"exact_integers"},
      {"exact_integers", "case_sensitive"},
      {"lines", "float_tolerance", "0.1"},
      {"lines", "space_change_sensitive"},
      {"bytes", "case_sensitive"},
      {"integers", "case_insensitive"},
      {"yesno", "float_relative_tolerance", "1"},
      {"yesno", "space_change_sensitive"},
      {"tokens", "ignore_blank_lines"},
      {"integers", "exact_integers", "float_tolerance", "1"},
      {"language"},
      {"language", "de"},
      {"language", "EN"},
      {"language", "en", "language", "en"},
      {"lines", "language", "en", "bogus"},
  };
  return sets;
}

// Between the answer and the output in an input.
constexpr std::string_view separator("\xFF\x00\xFF", 3);

}  // namespace

}  // namespace intcheck::fuzz::compareRun

using namespace intcheck::fuzz;
using namespace intcheck::fuzz::compareRun;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto byteAt = [&input](std::size_t at) {
    return at < input.size() ? static_cast<unsigned char>(input[at]) : 0;
  };
  const std::vector<std::string>& words = optionSets()[byteAt(0) % optionSets().size()];
  const unsigned char layout = byteAt(1);
  input.remove_prefix(std::min<std::size_t>(2, input.size()));
  const std::size_t split = input.find(separator);
  const std::string_view answer = input.substr(0, split);
  const std::string_view output = split == std::string_view::npos
                                      ? std::string_view()
                                      : input.substr(split + separator.size());
  const TestFiles files =
      layOutTestFiles(layout, answer, output, " \t\r\n\v\f", "bytes of whitespace");

  Case run;
  run.words = words;
  run.verdict = oracleVerdict(words, files.answer, files.output);
  if (const std::optional<OracleOptions> options = oracleOptions(words))
    run.english = options->english;
  std::string shownWords;
  for (const std::string& word : words) shownWords += " " + printable(word);
  run.account = "  options: " + (words.empty() ? std::string(" (none)") : shownWords) +
                "\n  answer:   " + printable(answer) + files.answerNote +
                "\n  output:   " + printable(output) + files.outputNote +
                "\n  expected: " + nameOf(run.verdict);
  checkProtocolRuns(run);
  return 0;
}
