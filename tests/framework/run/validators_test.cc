// SPDX-License-Identifier: MIT
// The validator protocols end to end, on validator_probe (a validator whose
// words choose how its rule ends) and its build with words built in: every
// kind of end settled as valid, invalid or the validator's own failure in the
// native, Kattis and ejudge programs alike; the rule's declared words and
// their faults on each channel; the command line of each; the checkers,
// which keep refusing the validators' word `bounds`.

#include <sys/stat.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/validator_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::protocolName;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::runValidator;
using intcheck::testing::statusOf;
using intcheck::testing::TempDir;
using intcheck::testing::ValidatorCall;
using intcheck::testing::ValidatorProtocol;
using intcheck::testing::validatorProgram;
using intcheck::testing::validatorProtocols;
using intcheck::testing::validatorReport;
using Verdict = intcheck::testing::ExpectedVerdict;

const std::string kProbe = "validator_probe";
const std::string invalidRu = "Неверные входные данные ";
const std::string failureRu = "ОШИБКА ";
const std::string stoppedRu = failureRu + "Правило прекратило чтение до конца входного файла: ";


struct EndCase {
  std::string what;
  std::string input;
  std::vector<std::string> words;
  Verdict verdict;
  std::string report;  // without its line feed; "ok" for a valid input
};

// Runs `c` through the three programs of `validator`, each read by its exit
// status and standard error.
void expectEnd(const std::string& validator, const EndCase& c) {
  for (const ValidatorProtocol protocol : validatorProtocols) {
    SCOPED_TRACE(protocolName(protocol) + ": " + c.what);
    const TempDir dir;
    ValidatorCall call;
    call.input = dir.write("input.txt", c.input);
    call.words = c.words;
    const RunResult run = runValidator(validator, protocol, call);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, statusOf(c.verdict, protocol));
    EXPECT_EQ(run.standardError, validatorReport(protocol, c.verdict == Verdict::Valid, c.report));
    EXPECT_EQ(run.standardOutput, "");
  }
}

// Whatever way the rule ends, the program gives one of three verdicts: the
// input valid only when the rule read it all, invalid for a reader's fault
// and the rule's own WA or PE, and every fault of the validator itself its
// failure, never a verdict on the input.
TEST(ValidatorProtocols, EveryEndSettled) {
  const std::string n100 = "n: ожидалось целое число в [0, 100], получено: ";
  const EndCase cases[] = {
      {"read to the end", "5\n7\n", {}, Verdict::Valid, "ok"},
      {"an empty input", "", {}, Verdict::Invalid,
       invalidRu + "строка 1, столбец 1 (байт 0): " + n100 + "конец файла"},
      {"returned at the end", "5\n", {"stop"}, Verdict::Valid, "ok"},
      {"returned before a line", "5\n7\n", {"stop"}, Verdict::Failed,
       stoppedRu + "строка 2, столбец 1 (байт 2)"},
      {"returned within a line", "42\n", {"half"}, Verdict::Failed,
       stoppedRu + "строка 1, столбец 3 (байт 2)"},
      {"finished with Ok before the end", "5\n7\n", {"accept"}, Verdict::Failed,
       stoppedRu + "строка 2, столбец 1 (байт 2)"},
      {"finished with Ok at the end", "5\n", {"accept"}, Verdict::Valid, "ok"},
      {"a reader's fault", "5\n101\n", {}, Verdict::Invalid,
       invalidRu + "строка 2, столбец 1 (байт 2): " + n100 + "\"101\""},
      {"the rule's own fault at the value", "5\n", {"reject", "odd"}, Verdict::Invalid,
       invalidRu + "строка 1, столбец 1 (байт 0): odd"},
      {"the rule's WA", "5\n", {"wrong", "too_few"}, Verdict::Invalid, invalidRu + "too_few"},
      {"the rule's PE", "5\n", {"format", "bad"}, Verdict::Invalid, invalidRu + "bad"},
      {"the rule's failure", "5\n", {"fail"}, Verdict::Failed, failureRu + "probe's failure"},
      {"a partial verdict", "5\n", {"partial"}, Verdict::Failed,
       failureRu + "Проверка входных данных не выносит частичных вердиктов"},
      {"an exception", "5\n", {"throw"}, Verdict::Failed,
       failureRu + "Проверка входных данных прервана исключением: probe's exception"},
      {"a bound of the rule's", "150\n", {"limit", "200"}, Verdict::Valid, "ok"},
      {"a bound that is no number", "5\n", {"limit", "x"}, Verdict::Failed,
       failureRu + "Граница \"x\" значения n не является целым числом"},
      {"in English", "5\n7\n", {"stop", "language", "en"}, Verdict::Failed,
       "FAIL The rule stopped reading before the end of the input: line 2, column 1 (byte 2)"},
  };
  for (const EndCase& c : cases) expectEnd(kProbe, c);
}

// The rule's declared words are read on each program's channel (INTCHECK_OPTIONS,
// Kattis's arguments), with the faults of a checker's; each is the
// validator's failure. `language` and `bounds` are the framework's.
TEST(ValidatorProtocols, DeclaredWordsAndTheirFaults) {
  const EndCase cases[] = {
      {"an unknown word", "5\n", {"y"}, Verdict::Failed,
       failureRu + "Неизвестный параметр \"y\""},
      {"a value missing", "5\n", {"reject"}, Verdict::Failed,
       failureRu + "Не задано значение параметра \"reject\""},
      {"given twice", "5\n", {"limit", "5", "limit", "6"}, Verdict::Failed,
       failureRu + "Параметр \"limit\" задан дважды"},
      {"bounds given twice", "5\n", {"bounds", "a", "bounds", "b"}, Verdict::Failed,
       failureRu + "Параметр \"bounds\" задан дважды"},
      {"a language of no one's", "5\n", {"language", "fr"}, Verdict::Failed,
       failureRu + "Неверное значение \"fr\" параметра \"language\": ожидалось ru или en"},
  };
  for (const EndCase& c : cases) expectEnd(kProbe, c);
}

// Built-in words hold when the judge gives none, and words given at run time
// replace them all: `language ru` alone brings back Russian and the bound 100.
TEST(ValidatorProtocols, BuiltInWords) {
  const EndCase cases[] = {
      {"built-in words", "6\n", {}, Verdict::Invalid,
       "Invalid input line 1, column 1 (byte 0): n: expected an integer in [0, 5], got \"6\""},
      {"replaced", "6\n", {"language", "ru"}, Verdict::Valid, "ok"},
  };
  for (const EndCase& c : cases) expectEnd("validator_probe_english", c);
}

RunResult runWith(const std::string& program, std::vector<std::string> arguments,
                  const std::string& standardInput) {
  RunSetup setup;
  setup.arguments = std::move(arguments);
  setup.standardInput = standardInput;
  return intcheck::testing::runProgram(program, setup);
}

// The ejudge program reads the file it is given and, given none, standard
// input; the native program needs the file. Any other shape of the command
// line is the validator's failure with the usage line.
TEST(ValidatorProtocols, CommandLines) {
  const TempDir dir;
  const std::string valid = dir.write("valid.txt", "5\n");
  const std::string ejudge = validatorProgram(kProbe, ValidatorProtocol::Ejudge);
  const std::string native = validatorProgram(kProbe, ValidatorProtocol::Native);
  const std::string usageRu =
      failureRu + "Тестирующая программа должна вызываться со следующими параметрами:♪◙";
  const struct {
    std::string program;
    std::vector<std::string> arguments;
    std::string standardInput;
    int status;
    std::string report;
  } cases[] = {
      {ejudge, {valid}, "101\n", 0, ""},
      {ejudge, {}, "5\n", 0, ""},
      {ejudge, {},
       "101\n",
       1,
       invalidRu +
           "строка 1, столбец 1 (байт 0): n: ожидалось целое число в [0, 100], получено: "
           "\"101\"\n"},
      {ejudge, {valid, valid}, "5\n", 6, usageRu + ejudge + " [<input file>]\n"},
      {native, {}, "5\n", 5, usageRu + native + " <input file>\n"},
      {native, {valid, valid}, "5\n", 5, usageRu + native + " <input file>\n"},
      {native, {dir.path()}, "5\n", 5,
       failureRu + "Невозможно открыть входной файл " + dir.path() + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " with " + std::to_string(c.arguments.size()) + " arguments");
    const RunResult run = runWith(c.program, c.arguments, c.standardInput);
    EXPECT_EQ(run.exitStatus, c.status);
    EXPECT_EQ(run.standardError, c.report);
  }
}

// The Kattis program reads standard input, whatever it is: one that cannot
// be read (a folder) is the validator's failure, not an invalid input.
TEST(ValidatorProtocols, KattisStandardInputThatCannotBeRead) {
  const TempDir dir;
  RunSetup setup;
  setup.input = intcheck::testing::InputSource::Directory;
  setup.inputPath = dir.path();
  const RunResult run = intcheck::testing::runProgram(
      validatorProgram(kProbe, ValidatorProtocol::Kattis), setup);
  EXPECT_EQ(run.exitStatus, 5);
  EXPECT_EQ(run.standardError, failureRu + "Ошибка открытия файла stdin\n");
}

// `bounds` is a word of the validator programs only: a checker with no words
// of its own refuses it as any other, so that a judge set up for a
// validator shows on the checker's first test.
TEST(ValidatorProtocols, CheckersRefuseTheBoundsWord) {
  const TempDir dir;
  const std::string five = dir.write("five.txt", "5\n");
  RunSetup setup;
  setup.arguments = {five, five, five};
  setup.environment = {"INTCHECK_OPTIONS=bounds " + dir.file("bounds.txt")};
  const RunResult run = intcheck::testing::runProgram(builtProgram("intcheck"), setup);
  EXPECT_EQ(run.exitStatus, 5);
  EXPECT_EQ(run.standardError,
            intcheck::testing::checkerText::consoleReport(
                intcheck::testing::checkerText::failure, "Лишний параметр \"bounds\""));
}

}  // namespace
