// SPDX-License-Identifier: MIT
// The comparator end to end: one table of cases, each run through every
// protocol as its judge reads it (the native exit status, Kattis's 42/43 and
// judge error, CMS's outcome, ejudge's status), with its options through the
// protocol's channel; CMS, which has none, runs the cases whose options one
// of the programs built with words for it has.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;

// The order of the enumerators is relied on: expectCase casts a verdict to int and uses it as the
// index into its tables of native and ejudge statuses. Ok is 0, Wa 1, Pe 2 and Fail 3, so a
// reordering or an insertion must change both tables too.
enum class Verdict { Ok, Wa, Pe, Fail };

// Gives the verdict's words for the message of a failed native check; no comparison depends on
// them.
const char* nameOf(Verdict verdict) {
  switch (verdict) {
    case Verdict::Ok: return "accepted";
    case Verdict::Wa: return "wrong answer";
    case Verdict::Pe: return "presentation error";
    case Verdict::Fail: return "checker failure";
  }
  // Reached only by a value outside the enumerators. With no default label above, a compiler that
  // warns about unhandled enumerators can still point out a new one.
  return "";
}

// One row of a table, filled by position, so the order of the fields is part of every row: the
// answer comes before the output. The default of the last field lets a row stop at its verdict.
struct Case {
  // Used only in the trace of a failure, so it may be any text that tells the rows apart.
  std::string what;
  // The exact bytes of the answer file; rows put NUL, byte order marks and invalid UTF-8 in it.
  std::string answer;
  // The exact bytes of the contestant's output: a file for the native, ejudge and CMS runs, the
  // standard input for the Kattis run.
  std::string output;
  // The whole string is also the key into cmsPrograms, so its spelling and spacing decide whether
  // the CMS run happens.
  std::string options;  // words split on spaces
  // The verdict each protocol must give in its own form. Kattis and CMS have one form for Wa and
  // Pe, so only the native and ejudge runs tell those two apart.
  Verdict verdict;
  // The report's comment as the native console shows it (UTF-8), when the
  // case checks it; empty to check the verdict alone.
  std::string comment = {};
};

// The programs built for CMS with words of their own (tests/CMakeLists.txt).
const std::map<std::string, std::string> cmsPrograms = {
    {"", "intcheck-compare-cms"},
    {"lines", "compare_lines-cms"},
    {"bytes", "compare_bytes-cms"},
    {"integers", "compare_integers-cms"},
    {"yesno", "compare_yesno-cms"},
    {"float_tolerance 0.1", "compare_tolerance-cms"},
};

// Cuts at single spaces and drops the empty pieces, so leading, trailing or doubled spaces give no
// words and an empty text gives an empty list. For "lines bytes" the first end is 5 and the next
// start 6; the second search finds nothing, its end is clipped to 11, and the loop stops at 12.
std::vector<std::string> split(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    // find returns npos when no space is left; the minimum turns that into the end of the text, so
    // the last word is cut like the others and end + 1 cannot wrap to 0.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Runs one case through every protocol and compares what each judge reads.
void expectCase(const Case& c) {
  // A test runs its whole table through this function, so a failure's line number alone would not
  // tell which row failed; the trace adds the row's name and options to every message below.
  SCOPED_TRACE(c.what + " [" + c.options + "]");
  TempDir dir;
  // The verdicts depend on the answer and the output alone, but each program takes an input path
  // as its first argument, so an empty file stands there.
  const std::string input = dir.write("input.txt", "");
  const std::string answer = dir.write("answer.txt", c.answer);
  const std::string output = dir.write("output.txt", c.output);
  const std::string feedback = dir.file("feedback");
  // The directory must exist before the Kattis run, whose judge message is read back from inside
  // it.
  std::filesystem::create_directory(feedback);
  // Shared by the native and ejudge runs. With no options the variable is still passed, with
  // nothing after the equals sign.
  const std::string environment = "INTCHECK_OPTIONS=" + c.options;

  {  // native: the status is the verdict; the console holds the report
    RunSetup setup;
    // The order is input, output, answer here and for ejudge, but input, answer, output for CMS. A
    // swap would go unnoticed in the rows with equal texts and turn others round: answer "1" with
    // output "1 2" is extra data (Pe), while the reverse is an output that ends early (Wa).
    setup.arguments = {input, output, answer};
    setup.environment = {environment};
    const RunResult run = intcheck::testing::runProgram(builtProgram("intcheck-compare"), setup);
    // Indexed by Verdict: Ok 0, Wa 1, Pe 2, and Fail 5 rather than 3.
    const int expected[] = {0, 1, 2, 5};
    EXPECT_EQ(run.exitStatus, expected[static_cast<int>(c.verdict)])
        << "native: " << nameOf(c.verdict) << ", console " << run.standardError;
    // The comment's text is compared in the native run alone; the other protocols are held to
    // their status, outcome or message form.
    if (!c.comment.empty()) {
      const std::size_t space = run.standardError.find(' ');
      // A console text without a space leaves the comment empty, which then fails the comparison
      // below, since only rows with a comment get here.
      std::string comment =
          space == std::string::npos ? "" : run.standardError.substr(space + 1);
      // The verdict text has one or two words before the comment.
      for (const std::string text : {"Неверный ответ ", "Неверный формат вывода ",
                                     "Wrong answer ", "Presentation error "})
        if (comment.rfind(text, 0) == 0) comment = comment.substr(text.size());
      // The report's ending is dropped by its length, three bytes, without looking at them. The
      // size check keeps the unsigned subtraction from wrapping when the text is shorter than
      // that.
      if (comment.size() >= 3) comment.resize(comment.size() - 3);  // " \r\n"
      EXPECT_EQ(comment, c.comment) << "native";
    }
  }
  {  // Kattis and DOMjudge: 42, 43, or a judge error with its message
    RunSetup setup;
    // The third argument is the feedback directory, not the output, which goes in through standard
    // input. The option words follow it, one argument each.
    setup.arguments = {input, answer, feedback};
    for (const std::string& word : split(c.options)) setup.arguments.push_back(word);
    setup.standardInput = c.output;
    const RunResult run =
        intcheck::testing::runProgram(builtProgram("intcheck-compare-kattis"), setup);
    // Wa and Pe both map to 43. The judge error keeps the native status 5, which is neither of the
    // two verdict codes, so a failed checker cannot pass for a judgement.
    const int expected = c.verdict == Verdict::Ok ? 42 : c.verdict == Verdict::Fail ? 5 : 43;
    EXPECT_EQ(run.exitStatus, expected)
        << "Kattis: " << readFile(feedback + "/judgemessage.txt");
    // Starts as false and is set through the pointer by readFile, so that an absent message file
    // is reported as such and not just as an empty text.
    bool written = false;
    const std::string message = readFile(feedback + "/judgemessage.txt", &written);
    EXPECT_TRUE(written) << "Kattis leaves no judge message";
    // The first line feed must be the last byte, which rules out both a second line and a text
    // without an ending: "ab\n" gives 2 and 2, while "a\nb\n" gives 1 against 3.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "Kattis: one line, " << message;
  }
  {  // ejudge: 0, 5, 4, 6
    RunSetup setup;
    setup.arguments = {input, output, answer};
    setup.environment = {environment};
    const RunResult run =
        intcheck::testing::runProgram(builtProgram("intcheck-compare-ejudge"), setup);
    // Indexed by Verdict like the native table, but with other meanings: 5 is a wrong answer here
    // and a checker failure there, and a presentation error is 4, below the wrong answer's 5.
    const int expected[] = {0, 5, 4, 6};
    EXPECT_EQ(run.exitStatus, expected[static_cast<int>(c.verdict)])
        << "ejudge: " << run.standardError;
  }
  // The match is on the exact string: "float_tolerance 0.1" finds a program, while
  // "float_tolerance 1e-6" or "lines language en" finds none and the row ends without a CMS run.
  // The empty string is a key too, so rows without options do run.
  const auto cms = cmsPrograms.find(c.options);
  if (cms != cmsPrograms.end()) {  // CMS: the outcome, or a failed evaluation
    RunSetup setup;
    // No option is passed, neither as an argument nor in the environment: the words are built into
    // the program that was looked up.
    setup.arguments = {input, answer, output};
    const RunResult run = intcheck::testing::runProgram(builtProgram(cms->second), setup);
    // A failed evaluation must leave standard output empty as well as exit with 5, so that no
    // outcome can be read from it.
    if (c.verdict == Verdict::Fail) {
      EXPECT_EQ(run.exitStatus, 5) << "CMS";
      EXPECT_EQ(run.standardOutput, "") << "CMS";
    } else {
      // The exit status is 0 for a rejected output too; only the outcome on standard output
      // separates the verdicts, and it is 0.0 for both Wa and Pe.
      EXPECT_EQ(run.exitStatus, 0) << "CMS";
      EXPECT_EQ(run.standardOutput, c.verdict == Verdict::Ok ? "1.0\n" : "0.0\n") << "CMS";
    }
  }
}

// Built from a count and a character because a plain "\0" literal would be read up to its first
// NUL and give an empty string. Joining std::string values with it keeps the NUL inside the text.
const std::string nul(1, '\0');

// The default mode: tokens in order, whitespace of any kind between them, ASCII letters folded.
// The first token that differs decides, so "1 2" against "1 3 4" is Wa although the output also
// has extra data. Too few tokens are Wa, too many are Pe. A UTF-8 mark is skipped in the answer
// only, and a UTF-16 mark there is the checker's failure.
TEST(CompareRule, Tokens) {
  // Long tokens are quoted as 36 bytes, "..." and 36 bytes, counted in bytes but cut between
  // letters: 100 x and a two-byte letter end in 34 x and that letter, 34 + 2 = 36. Literals such
  // as "a\x1a" "b" are split because a hexadecimal escape takes in every hexadecimal digit after
  // it, so "\x1ab" would be one escape.
  const std::vector<Case> cases = {
      {"equal", "1 2 3\n", "1 2 3\n", "", Verdict::Ok, "Совпадают все токены: 3"},
      {"other whitespace", "1 2 3\n", "\t1\r\n2\v\f3", "", Verdict::Ok},
      {"CRLF", "a\r\nb\r\n", "a\nb\n", "", Verdict::Ok},
      {"a token differs", "1 2 3", "1 2 4", "", Verdict::Wa,
       "Токен 3 (строка 1 ответа, строка 1 вывода): ожидалось \"3\", получено \"4\""},
      {"case folded by default", "Abc", "aBC", "", Verdict::Ok},
      {"case_sensitive", "Abc", "aBC", "case_sensitive", Verdict::Wa},
      {"case_insensitive", "Abc", "aBC", "case_insensitive", Verdict::Ok},
      {"folding is ASCII only", "Д", "д", "", Verdict::Wa},
      // The fold's ends: A and Z fold, the bytes just outside them do not.
      {"A to Z fold", "AMZ", "amz", "", Verdict::Ok},
      {"Z folds in a long token", std::string(100, 'Z'), std::string(100, 'z'), "",
       Verdict::Ok},
      {"@ is not a backquote", "@", "`", "", Verdict::Wa},
      {"[ is not a brace", "[", "{", "", Verdict::Wa},
      {"output ends early", "1 2", "1", "", Verdict::Wa,
       "Вывод закончился перед токеном 2 (строка 1 ответа): ожидалось \"2\""},
      {"empty output", "1", "", "", Verdict::Wa, "Вывод пуст: ожидалось \"1\""},
      {"whitespace output", "1", " \n\t", "", Verdict::Wa,
       "В выводе одни пробельные символы: ожидалось \"1\""},
      {"extra token", "1", "1 2", "", Verdict::Pe,
       "Лишние данные после токена 1: \"2\" в строке 1 вывода"},
      {"extra whitespace", "1", "1 \n\n  ", "", Verdict::Ok},
      {"space_change_sensitive, extra token", "1", "1 2", "space_change_sensitive",
       Verdict::Pe, "Лишние данные после токена 1: \"2\" в строке 1 вывода"},
      {"space_change_sensitive, extra token, in English", "1", "1 2",
       "space_change_sensitive language en", Verdict::Pe,
       "Extra data after token 1: \"2\" on output line 1"},
      {"empty answer, empty output", "", "", "", Verdict::Ok},
      {"empty answer, whitespace output", "", "  \n", "", Verdict::Ok},
      {"empty answer, a token", "", "x", "", Verdict::Pe},
      {"NUL ends nothing", "abc", "abc" + nul + "x", "", Verdict::Wa},
      {"NUL inside both", "a" + nul + "b", "a" + nul + "b", "", Verdict::Ok},
      {"byte 26 is data", "a\x1a" "b", "a\x1a" "b", "", Verdict::Ok},
      {"byte 26 in the output only", "a", "a\x1a", "", Verdict::Wa},
      {"high bytes", "\xff\x80", "\xff\x80", "", Verdict::Ok},
      {"UTF-8 BOM in the answer is skipped", "\xef\xbb\xbf" "5", "5", "", Verdict::Ok},
      {"UTF-8 BOM in the output is data", "5", "\xef\xbb\xbf" "5", "", Verdict::Wa},
      {"an answer of a UTF-8 BOM alone, empty output", "\xef\xbb\xbf", "", "", Verdict::Ok,
       "Совпадают все токены: 0"},
      {"a UTF-8 BOM and a line feed, empty output", "\xef\xbb\xbf\n", "", "", Verdict::Ok},
      {"UTF-16 answer", "\xff\xfe" "5" + nul, "5", "", Verdict::Fail},
      {"UTF-16 big-endian answer", "\xfe\xff" + nul + "5", "5", "", Verdict::Fail},
      {"a wrong token before extra data", "1 2", "1 3 4", "", Verdict::Wa},
      {"one token of 1 MiB", std::string(1 << 20, 'x'), std::string(1 << 20, 'x'), "",
       Verdict::Ok},
      {"one token of 1 MiB, last byte differs", std::string(1 << 20, 'x'),
       std::string((1 << 20) - 1, 'x') + "y", "", Verdict::Wa},
      {"numbers are strings without a tolerance", "1.0", "1", "", Verdict::Wa},
      {"a long token quoted in the middle", std::string(100, 'a') + "b", std::string(101, 'a'),
       "", Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"" + std::string(36, 'a') +
           "..." + std::string(35, 'a') + "b\", получено \"" + std::string(36, 'a') + "..." +
           std::string(36, 'a') + "\""},
      {"UTF-8 quoted in its letters", "да", "нет", "", Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"да\", получено \"нет\""},
      {"in English", "1 2", "1 3", "language en", Verdict::Wa,
       "Token 2 (answer line 1, output line 1): expected \"2\", got \"3\""},
      {"in English, accepted", "1 2", "1 2", "language en", Verdict::Ok,
       "Tokens matched: 2"},
      {"a long Cyrillic token quoted in whole letters", std::string(21, 'x') + "дддддддд",
       std::string(21, 'x') + "ддддддддд", "", Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"" + std::string(21, 'x') +
           "дддддддд\", получено \"" + std::string(21, 'x') + "ддддддддд\""},
      {"a long Cyrillic token shortened in the middle", "д", std::string(100, 'x') + "ю", "",
       Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"д\", получено \"" +
           std::string(36, 'x') + "..." + std::string(34, 'x') + "ю\""},
      {"line numbers in each file", "a\nb\nc", "a b\n\n\nd", "", Verdict::Wa,
       "Токен 3 (строка 3 ответа, строка 4 вывода): ожидалось \"c\", получено \"d\""},
  };
  // The checks in expectCase do not stop the test, so a failing row leaves the rows after it to
  // run.
  for (const Case& c : cases) expectCase(c);
}

// The rows demand exact decimal arithmetic with the boundary included. In binary doubles 1.1 - 1
// comes out slightly above 0.1 and would be rejected, and 1e400 would be infinite. A relative
// tolerance is scaled by the answer: 1e400 with 1e-6 allows 1e394, just what 1.000001e400 needs.
// float_tolerance accepts by either measure: 100.5 is 0.5 from 100, past the absolute 0.1 but
// within the relative 10.
TEST(CompareRule, Tolerances) {
  // A value near 7.8e399, past the range of a double. The output adds ".05", a difference that
  // shows only if all 400 digits are kept.
  const std::string digits400(400, '7');
  // The kind of the answer token picks the rule. Against a number, an output that is none is Pe;
  // an answer that is no number is compared as a string, with Wa for a difference. With
  // exact_integers the answer "5" refuses "5.0" as Pe, while the answer "5.0" still takes 5.5
  // within 1. A number of 70000 digits is a checker failure, yet 70000 digits and an x are a
  // string and compare normally.
  const std::vector<Case> cases = {
      {"absolute boundary, exactly", "1", "1.1", "float_absolute_tolerance 0.1", Verdict::Ok},
      {"absolute boundary, below", "1", "0.9", "float_absolute_tolerance 0.1", Verdict::Ok},
      {"past the absolute boundary", "1", "1.1000000000000000000001",
       "float_absolute_tolerance 0.1", Verdict::Wa},
      {"0.3 within 0.2 of 0.1", "0.3", "0.1", "float_absolute_tolerance 0.2", Verdict::Ok},
      {"relative boundary", "1e400", "1.000001e400", "float_relative_tolerance 1e-6",
       Verdict::Ok},
      {"past the relative boundary", "1e400", "1.0000010000001e400",
       "float_relative_tolerance 1e-6", Verdict::Wa},
      {"relative at 0 takes 0 alone", "0", "1e-400", "float_relative_tolerance 1", Verdict::Wa},
      {"relative at 0, -0", "0", "-0", "float_relative_tolerance 1", Verdict::Ok},
      {"either tolerance", "100", "100.5", "float_tolerance 0.1", Verdict::Ok},
      {"2e400 is not 1e400", "2e400", "1e400", "float_tolerance 1e-6", Verdict::Wa},
      {"1e-400 is not 0", "0", "1e-400", "float_absolute_tolerance 0", Verdict::Wa},
      {".5", "0.5", ".5", "float_tolerance 0.1", Verdict::Ok},
      {"5.", "5", "5.", "float_tolerance 0.1", Verdict::Ok},
      {"+0 and -0", "+0", "-0", "float_tolerance 0", Verdict::Ok},
      {"1e+05 and 1E5", "1e+05", "1E5", "float_tolerance 0", Verdict::Ok},
      {"0x10 is no number", "16", "0x10", "float_tolerance 0.1", Verdict::Pe,
       "Токен 1 (строка 1 вывода): ожидалось число, получено \"0x10\""},
      {"inf is no number", "1", "inf", "float_tolerance 0.1", Verdict::Pe},
      {"nan is no number", "1", "nan", "float_tolerance 0.1", Verdict::Pe},
      {"1,5 is no number", "1.5", "1,5", "float_tolerance 0.1", Verdict::Pe},
      {"a 400-digit number", digits400, digits400 + ".05", "float_tolerance 0.1", Verdict::Ok},
      {"exponents past 64 bits", "1e18446744073709551617", "1.0e18446744073709551617",
       "float_tolerance 0", Verdict::Ok},
      {"exponents past 64 bits differ", "1e18446744073709551617", "1e18446744073709551618",
       "float_tolerance 0.5", Verdict::Wa},
      {"answer that is no number: strings", "abc", "ABC", "float_tolerance 0.1", Verdict::Ok},
      {"Z folds under a tolerance", "xyZ", "XYz", "float_tolerance 0.1", Verdict::Ok},
      {"no number, the output longer", "abc", "abcd", "float_tolerance 0.1", Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"abc\", получено \"abcd\""},
      {"no number, the output shorter", "abcd", "abc", "float_tolerance 0.1", Verdict::Wa},
      // Values too many powers of ten apart for the short test of a pair:
      // the interval decides them.
      {"1e30 is not 1", "1e30\n", "1\n", "float_absolute_tolerance 1", Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"1e30\", получено \"1\""},
      {"1 is not 1e30", "1\n", "1e30\n", "float_absolute_tolerance 1", Verdict::Wa},
      {"1e30 is not 1, relative", "1e30\n", "1\n", "float_relative_tolerance 1e-6",
       Verdict::Wa},
      {"1e-30 within 1e-29 of 1e-29", "1e-29\n", "1e-30\n", "float_absolute_tolerance 1e-29",
       Verdict::Ok},
      // 9999999999999999999 x 10^20 is past 128 bits.
      {"a value past 128 bits is not 0", "0\n", "9999999999999999999e20\n",
       "float_absolute_tolerance 1", Verdict::Wa},
      {"0 is not a value past 128 bits", "9999999999999999999e20\n", "0\n",
       "float_absolute_tolerance 1", Verdict::Wa},
      {"a value past 128 bits within a tolerance of 0", "0\n", "9999999999999999999e20\n",
       "float_absolute_tolerance 1e40", Verdict::Ok},
      // 3402823669209384635 x 10^20 is 2^128 + 36625392568231788544: cut to
      // 128 bits, it would lie within 1e20 of 0.
      {"a value just past 2^128 is not 0", "3402823669209384635e20\n", "0\n",
       "float_absolute_tolerance 1e20", Verdict::Wa},
      {"0 is not a value just past 2^128", "0\n", "3402823669209384635e20\n",
       "float_absolute_tolerance 1e20", Verdict::Wa},
      {"exact_integers: an integer answer", "5", "5.0", "float_tolerance 1 exact_integers",
       Verdict::Pe},
      {"exact_integers: equal", "5", "005", "float_tolerance 1 exact_integers", Verdict::Ok},
      {"exact_integers: a real answer", "5.0", "5.5", "float_tolerance 1 exact_integers",
       Verdict::Ok},
      {"a long answer that is no number", std::string(70000, '1') + "x",
       std::string(70000, '1') + "x", "float_tolerance 0.1", Verdict::Ok},
      {"a long answer that is no number, differing", std::string(70000, '1') + "x",
       std::string(70000, '1') + "y", "float_tolerance 0.1", Verdict::Wa},
      {"a number too long to hold", std::string(70000, '1'), std::string(70000, '1'),
       "float_tolerance 0.1", Verdict::Fail},
      {"mixed tokens", "x 1.5 y", "x 1.55 y", "float_tolerance 0.1", Verdict::Ok},
  };
  for (const Case& c : cases) expectCase(c);
}

// Numbers written alike, in runs long enough for the long steps to take
// them (each pair followed by 40 equal ones): the digits that differ are
// one run, judged by its distance at its place, and a run of 17 digits is
// past what that step reads.
TEST(CompareRule, AlikeNumbers) {
  // Becomes 40 pairs of four bytes, 160 bytes in all; substr(0, 40) in a row keeps ten of them, so
  // the differing pair then stands close to the end of the text.
  std::string equal;
  for (int i = 0; i < 40; ++i) equal += "0.5 ";
  // Lies between what the rows need: 0.10000000999999999 - 0.09999999000000000 is 1.999999999e-8,
  // outside 1.5e-8 and within 2e-8. For the boundary rows, 1.000000015 is exactly 1.5e-8 from 1
  // and accepted, and 1.000000016 is past it.
  const std::string tolerance = "float_absolute_tolerance 1.5e-8";
  const std::vector<Case> cases = {
      {"17 digits differ, outside", "0.10000000999999999 " + equal,
       "0.09999999000000000 " + equal, tolerance, Verdict::Wa,
       "Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"0.10000000999999999\", "
       "получено \"0.09999999000000000\""},
      {"17 digits differ, after equal pairs", equal + "0.10000000999999999 " + equal,
       equal + "0.09999999000000000 " + equal, tolerance, Verdict::Wa},
      {"17 digits differ, near the end", "0.10000000999999999 " + equal.substr(0, 40),
       "0.09999999000000000 " + equal.substr(0, 40), tolerance, Verdict::Wa},
      {"17 digits differ, within", "0.10000000999999999 " + equal,
       "0.09999999000000000 " + equal, "float_absolute_tolerance 2e-8", Verdict::Ok},
      {"16 digits differ, outside", "0.1000000099999999 " + equal,
       "0.0999999900000000 " + equal, tolerance, Verdict::Wa},
      {"16 digits differ, within", "0.1000000099999999 " + equal,
       "0.0999999900000000 " + equal, "float_absolute_tolerance 2e-8", Verdict::Ok},
      {"the last digit differs, at the boundary", "1.000000015 " + equal,
       "1.000000000 " + equal, tolerance, Verdict::Ok},
      {"the last digit differs, past the boundary", "1.000000016 " + equal,
       "1.000000000 " + equal, tolerance, Verdict::Wa},
  };
  // None of these options is a key of cmsPrograms, so the rows run through the native, Kattis and
  // ejudge programs only.
  for (const Case& c : cases) expectCase(c);
}

// Files long enough for the wide steps to meet the buffers' edges (a first
// read of 4 KiB, then 64 KiB blocks) many times: counts, token numbers and
// line numbers must come out as a byte-by-byte reading gives them, and a
// difference just past an edge must still be found.
TEST(CompareRule, LongSteps) {
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const int lines = 30000;  // 30000 lines of 4 tokens: about 420 KiB
  // Each line is 13 bytes, which shares no factor with block sizes that are powers of two, so
  // successive edges fall at different places: inside a token, at a space, or between CR and LF.
  // The whole is 390000 bytes, hence the byte number 390001 in the row whose last byte differs.
  const std::string body = repeat("ab cde f 12\r\n", lines);
  // The number of the one token put after the body: 4 * 30000 + 1 = 120001.
  const std::string last = std::to_string(4 * lines + 1);
  const std::string line = std::to_string(lines + 1);
  const std::string numbers = repeat("1.5 -2.25e3 0.000125\n", lines);
  // Matches a line of numbers value by value within 1e-6: 1.5000001 is 1e-7 off, -2250.000001 is
  // 1e-6 off, and 1.25e-4 equals 0.000125. It is 31 bytes against 21, so the two files drift apart
  // and equal positions no longer hold the same token.
  const std::string nearLine = "1.5000001 -2250.000001 1.25e-4\n";
  const std::string nearNumbers = repeat(nearLine, lines);
  // The places are computed, so a change of the pieces must change them too. Byte 70001 lies past
  // 4096 + 65536 = 69632 and hits the 1 of a "12", making it "X2". In the numbers, 3000 lines are
  // 9000 tokens, so the bad second value of the next line is token 9002: it is 0.01 off where the
  // relative tolerance allows 0.00225. Likewise 7.00001 is 1e-5 off where 7e-6 is allowed.
  const std::vector<Case> cases = {
      {"equal, counted", body + "z", body + "z", "", Verdict::Ok,
       "Совпадают все токены: " + last},
      {"the last token differs", body + "z", body + "y", "", Verdict::Wa,
       "Токен " + last + " (строка " + line + " ответа, строка " + line +
           " вывода): ожидалось \"z\", получено \"y\""},
      {"one byte differs past the first block", body, body.substr(0, 70001) + "X" +
       body.substr(70002), "", Verdict::Wa},
      {"the same tokens laid out otherwise", body + "z", repeat("ab cde f 12 ", lines) + "z",
       "", Verdict::Ok, "Совпадают все токены: " + last},
      {"laid out otherwise, the last differs", body + "z", repeat("ab cde f 12 ", lines) + "y",
       "", Verdict::Wa,
       "Токен " + last + " (строка " + line + " ответа, строка 1 вывода): ожидалось \"z\", "
       "получено \"y\""},
      {"space_change_sensitive, equal", body, body, "space_change_sensitive", Verdict::Ok},
      {"space_change_sensitive, one space more at the end", body + "z", body + " z",
       "space_change_sensitive", Verdict::Pe},
      {"lines, equal", body, body, "lines", Verdict::Ok,
       "Совпадают все строки: " + std::to_string(lines)},
      {"lines, blank ones among them", repeat("ab\n\n\n", lines), repeat("ab\n\n\n", lines),
       "lines", Verdict::Ok, "Совпадают все строки: " + std::to_string(3 * lines)},
      {"lines, the last differs", body + "z\n", body + "y\n", "lines", Verdict::Wa,
       "Строка " + line + " ответа и строка " + line +
           " вывода различаются: ожидалось \"z\", получено \"y\""},
      {"bytes, equal", body, body, "bytes", Verdict::Ok,
       "Совпадают все байты: " + std::to_string(body.size())},
      {"bytes, the last differs", body + "z", body + "y", "bytes", Verdict::Wa,
       "Байт " + std::to_string(body.size() + 1) + " (строка " + line +
           ", столбец 1) различается: ожидалось 0x7A, получено 0x79"},
      {"numbers within a tolerance", numbers + "7", nearNumbers + "7",
       "float_tolerance 1e-6", Verdict::Ok,
       "Совпадают все токены: " + std::to_string(3 * lines + 1)},
      {"numbers, the last outside", numbers + "7", nearNumbers + "7.00001",
       "float_tolerance 1e-6", Verdict::Wa,
       "Токен " + std::to_string(3 * lines + 1) + " (строка " + line + " ответа, строка " +
           line + " вывода): ожидалось \"7\", получено \"7.00001\""},
      {"numbers, one outside past the first block", numbers,
       repeat(nearLine, 3000) + "1.5000001 -2250.01 1.25e-4\n" + repeat(nearLine, lines - 3001),
       "float_tolerance 1e-6", Verdict::Wa,
       "Токен 9002 (строка 3001 ответа, строка 3001 вывода): ожидалось \"-2.25e3\", получено "
       "\"-2250.01\""},
      {"numbers, an integer answer and exact_integers", repeat("5 ", 20000) + "6",
       repeat("5 ", 20000) + "6.0", "float_tolerance 1 exact_integers", Verdict::Pe},
  };
  for (const Case& c : cases) expectCase(c);
}

// One short pattern over and over, so that the wide counts of tokens and
// lines run through many whole blocks of one kind: the place after them is
// still counted to the byte.
TEST(CompareRule, LongRunsOfOnePattern) {
  auto repeat = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  // Large enough to fill many blocks; the numbers 100001 and 200001 in the expected comments are
  // written out and follow from it, so they must change with it.
  const int times = 100000;
  const std::string letters = repeat("x\n", times);
  const std::string numbers = repeat("1\n", times);
  // No line feed at all: the token count grows as in the other texts while the line number has to
  // stay 1.
  const std::string spaced = repeat("x ", times);
  const std::vector<Case> cases = {
      {"tokens", letters + "y", letters + "z", "", Verdict::Wa,
       "Токен 100001 (строка 100001 ответа, строка 100001 вывода): ожидалось \"y\", "
       "получено \"z\""},
      {"tokens on one line", spaced + "y", spaced + "z", "", Verdict::Wa,
       "Токен 100001 (строка 1 ответа, строка 1 вывода): ожидалось \"y\", получено \"z\""},
      {"tokens, counted", letters + "y", letters + "y", "", Verdict::Ok,
       "Совпадают все токены: 100001"},
      {"numbers within a tolerance", numbers + "2", numbers + "3", "float_tolerance 0.1",
       Verdict::Wa,
       "Токен 100001 (строка 100001 ответа, строка 100001 вывода): ожидалось \"2\", "
       "получено \"3\""},
      {"lines", letters + "y", letters + "z", "lines", Verdict::Wa,
       "Строка 100001 ответа и строка 100001 вывода различаются: ожидалось \"y\", "
       "получено \"z\""},
      {"bytes", letters + "y", letters + "z", "bytes", Verdict::Wa,
       "Байт 200001 (строка 100001, столбец 1) различается: ожидалось 0x79, получено 0x7A"},
  };
  // Every option string of this table is a key of cmsPrograms, so each row runs all four programs.
  for (const Case& c : cases) expectCase(c);
}

// In the modes that expect a form, the side at fault decides: a malformed output is Pe and a
// malformed answer is the checker's failure, even when both files hold the same 1.5. Lines compare
// their tokens, so spacing within a line is free, but blank lines count except at the end, and
// case matters by default. Bytes compare everything, marks and CR included.
TEST(CompareRule, OtherModes) {
  // Some verdicts turn on more than equality. With case_sensitive, "Yes" is Pe and not Wa, since
  // it is then neither of the two words. "1 1e5" against "1 100000" fails although the values
  // agree, because 1e5 is not written as an integer. In bytes, one line feed too many is Pe and
  // one too few is Wa.
  const std::vector<Case> cases = {
      {"lines equal", "a b\nc\n", "a  b\nc", "lines", Verdict::Ok},
      {"lines: a token on another line", "a b\nc\n", "a b c", "lines", Verdict::Wa},
      {"lines: 1 2 on two lines", "1 2", "1\n2", "lines", Verdict::Wa},
      {"lines: blank lines count", "a\n\nb", "a\nb", "lines", Verdict::Wa},
      {"lines: ignore_blank_lines", "a\n\nb", "a\nb\n\n", "lines ignore_blank_lines",
       Verdict::Ok},
      {"lines: case matters", "Ab", "ab", "lines", Verdict::Wa},
      {"lines: case_insensitive", "Ab", "ab", "lines case_insensitive", Verdict::Ok},
      {"lines: extra line", "a\n", "a\nb\n", "lines", Verdict::Pe},
      {"lines: trailing blank lines", "a\n", "a\n\n \n", "lines", Verdict::Ok},
      {"lines: CR is whitespace", "a b\n", "a b\r\n", "lines", Verdict::Ok},
      {"lines: output short", "a\nb\n", "a\n", "lines", Verdict::Wa},
      {"lines: a blank last line without a line feed", "a", "a\n ", "lines", Verdict::Ok},
      {"lines: the answer's blank last line", "a\n ", "a", "lines", Verdict::Ok},
      {"lines: an empty answer, a tab", "", "\t", "lines", Verdict::Ok},
      {"lines: ignore_blank_lines, blank answer", " ", "", "lines ignore_blank_lines",
       Verdict::Ok},
      {"lines: ignore_blank_lines, blank tail", "a\n\n \r", "a\n", "lines ignore_blank_lines",
       Verdict::Ok},
      {"bytes equal", "a b\n", "a b\n", "bytes", Verdict::Ok},
      {"bytes: a byte differs", "abc", "abd", "bytes", Verdict::Wa,
       "Байт 3 (строка 1, столбец 3) различается: ожидалось 0x63, получено 0x64"},
      {"bytes: trailing newline", "abc", "abc\n", "bytes", Verdict::Pe},
      {"bytes: output short", "abc\n", "abc", "bytes", Verdict::Wa},
      {"bytes: BOM is data", "\xef\xbb\xbf" "a", "a", "bytes", Verdict::Wa},
      {"bytes: UTF-16 BOM is data", "\xff\xfe" "a", "\xff\xfe" "a", "bytes", Verdict::Ok},
      {"bytes: CRLF differs", "a\n", "a\r\n", "bytes", Verdict::Wa},
      {"bytes: empty output", "a", "", "bytes", Verdict::Wa, "Вывод пуст: ожидалось \"0x61\""},
      {"lines: empty output", "a b\n", "", "lines", Verdict::Wa,
       "Вывод пуст: ожидалось \"a b\""},
      {"lines: whitespace output", "a b\n", " \n \n", "lines", Verdict::Wa,
       "В выводе одни пробельные символы: ожидалось \"a b\""},
      {"integers equal", "7 -0 12", "+7 0 0012", "integers", Verdict::Ok},
      {"integers differ", "7", "8", "integers", Verdict::Wa},
      {"integers: not an integer", "7", "7.0", "integers", Verdict::Pe},
      {"integers: a big one", std::string(300, '9'), std::string(300, '9'), "integers",
       Verdict::Ok},
      {"integers: the answer is none", "x", "1", "integers", Verdict::Fail},
      {"integers: the answer is 1.5", "1.5", "1", "integers", Verdict::Fail},
      {"integers: the answer is 1.5, the output too", "1.5", "1.5", "integers",
       Verdict::Fail},
      {"integers: the second answer is 1e5", "1 1e5", "1 100000", "integers", Verdict::Fail},
      {"integers: an answer of a UTF-8 BOM alone", "\xef\xbb\xbf", "", "integers",
       Verdict::Ok},
      {"yesno: an answer of a UTF-8 BOM alone", "\xef\xbb\xbf", "", "yesno", Verdict::Ok},
      {"lines: an answer of a UTF-8 BOM alone", "\xef\xbb\xbf", "", "lines", Verdict::Ok,
       "Совпадают все строки: 0"},
      {"lines: the output ends before line 2", "a\nb\n", "a\n", "lines", Verdict::Wa,
       "Вывод закончился перед строкой 2 ответа: ожидалось \"b\""},
      {"lines: the output ends before line 2, in English", "a\nb\n", "a\n",
       "lines language en", Verdict::Wa, "The output ends before answer line 2: expected \"b\""},
      {"yesno equal", "yes no", "YES No", "yesno", Verdict::Ok},
      {"yesno differs", "yes", "no", "yesno", Verdict::Wa},
      {"yesno: neither", "yes", "yep", "yesno", Verdict::Pe},
      {"yesno: the answer is neither", "maybe", "yes", "yesno", Verdict::Fail},
      {"yesno: case_sensitive", "yes", "Yes", "yesno case_sensitive", Verdict::Pe},
  };
  for (const Case& c : cases) expectCase(c);
}

// Each fault of the options is the judge's error naming the word.
TEST(CompareRule, OptionFaults) {
  // Nearly all rows have equal answer and output, so a program that ignored the faulty words would
  // accept them and fail the row. A tolerance takes the next word as its value whatever it is, so
  // "language" is reported as a bad number. A repeated plain word is allowed, a repeated tolerance
  // is not. The last tolerance equals 1, which would cover the difference of 0.5, but is too long
  // to hold.
  const std::vector<Case> cases = {
      {"unknown word", "1", "1", "tokenz", Verdict::Fail, "Неизвестный параметр \"tokenz\""},
      {"two modes", "1", "1", "lines bytes", Verdict::Fail},
      {"both case words", "1", "1", "case_sensitive case_insensitive", Verdict::Fail},
      {"value missing", "1", "1", "float_tolerance", Verdict::Fail},
      {"value no number", "1", "1", "float_tolerance x", Verdict::Fail},
      {"value negative", "1", "1", "float_tolerance -1", Verdict::Fail},
      {"-0 is zero", "1", "1", "float_tolerance -0", Verdict::Ok},
      {"tolerance twice", "1", "1", "float_tolerance 1 float_tolerance 1", Verdict::Fail},
      {"float_tolerance with another", "1", "1",
       "float_tolerance 1 float_absolute_tolerance 1", Verdict::Fail},
      {"exact_integers alone", "1", "1", "exact_integers", Verdict::Fail},
      {"meaningless in the mode", "1", "1", "bytes case_sensitive", Verdict::Fail},
      {"a word without value twice", "1", "1", "lines lines", Verdict::Ok},
      {"the framework's word as a value", "1", "1", "float_tolerance language en",
       Verdict::Fail,
       "Значение \"language\" параметра \"float_tolerance\" должно быть неотрицательным "
       "числом"},
      {"a tolerance too long to hold", "1", "1.5",
       "float_absolute_tolerance 1." + std::string(70000, '0'), Verdict::Fail},
  };
  // No option string here has a CMS program, and the message naming the faulty word is compared in
  // the native run only; Kattis and ejudge are held to their failure statuses, 5 and 6.
  for (const Case& c : cases) expectCase(c);
}

}  // namespace
