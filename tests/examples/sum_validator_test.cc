// SPDX-License-Identifier: MIT
// The shipped example validator, intcheck-sum-validator, end to end: one
// table of inputs through its three programs (native, Kattis, ejudge), each
// run read by its exit status and its standard error; then its bounds table
// over a folder of tests, appended run by run.

#include <sys/resource.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/support/validator_run.h"

namespace {

using intcheck::testing::canRunAsNobody;
using intcheck::testing::protocolName;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::runValidator;
using intcheck::testing::statusOf;
using intcheck::testing::TempDir;
using intcheck::testing::ValidatorCall;
using intcheck::testing::ValidatorProtocol;
using intcheck::testing::validatorProtocols;
using intcheck::testing::validatorReport;
using Verdict = intcheck::testing::ExpectedVerdict;

const std::string kValidator = "intcheck-sum-validator";

// What the verdicts are called in the reports.
const std::string invalidRu = "Неверные входные данные ";
const std::string invalidEn = "Invalid input ";
const std::string failureRu = "ОШИБКА ";

// The start of a report about an integer of the example: its place and name,
// what was expected.
std::string integerAt(const std::string& place, const std::string& name) {
  return invalidRu + place + ": " + name +
         ": ожидалось целое число в [-10^9, 10^9], получено: ";
}

// The input's name in a report, until the run.
const std::string kInputName = "{input}";

// How the input file is there.
enum class Access {
  Readable,
  Missing,     // no file of that name
  Unreadable,  // mode 0000, the run as nobody
};

struct ValidatorCase {
  std::string what;
  std::string input;
  Verdict verdict;
  // The report line without its line feed (the native one for a valid
  // input: "ok"); `{input}` stands for the input file's name.
  std::string report;
  std::vector<std::string> words = {};
  Access access = Access::Readable;
  // The report is only known to start with `report` (a value too long to
  // be quoted whole).
  bool reportStartsOnly = false;
};

// The exit status each judge reads for a verdict: valid, invalid, the
// validator's own failure.
std::vector<ValidatorCase> exampleCases() {
  const std::string ok = "ok";
  const std::string line1 = "строка 1, столбец 1 (байт 0)";
  const std::string line1b = "строка 1, столбец 3 (байт 2)";
  const std::string endOfLine = invalidRu + "строка 1, столбец 4 (байт 3): ";
  return {
      {"small", "2 3\n", Verdict::Valid, ok},
      {"the bounds", "-1000000000 1000000000\n", Verdict::Valid, ok},
      {"the bounds, turned", "1000000000 -1000000000\n", Verdict::Valid, ok},
      {"zeros", "0 0\n", Verdict::Valid, ok},
      {"trailing space", "2 3 \n", Verdict::Invalid,
       endOfLine + "ожидался перевод строки, получено: пробел"},
      {"two spaces", "2  3\n", Verdict::Invalid, integerAt(line1b, "b") + "пробел"},
      {"a tab between", "2\t3\n", Verdict::Invalid,
       integerAt(line1, "a") + "\"2○3\" (байт 0x09)"},
      {"CR LF", "2 3\r\n", Verdict::Invalid,
       endOfLine + "ожидался перевод строки, получено: конец строки CR"},
      {"no final newline", "2 3", Verdict::Invalid,
       endOfLine + "ожидался перевод строки, получено: конец файла"},
      {"leading zero", "02 3\n", Verdict::Invalid,
       integerAt(line1, "a") + "\"02\" (ведущий ноль)"},
      {"plus sign", "+2 3\n", Verdict::Invalid, integerAt(line1, "a") + "\"+2\" (знак плюс)"},
      {"negative zero", "-0 3\n", Verdict::Invalid,
       integerAt(line1, "a") + "\"-0\" (отрицательный ноль)"},
      {"10^9 + 1", "1000000001 3\n", Verdict::Invalid, integerAt(line1, "a") + "\"1000000001\""},
      {"-10^9 - 1", "2 -1000000001\n", Verdict::Invalid,
       integerAt(line1b, "b") + "\"-1000000001\""},
      {"a 10,000-digit integer", "1" + std::string(9999, '0') + " 3\n", Verdict::Invalid,
       integerAt(line1, "a") + "\"1000", {}, Access::Readable, true},
      {"junk after", "2 3\nx\n", Verdict::Invalid,
       invalidRu + "строка 2, столбец 1 (байт 4): лишние данные после конца: \"x\""},
      {"an empty line after", "2 3\n\n", Verdict::Invalid,
       invalidRu + "строка 2, столбец 1 (байт 4): лишние данные после конца: перевод строки"},
      {"empty file", "", Verdict::Invalid, integerAt(line1, "a") + "конец файла"},
      {"UTF-8 byte order mark", "\xEF\xBB\xBF" "2 3\n", Verdict::Invalid,
       integerAt(line1, "a") + "\"?2\" (метка порядка байтов UTF-8)"},
      {"byte 0", std::string("2 3\0\n", 5), Verdict::Invalid,
       integerAt(line1b, "b") + "\"3␀\" (байт 0x00)"},
      {"byte 0xFF", "2 \xFF\n", Verdict::Invalid,
       integerAt(line1b, "b") + "\"\u00A0\" (байт 0xFF)"},
      // Every byte is data to a validator: a 26 ends nothing.
      {"byte 26", "2 3\x1A\n", Verdict::Invalid, integerAt(line1b, "b") + "\"3→\" (байт 0x1A)"},
      {"ends in the middle of a number", "2 -", Verdict::Invalid,
       integerAt(line1b, "b") + "\"-\" (файл кончается посреди числа)"},
      {"in English", "2  3\n", Verdict::Invalid,
       invalidEn +
           "line 1, column 3 (byte 2): b: expected an integer in [-10^9, 10^9], got a space",
       {"language", "en"}},
      {"in English, valid", "2 3\n", Verdict::Valid, ok, {"language", "en"}},
      // The validator takes no words of its own: a judge that passes one
      // was set up for another validator.
      {"a word of no one's", "2 3\n", Verdict::Failed,
       failureRu + "Лишний параметр \"x\"", {"x"}},
      {"language with no value", "2 3\n", Verdict::Failed,
       failureRu + "Не задано значение параметра \"language\"", {"language"}},
      {"bounds with no value", "2 3\n", Verdict::Failed,
       failureRu + "Не задано значение параметра \"bounds\"", {"bounds"}},
      {"missing file", "", Verdict::Failed,
       failureRu + "Невозможно открыть входной файл " + kInputName, {}, Access::Missing},
      {"unreadable file", "2 3\n", Verdict::Failed,
       failureRu + "Невозможно открыть входной файл " + kInputName, {}, Access::Unreadable},
  };
}

// `line` with `{input}` turned into `name`.
std::string naming(std::string line, const std::string& name) {
  const std::size_t at = line.find(kInputName);
  if (at != std::string::npos) line.replace(at, kInputName.size(), name);
  return line;
}

void expectCase(const ValidatorCase& c, ValidatorProtocol protocol) {
  SCOPED_TRACE(protocolName(protocol) + ": " + c.what);
  const TempDir dir;
  ValidatorCall call;
  call.input = c.access == Access::Missing ? dir.file("input.txt")
                                           : dir.write("input.txt", c.input);
  if (c.access == Access::Unreadable) {
    ASSERT_EQ(::chmod(call.input.c_str(), 0000), 0);
    call.asNobody = true;
  }
  call.words = c.words;
  // What ejudge gives on standard input too; the named file wins over it.
  call.ejudgeInput = "0 0\n";
  const RunResult run = runValidator(kValidator, protocol, call);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, statusOf(c.verdict, protocol));
  EXPECT_EQ(run.standardOutput, "");
  const std::string expected =
      validatorReport(protocol, c.verdict == Verdict::Valid, naming(c.report, call.input));
  if (c.reportStartsOnly) {
    // One line, within the 255 characters of a report's texts.
    EXPECT_EQ(run.standardError.rfind(expected.substr(0, expected.size() - 1), 0), 0u)
        << run.standardError;
    EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1);
    EXPECT_NE(run.standardError.find("..."), std::string::npos);
  } else {
    EXPECT_EQ(run.standardError, expected);
  }
}

TEST(SumValidator, EveryProtocolOnTheTable) {
  for (const ValidatorCase& c : exampleCases()) {
    if (c.access == Access::Unreadable && !canRunAsNobody()) continue;
    for (const ValidatorProtocol protocol : validatorProtocols) {
      // The problem package's tools redirect the file to standard input: one
      // that is missing or unreadable never reaches the program.
      if (protocol == ValidatorProtocol::Kattis && c.access != Access::Readable) continue;
      expectCase(c, protocol);
    }
  }
}

// `bounds FILE` over a folder of tests: each valid input appends its table,
// after what the file holds; an invalid one appends nothing.
TEST(SumValidator, BoundsTableOverATestFolder) {
  for (const ValidatorProtocol protocol : validatorProtocols) {
    SCOPED_TRACE(protocolName(protocol));
    const TempDir dir;
    const std::string table = dir.write("bounds.txt", "kept\n");
    const struct {
      std::string input;
      Verdict verdict;
    } tests[] = {
        {"-1000000000 1000000000\n", Verdict::Valid},
        {"2  3\n", Verdict::Invalid},
        {"7 -5\n", Verdict::Valid},
    };
    for (const auto& test : tests) {
      ValidatorCall call;
      call.input = dir.write("input.txt", test.input);
      call.words = {"bounds", table, "language", "en"};
      const RunResult run = runValidator(kValidator, protocol, call);
      EXPECT_EQ(run.exitStatus, statusOf(test.verdict, protocol)) << test.input;
    }
    EXPECT_EQ(readFile(table),
              "kept\n"
              "a: -1000000000 .. -1000000000 of [-10^9, 10^9], upper bound not reached\n"
              "b: 1000000000 .. 1000000000 of [-10^9, 10^9], lower bound not reached\n"
              "a: 7 .. 7 of [-10^9, 10^9], neither bound reached\n"
              "b: -5 .. -5 of [-10^9, 10^9], neither bound reached\n");
  }
}

const std::string cannotAppend = failureRu + "Невозможно дописать таблицу границ в файл ";

// A bounds file that cannot be made is the validator's failure, which names
// it, even for a valid input; a file that is missing is made.
TEST(SumValidator, BoundsFileThatCannotBeMade) {
  for (const ValidatorProtocol protocol : validatorProtocols) {
    SCOPED_TRACE(protocolName(protocol));
    const TempDir dir;
    ValidatorCall call;
    call.input = dir.write("input.txt", "0 0\n");
    const std::string nowhere = dir.file("no-folder/bounds.txt");
    call.words = {"bounds", nowhere};
    RunResult run = runValidator(kValidator, protocol, call);
    EXPECT_EQ(run.exitStatus, failedStatus(protocol));
    EXPECT_EQ(run.standardError, cannotAppend + nowhere + "\n");
    const std::string made = dir.file("bounds.txt");
    call.words = {"bounds", made};
    run = runValidator(kValidator, protocol, call);
    EXPECT_EQ(run.exitStatus, validStatus(protocol));
    EXPECT_EQ(readFile(made),
              "a: 0 .. 0 из [-10^9, 10^9], ни одна граница не достигнута\n"
              "b: 0 .. 0 из [-10^9, 10^9], ни одна граница не достигнута\n");
  }
}

// A judge's file-size limit that cuts the table short makes the run the
// validator's failure, and the file keeps what it held before the run.
TEST(SumValidator, BoundsFileCutShortByAFileSizeLimit) {
  if (intcheck::testing::runWrapperSet())
    GTEST_SKIP() << "memcheck writes the program's command line to a file of its own at "
                    "start-up, and the limit ends it by SIGXFSZ before the program runs";
  for (const ValidatorProtocol protocol : validatorProtocols) {
    SCOPED_TRACE(protocolName(protocol));
    const TempDir dir;
    ValidatorCall call;
    call.input = dir.write("input.txt", "0 0\n");
    const std::string limited = dir.write("limited.txt", "kept\n");
    call.words = {"bounds", limited};
    call.limits = {{RLIMIT_FSIZE, 8}};
    const RunResult run = runValidator(kValidator, protocol, call);
    EXPECT_EQ(run.exitStatus, failedStatus(protocol));
    EXPECT_EQ(run.standardError, cannotAppend + limited + "\n");
    EXPECT_EQ(readFile(limited), "kept\n");
  }
}

}  // namespace

namespace {

// Under AddressSanitizer a program reserves far more address space than it
// uses, and runs several times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitized = true;
#else
constexpr bool addressSanitized = false;
#endif

// A line of 1 GiB, one integer of that many digits, from a pipe: judged as
// it streams, within an address space far smaller than the line, and
// reported in one line with the value shortened. (Under AddressSanitizer,
// 256 MiB and no bound on the address space.)
TEST(SumValidator, LineOfOneGibibyteIsStreamed) {
  const std::string program = intcheck::testing::builtProgram(kValidator + "-kattis");
  const std::string bound = addressSanitized ? "" : "ulimit -v 262144 && ";
  const std::string digits = addressSanitized ? "268435456" : "1073741824";
  intcheck::testing::RunSetup setup;
  setup.arguments = {"-c",
                     bound + "{ printf 1; head -c " + digits +
                         " /dev/zero | tr '\\0' 7; printf ' 3\\n'; } | \"$0\"",
                     program};
  const RunResult run = intcheck::testing::runProgram("/bin/sh", setup);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, invalidStatus(ValidatorProtocol::Kattis));
  const std::string expected = integerAt("строка 1, столбец 1 (байт 0)", "a") + "\"1777";
  EXPECT_EQ(run.standardError.rfind(expected, 0), 0u) << run.standardError;
  EXPECT_NE(run.standardError.find("..."), std::string::npos) << run.standardError;
  EXPECT_EQ(run.standardError.find('\n'), run.standardError.size() - 1);
}

}  // namespace
