// SPDX-License-Identifier: MIT
// intcheck-verify --validator end to end: the built tool run with --json on
// format_validator, strict and made faulty by its option words, in each
// protocol that runs validators. Each run is judged by the probes it flags:
// the names that FAIL and the names that WARN must be exactly the ones the
// fault calls for, every probe listed once, and the exit status must follow
// (1 when anything FAILs, or WARNs with --strict, else 0). What has no
// meaning for a validator ends the tool with status 2.

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/verify/checkers/json_document.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::JsonValue;
using intcheck::testing::parseJson;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;

namespace fs = std::filesystem;

using Names = std::set<std::string>;

const std::string kVerify = builtProgram("intcheck-verify");

// The protocols whose judges run input validators.
const std::vector<std::string> kValidatorProtocols = {"native", "kattis", "ejudge"};

// The two valid inputs every run is given: each holds the format's largest
// integer, so that reject:bound is out of range, and the first a 0, so that
// reject:negative-zero can be made from it.
const std::vector<std::string> kValid = {"0 1000000000\n", "-1000000000 1000000000\n"};

// The probes made from each valid file, named with ":N" for the N-th file
// from the second on.
const std::vector<std::string> kFromEachFile = {
    "reject:crlf",         "reject:trailing-space", "reject:double-space", "reject:blank-line",
    "reject:no-final-newline", "reject:junk-after", "reject:nul",          "reject:bom",
    "reject:leading-zero", "reject:plus",           "reject:negative-zero",
    "reject:trailing-zero", "reject:bound",         "survive:huge"};

// Every probe of a run on kValid, in the order the tool runs them.
std::vector<std::string> everyProbe() {
  std::vector<std::string> names = {"accept:file:1", "accept:file:2", "reject:empty",
                                    "reject:random", "reject:printable"};
  for (const std::string suffix : {"", ":2"})
    for (const std::string& name : kFromEachFile) names.push_back(name + suffix);
  names.emplace_back("steady");
  return names;
}

// What a probe cannot be made from kValid, which has no decimal and whose
// second file has no 0.
const std::map<std::string, std::string> kSkipped = {
    {"reject:trailing-zero", "the file has no decimal (digits, a point and digits)"},
    {"reject:trailing-zero:2", "the file has no decimal (digits, a point and digits)"},
    {"reject:negative-zero:2", "the file has no token 0"}};

// One probe or finding as the document lists it.
struct Listed {
  std::string name;
  std::string expected;
  std::string verdict;  // "" when null
  std::string outcome;
  std::string report;
};

// One run of the tool and the document it wrote, when it wrote one.
struct Verification {
  RunResult run;
  bool read = false;
  std::string protocol;
  long long seed = -1;
  std::vector<Listed> listed;
  long long fail = -1;
  long long warn = -1;

  Names outcomes(const std::string& outcome) const {
    Names names;
    for (const Listed& entry : listed)
      if (entry.outcome == outcome) names.insert(entry.name);
    return names;
  }
  const Listed* find(const std::string& name) const {
    for (const Listed& entry : listed)
      if (entry.name == name) return &entry;
    return nullptr;
  }
};

// The string member `name` of `object`; "" when it is missing, null or no
// string.
std::string textOf(const JsonValue& object, const std::string& name) {
  const JsonValue* member = object.member(name);
  return member != nullptr && member->kind == JsonValue::Kind::string ? member->text : "";
}

// The whole-number member `name` of `object`; -1 when there is none.
long long countOf(const JsonValue& object, const std::string& name) {
  const JsonValue* member = object.member(name);
  if (member == nullptr || member->kind != JsonValue::Kind::number ||
      member->text.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoll(member->text);
}

// Runs the tool with --validator, --json and `arguments`, its folder under
// `temporary`, and reads the document it wrote; a document that is not
// there or not of the shape fails the calling test.
Verification verifyValidator(const std::vector<std::string>& arguments,
                             const TempDir& temporary) {
  RunSetup setup;
  setup.arguments = {"--validator", "--json"};
  setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.hangGuardMs = 120000;
  Verification verification;
  verification.run = intcheck::testing::runProgram(kVerify, setup);
  std::string error;
  const std::optional<JsonValue> document = parseJson(verification.run.standardOutput, &error);
  if (!document || document->kind != JsonValue::Kind::object) {
    ADD_FAILURE() << "no JSON document: " << error << "\n" << verification.run.standardError;
    return verification;
  }
  verification.protocol = textOf(*document, "protocol");
  verification.seed = countOf(*document, "seed");
  verification.fail = countOf(*document, "fail");
  verification.warn = countOf(*document, "warn");
  const JsonValue* probes = document->member("probes");
  if (probes == nullptr || probes->kind != JsonValue::Kind::array) {
    ADD_FAILURE() << "no array \"probes\"";
    return verification;
  }
  for (const JsonValue& item : probes->items)
    verification.listed.push_back(Listed{textOf(item, "name"), textOf(item, "expected"),
                                         textOf(item, "verdict"), textOf(item, "outcome"),
                                         textOf(item, "report")});
  verification.read = true;
  return verification;
}

// One way of making format_validator faulty, and what the tool must flag.
struct Case {
  // The test's name, read by the name generator of INSTANTIATE_TEST_SUITE_P.
  // cppcheck-suppress unusedStructMember
  std::string label;
  // format_validator's option words; "{marks}" stands for a fresh folder.
  std::vector<std::string> words;
  std::vector<std::string> options;  // more of the tool's arguments
  Names fails;
  Names warns;
  // Probes and the verdict each must get; "failed-on-kattis" is "undefined
  // status" but on Kattis, where any other status is a failure.
  std::map<std::string, std::string> verdicts = {};
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // Strict: nothing flagged, so that each fault below is all that its
      // validator is flagged for; the valid files accepted, every probe made
      // from them rejected.
      {"Strict", {}, {}, {}, {},
       {{"accept:file:1", "accepted"}, {"accept:file:2", "accepted"},
        {"reject:crlf", "rejected"}, {"reject:bound:2", "rejected"},
        {"survive:huge", "rejected"}, {"steady", "accepted"}}},
      {"AcceptsTrailingSpaces", {"trailing-spaces"}, {}, {"reject:trailing-space",
       "reject:trailing-space:2"}, {}, {{"reject:trailing-space:2", "accepted"}}},
      {"AcceptsNoFinalNewline", {"no-final-newline"}, {}, {},
       {"reject:no-final-newline", "reject:no-final-newline:2"},
       {{"reject:no-final-newline", "accepted"}}},
      // --strict makes a WARN end the tool with status 1.
      {"AcceptsNoFinalNewlineStrict", {"no-final-newline"}, {"--strict"}, {},
       {"reject:no-final-newline", "reject:no-final-newline:2"}},
      {"CrashesOnALongInput", {"fixed-buffer"}, {}, {"survive:huge", "survive:huge:2"}, {},
       {{"survive:huge", "crashed"}, {"survive:huge:2", "crashed"}}},
      {"UndefinedStatusOnEmpty", {"exit-3-on-empty"}, {}, {"reject:empty", "protocol:status"},
       {}, {{"reject:empty", "failed-on-kattis"}}},
      // A hang also takes more than a quarter of the time limit.
      {"HangsOnABom", {"hangs-on-bom"}, {"--time-limit", "1"}, {"reject:bom", "reject:bom:2"},
       {"protocol:slow"}, {{"reject:bom", "timeout"}}},
      // The first valid file again gets another verdict.
      {"RemembersInputs", {"remembers", "{marks}"}, {}, {"steady"}, {},
       {{"accept:file:1", "accepted"}, {"steady", "rejected"}}},
  };
  return all;
}

struct CaseRun {
  const Case* row;
  std::string protocol;
};

void PrintTo(const CaseRun& run, std::ostream* out) {
  *out << run.row->label << " (" << run.protocol << ")";
}

// The program of format_validator built for `protocol`.
std::string validatorFor(const std::string& protocol) {
  return builtProgram(protocol == "native" ? "format_validator" : "format_validator-" + protocol);
}

class FaultyValidators : public ::testing::TestWithParam<CaseRun> {};

TEST_P(FaultyValidators, FlagsExactlyTheFault) {
  const Case& row = *GetParam().row;
  const std::string& protocol = GetParam().protocol;
  TempDir files, marks, temporary;
  std::vector<std::string> arguments = {"--protocol", protocol};
  for (std::size_t i = 0; i < kValid.size(); ++i)
    arguments.insert(arguments.end(),
                     {"--valid", files.write("valid-" + std::to_string(i + 1), kValid[i])});
  for (const std::string& word : row.words)
    arguments.insert(arguments.end(), {"--option", word == "{marks}" ? marks.path() : word});
  arguments.insert(arguments.end(), row.options.begin(), row.options.end());
  arguments.push_back(validatorFor(protocol));
  const Verification verification = verifyValidator(arguments, temporary);
  ASSERT_TRUE(verification.read);
  EXPECT_EQ(verification.protocol, protocol);
  EXPECT_EQ(verification.seed, 20240601);

  // Every probe once, in order, and the findings after them.
  std::vector<std::string> probes;
  for (const Listed& entry : verification.listed)
    if (entry.name.rfind("protocol:", 0) != 0) probes.push_back(entry.name);
  EXPECT_EQ(probes, everyProbe());
  EXPECT_EQ(verification.outcomes("FAIL"), row.fails);
  EXPECT_EQ(verification.outcomes("WARN"), row.warns);
  Names skipped;
  for (const auto& [name, why] : kSkipped) skipped.insert(name);
  EXPECT_EQ(verification.outcomes("SKIP"), skipped);
  for (const auto& [name, why] : kSkipped) {
    const Listed* entry = verification.find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->report, why) << name;
    EXPECT_EQ(entry->verdict, "") << name;
  }
  for (const auto& [name, verdict] : row.verdicts) {
    const Listed* entry = verification.find(name);
    ASSERT_NE(entry, nullptr) << name;
    const std::string expected = verdict != "failed-on-kattis" ? verdict
                                 : protocol == "kattis"        ? "failed"
                                                               : "undefined status";
    EXPECT_EQ(entry->verdict, expected) << name;
  }
  // What each probe expects of the validator: accept:file and the first
  // run of the valid file accepted, reject: rejected, survive: either.
  for (const Listed& entry : verification.listed) {
    const std::string expected = entry.name.rfind("reject:", 0) == 0    ? "rejected"
                                 : entry.name.rfind("survive:", 0) == 0 ? "either"
                                                                        : "accepted";
    if (entry.name.rfind("protocol:", 0) != 0) {
      EXPECT_EQ(entry.expected, expected) << entry.name;
    }
  }
  // The strict validator's reasons reach the report, from standard error.
  if (row.label == "Strict") {
    const Listed* empty = verification.find("reject:empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->report, "expected an integer\n");
  }

  EXPECT_EQ(verification.fail, static_cast<long long>(row.fails.size()));
  EXPECT_EQ(verification.warn, static_cast<long long>(row.warns.size()));
  const bool strict = !row.options.empty() && row.options.front() == "--strict";
  EXPECT_EQ(verification.run.exitStatus,
            !row.fails.empty() || (strict && !row.warns.empty()) ? 1 : 0);
  EXPECT_EQ(verification.run.standardError, "");
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "the tool left files in its TMPDIR";
}

std::vector<CaseRun> caseRuns() {
  std::vector<CaseRun> runs;
  for (const Case& row : cases())
    for (const std::string& protocol : kValidatorProtocols) runs.push_back({&row, protocol});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyValidators, ::testing::ValuesIn(caseRuns()),
                         [](const ::testing::TestParamInfo<CaseRun>& info) {
                           return info.param.row->label + "_" + info.param.protocol;
                         });

// A probe whose bytes a valid file has, or an earlier probe, is skipped and
// says which: a second valid file equal to the first, and one without a
// final line feed, whose reject:no-final-newline cannot be made.
TEST(ValidatorProbing, SkipsWhatAValidFileOrAnEarlierProbeHolds) {
  TempDir files, temporary;
  const Verification verification = verifyValidator(
      {"--valid", files.write("a", "1 2\n"), "--valid", files.write("b", "1 2\n"), "--valid",
       files.write("c", "1 2"), "--option", "no-final-newline", validatorFor("native")},
      temporary);
  ASSERT_TRUE(verification.read);
  const std::map<std::string, std::string> reports = {
      {"accept:file:2", "same bytes as accept:file:1"},
      // From the second file every probe is the first file's.
      {"reject:crlf:2", "same bytes as reject:crlf"},
      {"survive:huge:2", "same bytes as survive:huge"},
      // The third file is the first one's reject:no-final-newline.
      {"reject:no-final-newline", "same bytes as accept:file:3"},
      {"reject:no-final-newline:3", "the file does not end in a line feed"},
      {"reject:crlf:3", "the file has no line feed"},
      {"survive:huge:3", "same bytes as survive:huge"}};
  for (const auto& [name, report] : reports) {
    const Listed* entry = verification.find(name);
    ASSERT_NE(entry, nullptr) << name;
    EXPECT_EQ(entry->outcome, "SKIP") << name;
    EXPECT_EQ(entry->report, report) << name;
  }
  EXPECT_EQ(verification.outcomes("FAIL"), Names{});
  EXPECT_EQ(verification.run.exitStatus, 0);
}

// --seed chooses the random bytes, and the list and the document say which
// seed a run drew from.
TEST(ValidatorProbing, SaysItsSeed) {
  TempDir files, temporary;
  const std::vector<std::string> arguments = {"--seed", "7", "--valid",
                                              files.write("valid", kValid[0]),
                                              validatorFor("native")};
  EXPECT_EQ(verifyValidator(arguments, temporary).seed, 7);
  RunSetup setup;
  setup.arguments = {"--validator"};
  setup.arguments.insert(setup.arguments.end(), arguments.begin(), arguments.end());
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.hangGuardMs = 120000;
  const RunResult run = intcheck::testing::runProgram(kVerify, setup);
  EXPECT_EQ(run.exitStatus, 0);
  for (const std::string name : {"reject:random ", "reject:printable ", "reject:junk-after "}) {
    std::istringstream lines(run.standardOutput);
    bool found = false;
    for (std::string line; std::getline(lines, line);)
      found = found || (line.rfind(name, 0) == 0 && line.find("[seed 7]") != std::string::npos);
    EXPECT_TRUE(found) << name << "in\n" << run.standardOutput;
  }
}

// What has no meaning for a validator, and a validator or valid file that
// is not there, end the tool with status 2 and a word on standard error; a
// bad command line shows both usage lines.
TEST(ValidatorProbing, RefusesWhatHasNoMeaning) {
  TempDir files;
  const std::string valid = files.write("valid", kValid[0]);
  const std::string validator = validatorFor("native");
  const struct {
    std::vector<std::string> arguments;
    std::string said;
  } commands[] = {
      {{"--validator", "--protocol", "cms", "--valid", valid, validator},
       "--protocol cms: CMS runs no input validator"},
      {{"--validator", "--protocol", "domjudge", "--valid", valid, validator},
       "--protocol domjudge: DOMjudge runs no input validator"},
      {{"--validator", "--one-answer", "--valid", valid, validator},
       "--one-answer has no meaning with --validator"},
      {{"--validator", validator}, "--validator needs at least one --valid file"},
      {{"--validator", "--valid", valid, "--accepted", valid, validator},
       "--accepted and --rejected are outputs for a checker"},
      {{"--validator", "--valid", valid, validator, valid},
       "--validator takes one name, the PROGRAM; 2 were given"},
      {{"--valid", valid, validator, valid, valid}, "--valid is an input for --validator"},
      {{"--validator", "--valid", files.file("missing"), validator}, "cannot read"},
      {{"--validator", "--valid", valid, files.file("missing")}, "no such validator: "},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(::testing::PrintToString(command.arguments));
    TempDir temporary;
    RunSetup setup;
    setup.arguments = command.arguments;
    setup.environment = {"TMPDIR=" + temporary.path()};
    setup.hangGuardMs = 60000;
    const RunResult run = intcheck::testing::runProgram(kVerify, setup);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_NE(run.standardError.find(command.said), std::string::npos) << run.standardError;
    const bool usage =
        command.said.rfind("cannot", 0) != 0 && command.said.rfind("no such", 0) != 0;
    if (usage) {
      EXPECT_NE(run.standardError.find("CHECKER INPUT ANSWER"), std::string::npos);
      EXPECT_NE(run.standardError.find("--valid FILE... "), std::string::npos);
    }
    EXPECT_TRUE(fs::is_empty(temporary.path())) << "the tool left files in its TMPDIR";
  }
}

// The --validator example of intcheck-verify(1) says what the tool gives:
// run as the page names its files, with the validator it describes (the
// strict one that lets a space before the line end pass), it lists the
// probes the page lists after its filter, then the page's summary line, and
// ends with status 1 for the FAIL.
TEST(ValidatorProbing, ManualPageExampleShowsWhatTheToolGives) {
  std::vector<std::string> example;
  {
    std::ifstream page(std::string(INTCHECK_SOURCE_DIR) + "/docs/man/intcheck-verify.1");
    std::vector<std::string> block;
    bool inExample = false;
    for (std::string line; std::getline(page, line);) {
      if (line == ".EX" || line == ".EE") {
        inExample = line == ".EX";
        if (!inExample && example.empty()) {
          for (const std::string& shown : block)
            if (shown.find("--validator") != std::string::npos) example = block;
        }
        block.clear();
        continue;
      }
      if (!inExample) continue;
      for (const auto& [escape, plain] : {std::pair<std::string, std::string>{"\\-", "-"},
                                          {"\\&", ""}})
        for (std::size_t at; (at = line.find(escape)) != std::string::npos;)
          line.replace(at, escape.size(), plain);
      block.push_back(line);
    }
  }
  ASSERT_FALSE(example.empty()) << "the page has no --validator example";

  TempDir files, temporary;
  const std::string validate = files.file("validate");
  {
    std::ofstream script(validate);
    script << "#!/bin/sh\nINTCHECK_OPTIONS=trailing-spaces exec " << validatorFor("native")
           << " \"$@\"\n";
  }
  ASSERT_EQ(::chmod(validate.c_str(), 0755), 0);
  std::map<std::string, std::string> named = {{"./validate", validate}};
  RunSetup setup;
  std::string filter;
  Names shownProbes;
  std::string shownSummary;
  const std::regex probeLine("([a-z]+:[a-z0-9:-]+) .*");
  const std::regex summary("[0-9]+ FAIL, [0-9]+ WARN");
  for (std::size_t i = 0; i < example.size(); ++i) {
    const std::string& line = example[i];
    std::smatch match;
    if (line.rfind("$ cat ", 0) == 0 && i + 1 < example.size()) {
      named[line.substr(6)] = files.write(line.substr(6), example[i + 1] + "\n");
    } else if (line.rfind("$ intcheck-verify ", 0) == 0) {
      const std::size_t bar = line.find(" | ");
      filter = bar == std::string::npos ? "" : line.substr(bar + 3);
      std::istringstream words(line.substr(18, bar == std::string::npos ? bar : bar - 18));
      for (std::string word; words >> word;)
        setup.arguments.push_back(named.count(word) ? named[word] : word);
    } else if (std::regex_match(line, match, probeLine)) {
      shownProbes.insert(match[1]);
    } else if (std::regex_match(line, summary)) {
      shownSummary = line;
    }
  }
  ASSERT_EQ(filter, "grep -v PASS");
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.hangGuardMs = 120000;
  const RunResult run = intcheck::testing::runProgram(kVerify, setup);
  std::vector<std::string> listed;
  Names probes;
  std::istringstream text(run.standardOutput);
  for (std::string line; std::getline(text, line);) {
    listed.push_back(line);
    std::smatch match;
    if (line.find("PASS") == std::string::npos && std::regex_match(line, match, probeLine))
      probes.insert(match[1]);
  }
  ASSERT_FALSE(listed.empty()) << run.standardError;
  EXPECT_EQ(listed.back(), shownSummary);
  EXPECT_EQ(probes, shownProbes);
  EXPECT_EQ(run.exitStatus, 1);
}

}  // namespace
