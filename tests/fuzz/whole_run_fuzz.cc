// SPDX-License-Identifier: MIT
// libFuzzer targets: whole runs of the integer checker inside this process,
// one target per protocol (see whole_run.h); this is the integer rule's
// driver, on the in-process run every rule's targets share
// (in_process_run.h).
//
// The input is a layout byte, then the jury's answer, a byte 0 and the
// contestant's output (with no byte 0, all of it is the answer and the
// output is empty). The layout byte is layOutTestFiles's, with blanks of all
// four kinds as the padding: layout 0 writes the two files as they are, bit
// 0x80 pads the output and bit 0x40 the answer up to (layout & 63) bytes
// before the end of the stream's first read, so that tokens, blank runs and
// byte 26 meet that edge.
//
// The protocol's half runs the checker on the files as its judge starts it.
// Every run is compared with a straightforward reading of the rule as
// README "What it checks" describes it, seen the way the judge sees a run;
// any difference aborts with an account of the run.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/texts/text.h"
#include "tests/fuzz/finding.h"
#include "tests/fuzz/in_process_run.h"
#include "tests/fuzz/integer_oracle.h"
#include "tests/fuzz/whole_run.h"

namespace intcheck::fuzz {

const std::string_view checkerName = "intcheck";

}  // namespace intcheck::fuzz

namespace intcheck::fuzz::wholeRun {

using intcheck::operator""_cp866;

// ---- The rule as README describes it ----------------------------------------

const Message endOfData{"Неожиданный конец файла, ожидалось целое число"_cp866,
                        "Неожиданный конец файла, ожидалось целое число"};
const Message tooLong{"Слишком длинная строка во входном файле"_cp866,
                      "Слишком длинная строка во входном файле"};
const Message quoteOpen{"Вместо \""_cp866, "Вместо \""};
const Message quoteClose{"\" ожидалось целое число"_cp866, "\" ожидалось целое число"};
const Message tooMuch{"Слишком много!"_cp866, "Слишком много!"};
const Message tooLittle{"Обмануть нас хочешь?!"_cp866, "Обмануть нас хочешь?!"};
const Message extraData{"Лишняя информация в выходном файле"_cp866,
                        "Лишняя информация в выходном файле"};
const Message failureText{"ОШИБКА"_cp866, "ОШИБКА"};

Message descriptionOf(int code) {
  if (code == 1) return {"WA Неверный ответ"_cp866, "WA Неверный ответ"};
  if (code == 2) return {"PE Неверный формат вывода"_cp866, "PE Неверный формат вывода"};
  return {"ok", "ok"};
}

namespace {

// Tab, line feed, carriage return and space; nothing else.
bool isBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// A test file's data as the checker reads it: what comes before its first 26.
std::string_view dataOf(std::string_view bytes) {
  return bytes.substr(0, bytes.find('\x1a'));
}

// The first token of `data` (empty when there are only blanks) and what
// follows it.
struct Token {
  std::string_view text;
  std::string_view rest;
};

Token firstToken(std::string_view data) {
  std::size_t start = 0;
  while (start < data.size() && isBlank(data[start])) ++start;
  std::size_t end = start;
  while (end < data.size() && !isBlank(data[end])) ++end;
  return {data.substr(start, end - start), data.substr(end)};
}

// One file's integer, or the verdict that ends the run on it: `failCode` is
// 5 for the answer and 2 for the output.
std::optional<std::int32_t> readInteger(std::string_view bytes, int failCode,
                                        Token& token, Expected& verdict) {
  token = firstToken(dataOf(bytes));
  verdict.code = failCode;
  if (token.text.empty()) {
    verdict.message = &endOfData;
    verdict.reason = "no token";
    return std::nullopt;
  }
  if (token.text.size() > 255) {
    verdict.message = &tooLong;
    verdict.reason = "token longer than 255";
    return std::nullopt;
  }
  const std::optional<std::int32_t> value = intcheck::fuzz::documentedInteger(token.text);
  if (!value) {
    verdict.quoted = true;
    verdict.token = token.text;
    verdict.reason = "token is no integer";
  }
  return value;
}

// The rule: the answer's integer first, then the output's, then the two
// compared, and after equal values only blanks may be left in the output.
Expected expectedVerdict(std::string_view answer, std::string_view output) {
  Expected verdict;
  Token answerToken;
  Token outputToken;
  const std::optional<std::int32_t> answerValue =
      readInteger(answer, 5, answerToken, verdict);
  if (!answerValue) return verdict;
  verdict = Expected{};
  const std::optional<std::int32_t> outputValue =
      readInteger(output, 2, outputToken, verdict);
  if (!outputValue) return verdict;
  if (*outputValue > *answerValue) return {1, &tooMuch, false, {}, "greater value"};
  if (*outputValue < *answerValue) return {1, &tooLittle, false, {}, "smaller value"};
  for (const char c : outputToken.rest)
    if (!isBlank(c)) return {2, &extraData, false, {}, "equal value, then more"};
  return {0, nullptr, false, {}, "equal value"};
}

// The comment before any file name: the fixed message or the quoting one.
std::string plainComment(const Expected& verdict) {
  if (verdict.quoted)
    return std::string(quoteOpen.cp866) + std::string(verdict.token) +
           std::string(quoteClose.cp866);
  if (verdict.message != nullptr) return std::string(verdict.message->cp866);
  return "";
}

}  // namespace

std::string fileComment(const Expected& verdict) { return plainComment(verdict).substr(0, 255); }

std::string judgeLine(const Expected& verdict, std::string (*glyphs)(const std::string&),
                      bool& whole) {
  whole = true;
  std::string comment = plainComment(verdict).substr(0, 255);
  if (verdict.code == 5) {
    // A failure on the jury's file names it, within the same 255 characters.
    // A name of plain ASCII is spelled as it is.
    for (const char c : work.answer)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
        whole = false;
    if (whole) comment = (comment + " (" + work.answer + ")").substr(0, 255);
  }
  const std::string_view text =
      verdict.code == 5 ? failureText.utf8 : descriptionOf(verdict.code).utf8;
  const std::string line =
      std::string(text) + (comment.empty() ? "" : " " + glyphs(comment));
  return whole ? line + "\n" : line;
}

}  // namespace intcheck::fuzz::wholeRun

using namespace intcheck::fuzz;
using namespace intcheck::fuzz::wholeRun;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using intcheck::fuzz::printable;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const unsigned char layout = input.empty() ? 0 : static_cast<unsigned char>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  const std::size_t split = input.find('\0');
  const std::string_view answer = input.substr(0, split);
  const std::string_view output =
      split == std::string_view::npos ? std::string_view() : input.substr(split + 1);
  const TestFiles files = layOutTestFiles(layout, answer, output, " \t\r\n", "blanks");

  const Expected verdict = expectedVerdict(files.answer, files.output);
  const std::string account =
      "  answer:   " + printable(answer) + files.answerNote +
      "\n  output:   " + printable(output) + files.outputNote +
      "\n  expected: code " + std::to_string(verdict.code) + " (" +
      std::string(verdict.reason) + "), comment " + printable(fileComment(verdict));
  checkProtocolRuns(verdict, account);
  return 0;
}
