// SPDX-License-Identifier: MIT
// The options end to end: each protocol's channel (the arguments after the
// Kattis feedback folder, INTCHECK_OPTIONS for the native and ejudge
// programs, only the built-in words for CMS), the built-in words replaced by
// run-time ones and kept when the arguments are all empty, the faults of the
// option `language` on each channel, and the rule's arguments without the
// framework's words.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/checker_texts.h"
#include "tests/support/judge_reading.h"
#include "tests/support/program_run.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;

enum class Protocol { Native, Kattis, Cms, Ejudge };

const char* nameOf(Protocol protocol) {
  switch (protocol) {
    case Protocol::Native: return "native";
    case Protocol::Kattis: return "Kattis";
    case Protocol::Cms: return "CMS";
    case Protocol::Ejudge: return "ejudge";
  }
  return "";
}

// How one run of a checker ended, reduced to what every protocol shows: the
// exit status and the report line (the console's without its trailing blank
// and line end, Kattis's judge message, CMS's message, ejudge's log).
struct Seen {
  int status = -1;
  std::string report;

  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << "status " << seen.status << ", report \"" << seen.report << "\"";
}

// Where the words go: after the feedback folder, into INTCHECK_OPTIONS, or
// nowhere.
struct Words {
  std::optional<std::vector<std::string>> arguments;
  std::optional<std::string> environment;
};

// Runs `checker` built for `protocol` on a test whose input is `input` (a
// probe's script), answer `answer` and output `output`, with `words`.
Seen run(const std::string& checker, Protocol protocol, const Words& words,
         const std::string& input = "F1 note", const std::string& answer = "5",
         const std::string& output = "6") {
  TempDir dir;
  const std::string in = dir.write("input.txt", input);
  const std::string ans = dir.write("answer.txt", answer);
  const std::string out = dir.write("output.txt", output);
  const std::string feedback = dir.file("feedback");
  std::filesystem::create_directory(feedback);
  RunSetup setup;
  if (words.environment) setup.environment = {"INTCHECK_OPTIONS=" + *words.environment};
  std::string program = checker;
  switch (protocol) {
    case Protocol::Native: setup.arguments = {in, out, ans}; break;
    case Protocol::Kattis:
      program += "-kattis";
      setup.arguments = {in, ans, feedback};
      setup.standardInput = output;
      break;
    case Protocol::Cms: program += "-cms"; setup.arguments = {in, ans, out}; break;
    case Protocol::Ejudge: program += "-ejudge"; setup.arguments = {in, out, ans}; break;
  }
  if (words.arguments)
    setup.arguments.insert(setup.arguments.end(), words.arguments->begin(),
                           words.arguments->end());
  const RunResult result = intcheck::testing::runProgram(builtProgram(program), setup);
  Seen seen{result.exitStatus, result.standardError};
  if (protocol == Protocol::Kattis) {
    bool written = false;
    const std::string message = readFile(feedback + "/judgemessage.txt", &written);
    if (written) seen.report = message;
  }
  // One line each: the console's ends in " \r\n", the judges' in "\n".
  for (const std::string end : {" \r\n", "\n"}) {
    if (seen.report.size() >= end.size() &&
        seen.report.compare(seen.report.size() - end.size(), end.size(), end) == 0) {
      seen.report.resize(seen.report.size() - end.size());
      break;
    }
  }
  return seen;
}

constexpr Protocol every[] = {Protocol::Native, Protocol::Kattis, Protocol::Cms,
                              Protocol::Ejudge};

// The status of a wrong answer and of a checker failure in each protocol.
int wrongStatus(Protocol protocol) {
  switch (protocol) {
    case Protocol::Native: return 1;
    case Protocol::Kattis: return 43;
    case Protocol::Cms: return 0;
    case Protocol::Ejudge: return 5;
  }
  return -1;
}

int failedStatus(Protocol protocol) { return protocol == Protocol::Ejudge ? 6 : 5; }

// The words `text` through the run-time channel of `protocol`; CMS has none.
Words atRunTime(Protocol protocol, const std::string& text) {
  if (protocol == Protocol::Kattis) {
    std::vector<std::string> split;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = std::min(text.find(' ', at), text.size());
      if (end > at) split.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return {split, std::nullopt};
  }
  return {std::nullopt, text};
}

const std::string englishWrong = "WA Wrong answer note";
const std::string russianWrong = intcheck::testing::checkerText::wa + " note";

TEST(OptionChannels, EachProtocolReadsItsOwn) {
  for (const Protocol protocol : every) {
    SCOPED_TRACE(nameOf(protocol));
    const int wrong = wrongStatus(protocol);
    // Its own channel sets the language; CMS has none.
    EXPECT_EQ(run("verdict_probe", protocol, atRunTime(protocol, "language en")),
              (Seen{wrong, protocol == Protocol::Cms ? russianWrong : englishWrong}));
    EXPECT_EQ(run("verdict_probe", protocol, {}), (Seen{wrong, russianWrong}));
  }
  // The Kattis program does not look at INTCHECK_OPTIONS.
  EXPECT_EQ(run("verdict_probe", Protocol::Kattis, {std::nullopt, "language en"}),
            (Seen{43, russianWrong}));
}

// verdict_probe_english is built with the words "language en".
TEST(OptionChannels, BuiltInWordsReplacedAtRunTime) {
  for (const Protocol protocol : every) {
    SCOPED_TRACE(nameOf(protocol));
    const int wrong = wrongStatus(protocol);
    EXPECT_EQ(run("verdict_probe_english", protocol, {}), (Seen{wrong, englishWrong}));
    EXPECT_EQ(run("verdict_probe_english", protocol, atRunTime(protocol, "language ru")),
              (Seen{wrong, protocol == Protocol::Cms ? englishWrong : russianWrong}));
  }
  // An empty or blank INTCHECK_OPTIONS is none: the built-in words stay.
  for (const Protocol protocol : {Protocol::Native, Protocol::Ejudge})
    for (const std::string blank : {"", " \t "})
      EXPECT_EQ(run("verdict_probe_english", protocol, {std::nullopt, blank}),
                (Seen{wrongStatus(protocol), englishWrong}));
}

// An empty argument after the feedback folder (DOMjudge passes one for two
// spaces in a row in a problem's flags) is no word: arguments that are all
// empty leave the built-in words in force, and among others an empty one is
// neither a value nor a rule argument.
TEST(OptionChannels, EmptyArgumentsAreNoWords) {
  const std::string failure = intcheck::testing::checkerText::failure;
  const std::string wa = intcheck::testing::checkerText::wa;
  const struct {
    std::string program;
    std::vector<std::string> arguments;
    std::string answer, output;
    Seen seen;
  } cases[] = {
      {"verdict_probe_english", {""}, "5", "6", {43, englishWrong}},
      {"verdict_probe_english", {"", ""}, "5", "6", {43, englishWrong}},
      {"verdict_probe_english", {"", "language", "", "ru", ""}, "5", "6", {43, russianWrong}},
      // The integer checker refuses any rule argument, so an empty one that
      // counted would fail the run.
      {"intcheck_english", {""}, "5", "6", {43, "WA Wrong answer Too large"}},
      {"intcheck", {"language", "", "en", ""}, "5", "6", {43, "WA Wrong answer Too large"}},
      {"intcheck", {"", "x", ""}, "5", "6", {5, failure + " Лишний параметр \"x\""}},
      // A rule's own words built in: the comparator with a tolerance, and
      // the options probe in the mode `lines`.
      {"compare_tolerance", {""}, "1.0", "1.05", {42, "ok Совпадают все токены: 1"}},
      {"compare_tolerance", {"", "tokens", ""}, "1.0", "1.05",
       {43, wa + " Токен 1 (строка 1 ответа, строка 1 вывода): ожидалось \"1.0\", "
                 "получено \"1.05\""}},
      {"options_probe_lines", {"", ""}, "5", "ab", {43, wa + " mode 2 tolerance - bytes 2"}},
      {"options_probe", {"float_tolerance", "", "0.5", ""}, "5", "ab",
       {43, wa + " mode 1 tolerance 0.5 bytes 2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " with " + ::testing::PrintToString(c.arguments));
    EXPECT_EQ(run(c.program, Protocol::Kattis, Words{c.arguments, std::nullopt}, "F1 note",
                  c.answer, c.output),
              c.seen);
  }
}

// Each fault of `language`, through each protocol's channel, is a checker
// failure in the built-in language that names the word.
TEST(OptionFaults, NamedInTheBuiltInLanguage) {
  const struct {
    std::string words;
    std::string russian;
    std::string english;
  } faults[] = {
      {"language", "Не задано значение параметра \"language\"",
       "No value given for the option \"language\""},
      {"x language", "Не задано значение параметра \"language\"",
       "No value given for the option \"language\""},
      {"language en language en", "Параметр \"language\" задан дважды",
       "The option \"language\" is given twice"},
      {"language ru language", "Параметр \"language\" задан дважды",
       "The option \"language\" is given twice"},
      {"language fr", "Неверное значение \"fr\" параметра \"language\": ожидалось ru или en",
       "Invalid value \"fr\" of the option \"language\": expected ru or en"},
      {"language EN", "Неверное значение \"EN\" параметра \"language\": ожидалось ru или en",
       "Invalid value \"EN\" of the option \"language\": expected ru or en"},
      {"language язык", "Неверное значение \"язык\" параметра \"language\": ожидалось ru или en",
       "Invalid value \"язык\" of the option \"language\": expected ru or en"},
  };
  const std::string russianFailure = intcheck::testing::checkerText::failure;
  for (const auto& fault : faults) {
    SCOPED_TRACE(fault.words);
    for (const Protocol protocol : {Protocol::Native, Protocol::Kattis, Protocol::Ejudge}) {
      SCOPED_TRACE(nameOf(protocol));
      const Words words = atRunTime(protocol, fault.words);
      EXPECT_EQ(run("verdict_probe", protocol, words),
                (Seen{failedStatus(protocol), russianFailure + " " + fault.russian}));
      EXPECT_EQ(run("verdict_probe_english", protocol, words),
                (Seen{failedStatus(protocol), "FAIL " + fault.english}));
    }
  }
  // CMS's only words are built in: verdict_probe_faulty has "language fr",
  // a fault on every protocol whatever is given at run time.
  for (const Protocol protocol : every) {
    SCOPED_TRACE(nameOf(protocol));
    for (const std::string words : {"", "language en"})
      EXPECT_EQ(run("verdict_probe_faulty", protocol, atRunTime(protocol, words)),
                (Seen{failedStatus(protocol),
                      russianFailure + " " + faults[4].russian}));
  }
}

// The integer checker takes the framework's words and refuses any other, in
// the language chosen.
TEST(OptionChannels, RuleArgumentsWithoutTheFrameworksWords) {
  for (const Protocol protocol : {Protocol::Native, Protocol::Kattis, Protocol::Ejudge}) {
    SCOPED_TRACE(nameOf(protocol));
    EXPECT_EQ(run("intcheck", protocol, atRunTime(protocol, "language en")),
              (Seen{wrongStatus(protocol), "WA Wrong answer Too large"}));
    EXPECT_EQ(run("intcheck", protocol, atRunTime(protocol, "language en extra")),
              (Seen{failedStatus(protocol), "FAIL Unexpected argument \"extra\""}));
    EXPECT_EQ(run("intcheck", protocol, atRunTime(protocol, "first language ru")),
              (Seen{failedStatus(protocol),
                    intcheck::testing::checkerText::failure + " Лишний параметр \"first\""}));
  }
}

}  // namespace

namespace {

// A rule that declares its own options (options_probe): its words reach it
// through every channel, the framework's `language` beside them; a word it
// does not declare is a fault naming the word; every byte of the output,
// 26 included, is data.
TEST(RuleOptions, ReadThroughEveryChannel) {
  const std::string output = std::string("a\x1a" "b\x1a", 4);
  for (const Protocol protocol : every) {
    SCOPED_TRACE(nameOf(protocol));
    const int wrong = wrongStatus(protocol);
    const std::string none = russianWrong.substr(0, russianWrong.size() - 4);
    EXPECT_EQ(run("options_probe", protocol, {}, "", "5", output),
              (Seen{wrong, none + "mode 1 tolerance - bytes 4"}));
    if (protocol == Protocol::Cms) {
      EXPECT_EQ(run("options_probe_lines", protocol, {}, "", "5", output),
                (Seen{wrong, none + "mode 2 tolerance - bytes 4"}));
      continue;
    }
    EXPECT_EQ(run("options_probe", protocol,
                  atRunTime(protocol, "language en float_tolerance 1e-6"), "", "5", output),
              (Seen{wrong, "WA Wrong answer mode 1 tolerance 1e-6 bytes 4"}));
    EXPECT_EQ(run("options_probe_lines", protocol, atRunTime(protocol, "tokens"), "", "5",
                  output),
              (Seen{wrong, none + "mode 1 tolerance - bytes 4"}));
    const int failed = failedStatus(protocol);
    EXPECT_EQ(run("options_probe", protocol, atRunTime(protocol, "linez"), "", "5", output),
              (Seen{failed, intcheck::testing::checkerText::failure +
                                " Неизвестный параметр \"linez\""}));
    EXPECT_EQ(run("options_probe", protocol, atRunTime(protocol, "language en lines tokens"), "",
                  "5", output),
              (Seen{failed, "FAIL The options \"tokens\" and \"lines\" cannot be given together"}));
    EXPECT_EQ(run("options_probe", protocol,
                  atRunTime(protocol, "lines float_tolerance 1 language en"), "", "5", output),
              (Seen{failed,
                    "FAIL The option \"float_tolerance\" means nothing in the mode \"lines\""}));
    EXPECT_EQ(run("options_probe", protocol, atRunTime(protocol, "float_tolerance -2"), "", "5",
                  output),
              (Seen{failed, intcheck::testing::checkerText::failure +
                                " Значение \"-2\" параметра \"float_tolerance\" должно быть "
                                "неотрицательным числом"}));
  }
}

}  // namespace
