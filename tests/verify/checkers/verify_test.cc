// SPDX-License-Identifier: MIT
// intcheck-verify end to end: the built tool run with --json on checkers
// made faulty on purpose, each in every protocol, and on the project's own
// programs. Each run is judged by the probes it flags: the names that FAIL
// and the names that WARN must be exactly the ones the checker's fault
// calls for, and the exit status must follow (1 when anything FAILs, else
// 0). The tool's own errors end with status 2.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"
#include "tests/verify/checkers/json_document.h"

namespace {

using intcheck::testing::builtProgram;
using intcheck::testing::canRunAsNobody;
using intcheck::testing::JsonValue;
using intcheck::testing::parseJson;
using intcheck::testing::readFile;
using intcheck::testing::RunResult;
using intcheck::testing::RunSetup;
using intcheck::testing::TempDir;

namespace fs = std::filesystem;

using Names = std::set<std::string>;

const std::string kVerify = builtProgram("intcheck-verify");
const std::string kExamples = std::string(INTCHECK_SOURCE_DIR) + "/examples/accepted";
const std::string kJudges = INTCHECK_JUDGES_DIR;
// The words of a text split on spaces, in order; "" gives none.
std::vector<std::string> wordsOf(const std::string& text) {
  std::istringstream in(text);
  return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}
// The build's protocols (cmake/IntcheckProtocols.cmake), in which every
// faulty checker and every program of the project is built.
const std::vector<std::string> kProtocols = wordsOf(INTCHECK_PROTOCOL_NAMES);
// True when the project's programs carry the sanitizers, which reserve more
// address space than any memory limit of the tool: then none of them can
// start under the tool. The faulty checkers never carry them.
constexpr bool kProgramsSanitized = INTCHECK_SANITIZED;

// Every probe a run lists (run or skipped) when the right output holds an
// integer token, besides one accept:file and one reject:file per file given.
const Names kEveryProbe = {
    "accept:right",        "lenient:no-final-newline", "lenient:extra-newline",
    "lenient:crlf",        "lenient:trailing-spaces",  "lenient:blank-line",
    "reject:empty",        "reject:whitespace",        "reject:random",
    "reject:nul",          "reject:nul-last",          "should:last-removed",
    "should:extra-token",  "should:glued",             "should:first-changed",
    "should:doubled",      "should:overflow",
    "survive:digits",      "survive:whitespace",       "survive:tokens",
    "survive:bytes",       "survive:line",             "survive:bom",
    "steady"};

// The lenient probes: an empty line more at the end (lenient:extra-newline)
// and a line of a space more (lenient:blank-line) are different bytes.
const Names kLenientRun = {"lenient:no-final-newline", "lenient:extra-newline", "lenient:crlf",
                           "lenient:trailing-spaces", "lenient:blank-line"};

// One probe as the document lists it.
struct Probe {
  std::string name;  // accept:file:N and reject:file:N read as accept:file, reject:file
  std::string expected;
  std::string verdict;
  std::string outcome;
  std::string report;
};

// One run of the tool: how it ended, and the document it wrote when it
// wrote a valid one.
struct Verification {
  RunResult run;
  bool read = false;  // the document was valid JSON of the expected shape
  std::string checker;
  std::string protocol;
  std::vector<Probe> probes;
  long long fail = -1;
  long long warn = -1;

  // The names of the probes whose outcome is `outcome`.
  Names outcomes(const std::string& outcome) const {
    Names names;
    for (const Probe& listed : probes)
      if (listed.outcome == outcome) names.insert(listed.name);
    return names;
  }
  // The probe named `name`; nullptr when none is listed.
  const Probe* find(const std::string& name) const {
    for (const Probe& listed : probes)
      if (listed.name == name) return &listed;
    return nullptr;
  }
};

// A probe name with a file's number dropped: accept:file:2 is accept:file.
std::string familyName(const std::string& name) {
  for (const std::string prefix : {"accept:file:", "reject:file:"})
    if (name.rfind(prefix, 0) == 0) return prefix.substr(0, prefix.size() - 1);
  return name;
}

// Checks of the document's shape: each fault fails the calling test and is
// remembered, so that a document of another shape is not judged further.
class ShapeCheck {
 public:
  bool ok() const { return ok_; }

  void expect(bool holds, const std::string& what) {
    if (holds) return;
    ADD_FAILURE() << what;
    ok_ = false;
  }

  // The string member `name` of `object`; "" when it is missing or no
  // string, or null where `nullAllowed`.
  std::string text(const JsonValue& object, const std::string& name, bool nullAllowed = false) {
    const JsonValue* member = object.member(name);
    const bool found = member != nullptr && member->kind == JsonValue::Kind::string;
    expect(found || (nullAllowed && member != nullptr && member->kind == JsonValue::Kind::null),
           "no string \"" + name + "\"");
    return found ? member->text : "";
  }

  // The whole-number member `name` of `object`; -1 when it is missing or not
  // a whole number.
  long long count(const JsonValue& object, const std::string& name) {
    const JsonValue* member = object.member(name);
    const bool found = member != nullptr && member->kind == JsonValue::Kind::number &&
                       member->text.find_first_not_of("0123456789") == std::string::npos;
    expect(found, "no count \"" + name + "\"");
    return found ? std::stoll(member->text) : -1;
  }

 private:
  bool ok_ = true;
};

// Reads the document on the run's standard output into `verification`,
// failing the calling test at any departure from its shape: an object with
// checker, protocol, probes, fail and warn, each probe an object with
// exactly name, expected, verdict, outcome, seconds, peak_kib and report,
// its words from their lists.
void readDocument(Verification* verification) {
  std::string error;
  const std::optional<JsonValue> document = parseJson(verification->run.standardOutput, &error);
  if (!document) {
    ADD_FAILURE() << "standard output is no JSON document: " << error << "\n"
                  << verification->run.standardOutput.substr(0, 2000);
    return;
  }
  ShapeCheck shape;
  shape.expect(document->kind == JsonValue::Kind::object, "the document is no object");
  verification->checker = shape.text(*document, "checker");
  verification->protocol = shape.text(*document, "protocol");
  verification->fail = shape.count(*document, "fail");
  verification->warn = shape.count(*document, "warn");
  const JsonValue* probes = document->member("probes");
  shape.expect(probes != nullptr && probes->kind == JsonValue::Kind::array,
               "no array \"probes\"");
  if (!shape.ok()) return;
  const Names expectedWords = {"accepted", "rejected", "either"};
  const Names verdictWords = {"accepted", "wrong answer",     "presentation error",
                              "partial",  "rejected",         "failed",
                              "crashed",  "timeout",          "memory limit",
                              "undefined status", "output limit"};
  const Names outcomeWords = {"PASS", "WARN", "FAIL", "SKIP"};
  const Names probeMembers = {"name",    "expected", "verdict", "outcome",
                              "seconds", "peak_kib", "report"};
  for (const JsonValue& item : probes->items) {
    shape.expect(item.kind == JsonValue::Kind::object, "a probe that is no object");
    Names members;
    for (const auto& member : item.members) members.insert(member.name);
    shape.expect(members == probeMembers,
                 "a probe's members are " + ::testing::PrintToString(members));
    Probe probe;
    probe.name = familyName(shape.text(item, "name"));
    probe.outcome = shape.text(item, "outcome");
    shape.expect(outcomeWords.count(probe.outcome) == 1, probe.name + ": " + probe.outcome);
    // A skipped probe was never run: it may have null for a verdict and
    // for its figures.
    const bool skipped = probe.outcome == "SKIP";
    probe.expected = shape.text(item, "expected");
    probe.verdict = shape.text(item, "verdict", skipped);
    probe.report = shape.text(item, "report");
    for (const char* number : {"seconds", "peak_kib"}) {
      const JsonValue* member = item.member(number);
      shape.expect(member != nullptr && (member->kind == JsonValue::Kind::number ||
                                         (skipped && member->kind == JsonValue::Kind::null)),
                   probe.name + " has no number " + number);
    }
    shape.expect(expectedWords.count(probe.expected) == 1, probe.name + ": " + probe.expected);
    if (!skipped)
      shape.expect(verdictWords.count(probe.verdict) == 1, probe.name + ": " + probe.verdict);
    verification->probes.push_back(probe);
  }
  verification->read = shape.ok();
}

// Runs the tool with `arguments` and --json, its temporary folders under
// `temporary` (as TMPDIR), as nobody when `asNobody`, and reads what it
// wrote.
Verification verify(std::vector<std::string> arguments, const TempDir& temporary,
                    bool asNobody = false) {
  arguments.insert(arguments.begin(), "--json");
  RunSetup setup;
  setup.asNobody = asNobody;
  setup.arguments = arguments;
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.hangGuardMs = 120000;
  Verification verification;
  verification.run = intcheck::testing::runProgram(kVerify, setup);
  if (verification.run.signal != 0) {
    ADD_FAILURE() << "intcheck-verify ended by signal " << verification.run.signal;
    return verification;
  }
  readDocument(&verification);
  return verification;
}

// What every finished run must show whatever the checker: the probes listed
// once each (every one of kEveryProbe, and one accept:file and reject:file
// per file given), each expecting what its family expects, the counts and
// the exit status following the outcomes, `protocol` named, and the
// tool's temporary folders gone.
void expectWholeRun(const Verification& verification, const std::string& protocol,
                    std::size_t acceptedFiles, std::size_t rejectedFiles,
                    const TempDir& temporary) {
  ASSERT_TRUE(verification.read) << "standard error: " << verification.run.standardError;
  EXPECT_EQ(verification.protocol, protocol);
  std::map<std::string, std::size_t> listed;
  for (const Probe& probe : verification.probes) ++listed[probe.name];
  for (const std::string& name : kEveryProbe) EXPECT_EQ(listed[name], 1u) << name;
  EXPECT_EQ(listed["accept:file"], acceptedFiles);
  EXPECT_EQ(listed["reject:file"], rejectedFiles);
  for (const auto& [name, times] : listed) {
    EXPECT_TRUE(kEveryProbe.count(name) || name == "accept:file" || name == "reject:file" ||
                name.rfind("protocol:", 0) == 0)
        << "an unknown probe " << name;
    if (name.rfind("protocol:", 0) == 0) {
      EXPECT_EQ(times, 1u) << name << " is counted once";
    }
  }
  const std::map<std::string, std::string> familyExpects = {
      {"accept:", "accepted"}, {"lenient:", "accepted"}, {"reject:", "rejected"},
      {"should:", "rejected"}, {"survive:", "either"}};
  long long fails = 0, warns = 0;
  for (const Probe& probe : verification.probes) {
    fails += probe.outcome == "FAIL";
    warns += probe.outcome == "WARN";
    if (probe.outcome == "SKIP") {
      EXPECT_NE(probe.name, "accept:right") << "the right output is always run";
      continue;
    }
    for (const auto& [prefix, expected] : familyExpects)
      if (probe.name.rfind(prefix, 0) == 0) {
        EXPECT_EQ(probe.expected, expected) << probe.name;
      }
  }
  EXPECT_EQ(verification.fail, fails);
  EXPECT_EQ(verification.warn, warns);
  EXPECT_EQ(verification.run.exitStatus, fails > 0 ? 1 : 0);
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "the tool left files in its TMPDIR";
}

// A check on the verdict of one probe: any of `verdicts`, words of the
// native protocol's kind that each protocol's reading turns into its own.
struct VerdictCheck {
  std::string probe;
  std::vector<std::string> verdicts;
};

// The verdicts the document may show in `protocol` for the verdict `word`:
// Kattis and CMS do not tell a wrong answer from a presentation error, and
// on Kattis a status other than 42 or 43 is a judge error, a failure.
Names verdictsIn(const std::string& protocol, const std::string& word) {
  const bool bare = protocol == "kattis" || protocol == "cms";
  if (bare && (word == "wrong answer" || word == "presentation error")) return {"rejected"};
  if (protocol == "kattis" && word == "undefined status") return {"undefined status", "failed"};
  return {word};
}

// A check on the report of one probe (of some probe, when `probe` is
// empty): it holds `part`.
struct ReportCheck {
  std::string probe;
  std::string part;
};

// One faulty (or sound) checker run by the tool, and what the tool must
// flag on it.
struct Case {
  // The test's name, read by the name generator of INSTANTIATE_TEST_SUITE_P.
  // cppcheck-suppress unusedStructMember
  std::string label;
  std::string checker;  // the target; protocol programs get -kattis, -cms, -ejudge
  std::string input;
  std::string answer;
  std::vector<std::string> accepted;  // contents of --accepted files
  std::vector<std::string> rejected;  // contents of --rejected files
  std::vector<std::string> options;   // more of the tool's arguments
  Names fails;
  Names warns;
  std::vector<VerdictCheck> verdicts = {};
  std::vector<ReportCheck> reports = {};
  std::vector<std::string> protocols = kProtocols;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      // The sound comparator: nothing flagged, so that each fault below is
      // all that its checker is flagged for. Its reports reach the document
      // from wherever each protocol keeps them.
      {"SoundTokens", "sound_tokens", "2 3\n", "5\n", {}, {}, {}, {}, {},
       {{"accept:right", {"accepted"}}, {"reject:empty", {"presentation error"}},
        {"should:first-changed", {"wrong answer"}}},
       {{"reject:empty", "the output ends after 0 of 1 tokens"},
        {"should:first-changed", "token 1 differs from the answer"}}},
      // Must accept: the right output itself, and each --accepted file
      // after the first (the first is the right output).
      {"RejectsTheAnswerCopy", "faulty_rejects_copy", "2 3\n", "5\n", {}, {}, {},
       {"accept:right"}, {},
       {{"accept:right", {"wrong answer"}}}},
      // A token comparison for a problem with other right outputs ("print two
      // numbers whose sum is N": 1 4 as well as the answer's 2 3).
      {"RejectsAnotherRightOutput", "sound_tokens", "5\n", "2 3\n", {"2 3\n", "1 4\n"}, {}, {},
       {"accept:file"}, {}},
      // Lenient: exact bytes refuse every harmless change of blanks.
      {"ComparesBytes", "faulty_exact_bytes", "2 3\n", "5\n", {}, {}, {}, {}, kLenientRun,
       {{"lenient:crlf", {"wrong answer"}}}},
      // Must reject, and should reject (FAIL with --one-answer).
      {"AcceptsAll", "faulty_accepts_all", "2 3\n", "7 7\n", {}, {"7 8\n"}, {},
       {"reject:empty", "reject:whitespace", "reject:random", "reject:nul", "reject:nul-last",
        "reject:file"},
       {"should:last-removed", "should:extra-token", "should:glued", "should:first-changed",
        "should:doubled", "should:overflow"},
       {{"reject:random", {"accepted"}}}},
      {"AcceptsAllOneAnswer", "faulty_accepts_all", "2 3\n", "7 7\n", {}, {"7 8\n"},
       {"--one-answer"},
       {"reject:empty", "reject:whitespace", "reject:random", "reject:nul", "reject:nul-last",
        "reject:file", "should:last-removed", "should:extra-token", "should:glued",
        "should:first-changed", "should:doubled", "should:overflow"},
       {}},
      {"ComparesCStrings", "faulty_c_strings", "2 3\n", "5\n", {}, {}, {}, {"reject:nul"}, {},
       {{"reject:nul", {"accepted"}}}},
      // Junk after the last token reaches it no more than the last token.
      {"ComparesTheFirstToken", "faulty_first_token", "2 3\n", "7 7\n", {}, {}, {},
       {"reject:nul-last"},
       {"should:last-removed", "should:extra-token", "should:glued", "should:doubled"}},
      {"ComparesTheFirstTokenOneAnswer", "faulty_first_token", "2 3\n", "7 7\n", {}, {},
       {"--one-answer"},
       {"reject:nul-last", "should:last-removed", "should:extra-token", "should:glued",
        "should:doubled"},
       {}},
      // Reading integers as scanf does never looks past the last one.
      {"ReadsWithScanf", "faulty_scanf", "2 3\n", "1 2 3\n", {}, {}, {}, {"reject:nul-last"},
       {"should:extra-token", "should:glued"}, {{"reject:nul-last", {"accepted"}}}},
      {"ReadsWithScanfOneAnswer", "faulty_scanf", "2 3\n", "1 2 3\n", {}, {}, {"--one-answer"},
       {"reject:nul-last", "should:extra-token", "should:glued"}, {},
       {{"should:glued", {"accepted"}}}},
      {"IgnoresExtraTokens", "faulty_answer_prefix", "2 3\n", "7 7\n", {}, {}, {}, {},
       {"should:extra-token", "should:doubled"}},
      {"ReadsThirtyTwoBits", "faulty_int32", "2 3\n", "7 7\n", {}, {}, {}, {},
       {"should:overflow"}},
      // Must survive: a crash, a hang, memory without bound. A hang also
      // takes more than a quarter of the time limit.
      {"CrashesOnALongLine", "faulty_line_buffer", "2 3\n", "5\n", {}, {}, {},
       {"survive:digits", "survive:line"}, {},
       {{"survive:digits", {"crashed"}}, {"survive:line", {"crashed"}}}},
      {"HangsOnHighBytes", "faulty_hangs", "2 3\n", "5\n", {}, {}, {"--time-limit", "2"},
       {"reject:random", "survive:bytes", "survive:bom"}, {"protocol:slow"},
       {{"survive:bytes", {"timeout"}}, {"survive:bom", {"timeout"}}},
       {{"protocol:slow", "reject:random"}}},
      {"TakesMemoryWithoutBound", "faulty_memory", "2 3\n", "5\n", {}, {},
       {"--memory-limit", "64"},
       {"survive:digits", "survive:whitespace", "survive:tokens", "survive:bytes",
        "survive:line"},
       {},
       {{"survive:digits", {"memory limit", "crashed"}}}},
      // Four busy threads take processor time four times as fast as the
      // wall clock: still a timeout at the wall-clock limit, no crash.
      {"KeepsThreadsBusy", "faulty_threads", "2 3\n", "5\n", {}, {}, {"--time-limit", "1"},
       {"reject:empty"}, {"protocol:slow"}, {{"reject:empty", {"timeout"}}}},
      // Files without bound: the file-size limit, twice the output limit,
      // ends the checker (SIGXFSZ), or fails its writes when it ignores
      // SIGXFSZ; either is the output limit, the checker's fault.
      {"WritesWithoutBound", "faulty_writes_much", "2 3\n", "5\n", {}, {}, {},
       {"reject:empty", "reject:whitespace", "should:last-removed", "survive:whitespace"},
       {"protocol:report-length"},
       {{"reject:empty", {"output limit"}}, {"reject:whitespace", {"output limit"}},
        {"survive:whitespace", {"output limit"}}}},
      // Steady: the same output twice more gets another verdict.
      {"RemembersOutputs", "faulty_remembers", "2 3\n", "5\n", {}, {}, {}, {"steady"}, {}},
      // The protocol's own faults.
      {"UndefinedStatus", "faulty_status", "2 3\n", "7 7\n", {}, {}, {},
       {"reject:empty", "reject:whitespace", "survive:whitespace", "protocol:status"}, {},
       {{"reject:empty", {"undefined status"}}},
       // Each protocol finding names the first probe that shows it.
       {{"protocol:status", "reject:empty"}}},
      {"RejectsSilently", "faulty_silent", "2 3\n", "5\n", {}, {}, {}, {},
       {"protocol:no-report"}, {}, {{"protocol:no-report", "reject:empty"}}},
      {"ReportsRawBytes", "faulty_raw_report", "2 3\n", "5\n", {}, {}, {}, {},
       {"protocol:report-encoding"}, {},
       // Bytes that are not UTF-8 are shown as U+FFFD.
       {{"", "�"}}},
      {"ReportsTooMuch", "faulty_long_report", "2 3\n", "5\n", {}, {}, {}, {},
       {"protocol:report-length"}, {}, {{"protocol:report-length", "reject:empty"}}},
      {"IsSlow", "faulty_slow", "2 3\n", "5\n", {}, {}, {"--time-limit", "2"}, {},
       {"protocol:slow"}, {}, {{"protocol:slow", "reject:empty"}}},
      // Option words reach the checker whole, where the protocol passes
      // them; CMS passes none, so there the checker compares bytes.
      {"TakesOptionWords", "sound_option_words", "2 3\n", "5\n", {}, {},
       {"--option", "compare", "--option", "tokens"}, {}, {}, {}, {},
       {"native", "kattis", "ejudge"}},
      {"TakesNoOptionWordsOnCms", "sound_option_words", "2 3\n", "5\n", {}, {},
       {"--option", "compare", "--option", "tokens"}, {}, kLenientRun, {}, {}, {"cms"}},
      // A problem with many right outputs, whose answer file is no output:
      // the right output comes from --accepted. Changing the first number by
      // one, or adding 2^32 to it, leaves the sum at least N: right outputs
      // too, which only --one-answer calls faults.
      {"ManyRightOutputs", "sound_sum_at_least", "10\n", "2\n", {"30 30\n"}, {}, {}, {},
       {"should:first-changed", "should:overflow"},
       {{"accept:right", {"accepted"}}, {"should:first-changed", {"accepted"}}}},
      {"ManyRightOutputsOneAnswer", "sound_sum_at_least", "10\n", "2\n", {"30 30\n"}, {},
       {"--one-answer"}, {"should:first-changed", "should:overflow"}, {}},
  };
  return all;
}

// The program of `checker` built for `protocol`.
std::string programFor(const std::string& checker, const std::string& protocol) {
  return builtProgram(protocol == "native" ? checker : checker + "-" + protocol);
}

struct CaseRun {
  const Case* row;
  std::string protocol;
};

void PrintTo(const CaseRun& run, std::ostream* out) {
  *out << run.row->checker << " (" << run.protocol << ")";
}

class FaultyCheckers : public ::testing::TestWithParam<CaseRun> {};

TEST_P(FaultyCheckers, FlagsExactlyTheFault) {
  const Case& row = *GetParam().row;
  const std::string& protocol = GetParam().protocol;
  TempDir files, temporary;
  std::vector<std::string> arguments = {"--output-limit", "1"};
  if (protocol != "native") arguments.insert(arguments.end(), {"--protocol", protocol});
  for (std::size_t i = 0; i < row.accepted.size(); ++i)
    arguments.insert(arguments.end(),
                     {"--accepted", files.write("accepted-" + std::to_string(i), row.accepted[i])});
  for (std::size_t i = 0; i < row.rejected.size(); ++i)
    arguments.insert(arguments.end(),
                     {"--rejected", files.write("rejected-" + std::to_string(i), row.rejected[i])});
  arguments.insert(arguments.end(), row.options.begin(), row.options.end());
  const std::string checker = programFor(row.checker, protocol);
  arguments.insert(arguments.end(), {checker, files.write("input.txt", row.input),
                                     files.write("answer.txt", row.answer)});
  const Verification verification = verify(arguments, temporary);
  expectWholeRun(verification, protocol, row.accepted.size(), row.rejected.size(), temporary);
  if (!verification.read) return;
  EXPECT_EQ(verification.checker, checker);
  EXPECT_EQ(verification.outcomes("FAIL"), row.fails);
  EXPECT_EQ(verification.outcomes("WARN"), row.warns);
  for (const VerdictCheck& check : row.verdicts) {
    const Probe* probe = verification.find(check.probe);
    ASSERT_NE(probe, nullptr) << check.probe;
    Names allowed;
    for (const std::string& word : check.verdicts) allowed.merge(verdictsIn(protocol, word));
    EXPECT_TRUE(allowed.count(probe->verdict)) << check.probe << ": " << probe->verdict;
  }
  for (const ReportCheck& check : row.reports) {
    const bool found = std::any_of(
        verification.probes.begin(), verification.probes.end(), [&](const Probe& probe) {
          return (check.probe.empty() || probe.name == check.probe) &&
                 probe.report.find(check.part) != std::string::npos;
        });
    EXPECT_TRUE(found) << "no report of " << (check.probe.empty() ? "any probe" : check.probe)
                       << " holds " << check.part;
  }
  // Words that CMS cannot pass are mentioned once, on one line; otherwise a
  // run whose standard error is no terminal writes nothing there.
  const std::string& said = verification.run.standardError;
  const bool unusedWords =
      protocol == "cms" && std::find(row.options.begin(), row.options.end(), "--option") !=
                               row.options.end();
  if (unusedWords) {
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_TRUE(said.size() > 1 && said.back() == '\n') << said;
  } else {
    EXPECT_EQ(said, "");
  }
}

std::vector<CaseRun> caseRuns() {
  std::vector<CaseRun> runs;
  for (const Case& row : cases())
    for (const std::string& protocol : row.protocols) runs.push_back({&row, protocol});
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultyCheckers, ::testing::ValuesIn(caseRuns()),
                         [](const ::testing::TestParamInfo<CaseRun>& info) {
                           return info.param.row->label + "_" + info.param.protocol;
                         });

// ---- The project's own programs -------------------------------------------

// A program of this project run on the bundled accepted example with
// --one-answer: nothing may FAIL, and nothing WARN but `warns`, each the
// program's documented choice.
struct OwnProgram {
  std::string program;
  std::string protocol;
  std::vector<std::string> options;
  Names warns;
};

void PrintTo(const OwnProgram& row, std::ostream* out) {
  *out << row.program << " " << ::testing::PrintToString(row.options);
}

class OwnPrograms : public ::testing::TestWithParam<OwnProgram> {};

TEST_P(OwnPrograms, PassWithOneAnswer) {
  if (kProgramsSanitized) GTEST_SKIP() << "sanitized programs do not start under a memory limit";
  const OwnProgram& row = GetParam();
  TempDir temporary;
  std::vector<std::string> arguments = {"--output-limit", "1", "--one-answer", "--protocol",
                                        row.protocol};
  arguments.insert(arguments.end(), row.options.begin(), row.options.end());
  arguments.insert(arguments.end(), {builtProgram(row.program), kExamples + "/input.txt",
                                     kExamples + "/answer.txt"});
  const Verification verification = verify(arguments, temporary);
  expectWholeRun(verification, row.protocol, 0, 0, temporary);
  EXPECT_EQ(verification.outcomes("FAIL"), Names{});
  EXPECT_EQ(verification.outcomes("WARN"), row.warns);
}

std::vector<OwnProgram> ownPrograms() {
  std::vector<OwnProgram> rows;
  for (const std::string& protocol : kProtocols) {
    const std::string suffix = protocol == "native" ? "" : "-" + protocol;
    rows.push_back({"intcheck" + suffix, protocol, {}, {}});
    rows.push_back({"intcheck-compare" + suffix, protocol, {}, {}});
    // space_change_sensitive asks for the answer's whitespace byte for byte,
    // so every lenient change is refused; CMS passes no words, and there the
    // comparator keeps its default.
    rows.push_back({"intcheck-compare" + suffix, protocol, {"--option", "space_change_sensitive"},
                    protocol == "cms" ? Names{} : kLenientRun});
    // A tolerance takes no changed number for the right one.
    rows.push_back({"intcheck-compare" + suffix, protocol,
                    {"--option", "float_tolerance", "--option", "1e-6"}, {}});
  }
  return rows;
}

// The comparator with a tolerance, on right outputs whose numbers take
// every form of the grammar: every probe made from them is rejected, so
// nothing FAILs even with --one-answer.
TEST(OwnProgramsWithTolerance, RejectEveryChangedNumber) {
  if (kProgramsSanitized) GTEST_SKIP() << "sanitized programs do not start under a memory limit";
  TempDir files;
  const std::string input = files.write("input.txt", "1\n");
  for (const std::string right :
       {"1.5e-7\n", ".5\n", "9e9\n", "0.0000001 2\n", "123456789012\n", "-2.5E-3 1\n"}) {
    for (const std::string& protocol : {std::string("native"), std::string("kattis")}) {
      SCOPED_TRACE(right + protocol);
      TempDir temporary;
      const Verification verification = verify(
          {"--output-limit", "1", "--one-answer", "--protocol", protocol, "--option",
           "float_tolerance", "--option", "1e-6",
           builtProgram(protocol == "native" ? "intcheck-compare" : "intcheck-compare-kattis"),
           input, files.write("answer.txt", right)},
          temporary);
      expectWholeRun(verification, protocol, 0, 0, temporary);
      EXPECT_EQ(verification.outcomes("FAIL"), Names{});
      EXPECT_EQ(verification.outcomes("WARN"), Names{});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, OwnPrograms, ::testing::ValuesIn(ownPrograms()),
                         [](const ::testing::TestParamInfo<OwnProgram>& info) {
                           std::string name = info.param.program;
                           std::replace(name.begin(), name.end(), '-', '_');
                           if (info.param.protocol == "native") name += "_native";
                           return name + (info.param.options.empty()
                                              ? ""
                                              : "_with_" + info.param.options[1]);
                         });

// The ready Kattis folder of the integer checker: its `run` is started.
TEST(VerifyTool, RunsAKattisFolder) {
  if (kProgramsSanitized) GTEST_SKIP() << "sanitized programs do not start under a memory limit";
  TempDir temporary;
  const std::string folder = kJudges + "/kattis/intcheck/";
  const Verification verification =
      verify({"--output-limit", "1", "--one-answer", "--protocol", "kattis", folder,
              kExamples + "/input.txt", kExamples + "/answer.txt"},
             temporary);
  expectWholeRun(verification, "kattis", 0, 0, temporary);
  EXPECT_EQ(verification.outcomes("FAIL"), Names{});
  EXPECT_EQ(verification.outcomes("WARN"), Names{});
}

// ---- The tool itself ------------------------------------------------------

// Whatever the tool cannot run with ends with status 2 and a word on
// standard error: a checker that is not there (or a folder without `run`),
// an input, answer or example output it cannot read, and a command line it
// does not take, which also shows the usage line (its synopsis ends in
// "CHECKER INPUT ANSWER"). With --json or without.
TEST(VerifyTool, OwnErrorsEndWithStatusTwo) {
  TempDir files;
  const std::string checker = builtProgram("sound_tokens");
  const std::string input = files.write("input.txt", "2 3\n");
  const std::string answer = files.write("answer.txt", "5\n");
  const std::string missing = files.file("missing.txt");
  const std::string folder = files.file("empty-folder");
  fs::create_directory(folder);
  const struct {
    std::vector<std::string> arguments;
    bool usage;
  } commands[] = {
      {{files.file("no-such-checker"), input, answer}, false},
      {{folder, input, answer}, false},
      {{"--protocol", "kattis", folder + "/", input, answer}, false},
      {{checker, missing, answer}, false},
      {{checker, input, missing}, false},
      {{checker, input, folder}, false},
      {{"--accepted", missing, checker, input, answer}, false},
      {{"--rejected", missing, checker, input, answer}, false},
      {{checker, input}, true},
      {{checker, input, answer, answer}, true},
      {{}, true},
      {{"--no-such-option", checker, input, answer}, true},
      {{"--protocol", "DOMjudge", checker, input, answer}, true},
      {{"--option", "language en", checker, input, answer}, true},
      {{"--strict=yes", checker, input, answer}, true},
      {{checker, input, answer, "--protocol"}, true},
      {{"--time-limit", "soon", checker, input, answer}, true},
      {{"--time-limit", "-1", checker, input, answer}, true},
      {{"--memory-limit", "lots", checker, input, answer}, true},
      {{"--output-limit", "1025", checker, input, answer}, true},
      {{"--output-limit", "-1", checker, input, answer}, true},
  };
  for (const auto& command : commands) {
    for (const bool json : {false, true}) {
      std::vector<std::string> arguments = command.arguments;
      if (json) arguments.insert(arguments.begin(), "--json");
      SCOPED_TRACE(::testing::PrintToString(arguments));
      RunSetup setup;
      setup.arguments = arguments;
      setup.hangGuardMs = 60000;
      const RunResult run = intcheck::testing::runProgram(kVerify, setup);
      EXPECT_EQ(run.exitStatus, 2);
      EXPECT_NE(run.standardError, "");
      if (command.usage) {
        EXPECT_NE(run.standardError.find("CHECKER INPUT ANSWER"), std::string::npos)
            << run.standardError;
      }
    }
  }
}

// An answer file that the tool's user may not read: the tool's own error.
// The same run with the file readable goes through.
TEST(VerifyTool, UnreadableAnswerEndsWithStatusTwo) {
  if (!canRunAsNobody()) GTEST_SKIP() << "setpriv cannot run programs as nobody here";
  TempDir files, temporary;
  const std::string answer = files.write("answer.txt", "5\n");
  // The tool, as nobody, makes its own folder there.
  ASSERT_EQ(::chmod(temporary.path().c_str(), 01777), 0);
  RunSetup setup;
  setup.asNobody = true;
  setup.hangGuardMs = 60000;
  setup.environment = {"TMPDIR=" + temporary.path()};
  // The checker too is run by nobody: a copy outside the build tree, which
  // may lie where only root can go.
  setup.arguments = {"--output-limit", "1",
                     intcheck::testing::reachableByNobody(builtProgram("sound_tokens")),
                     files.write("input.txt", "2 3\n"), answer};
  EXPECT_EQ(intcheck::testing::runProgram(kVerify, setup).exitStatus, 0);
  ASSERT_EQ(::chmod(answer.c_str(), 0), 0);
  const RunResult run = intcheck::testing::runProgram(kVerify, setup);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_NE(run.standardError, "");
}

// The list on standard output, without --json, says what the document says:
// a line for each probe with its outcome ("skipped" for one not run), and
// the summary of the counts.
TEST(VerifyTool, ListMatchesTheDocument) {
  TempDir files, temporary;
  const std::vector<std::string> arguments = {
      "--output-limit", "1", builtProgram("faulty_exact_bytes"),
      files.write("input.txt", "2 3\n"), files.write("answer.txt", "5\n")};
  const Verification verification = verify(arguments, temporary);
  ASSERT_TRUE(verification.read);
  RunSetup setup;
  setup.arguments = arguments;
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.hangGuardMs = 120000;
  const RunResult listed = intcheck::testing::runProgram(kVerify, setup);
  EXPECT_EQ(listed.exitStatus, verification.run.exitStatus);
  std::vector<std::string> lines;
  std::istringstream text(listed.standardOutput);
  for (std::string line; std::getline(text, line);)
    if (line.find_first_not_of(" \t\r") != std::string::npos) lines.push_back(line);
  ASSERT_FALSE(lines.empty());
  for (const Probe& probe : verification.probes) {
    if (probe.name.rfind("protocol:", 0) == 0) continue;
    const std::string word = probe.outcome == "SKIP" ? "skipped" : probe.outcome;
    const bool found = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      std::istringstream words(line);
      std::vector<std::string> split{std::istream_iterator<std::string>(words), {}};
      return !split.empty() && familyName(split[0]) == probe.name &&
             std::find(split.begin(), split.end(), word) != split.end();
    });
    EXPECT_TRUE(found) << "no line for " << probe.name << " with " << word;
  }
  EXPECT_NE(lines.back().find(std::to_string(verification.fail) + " FAIL, " +
                              std::to_string(verification.warn) + " WARN"),
            std::string::npos)
      << lines.back();
}

// True when process `pid` runs no more: /proc shows nothing of it, or it has
// ended and waits only to be reaped.
bool ended(const std::string& pid) {
  const std::string stat = readFile("/proc/" + pid + "/stat");
  const std::size_t close = stat.rfind(')');
  return stat.empty() || (close != std::string::npos && close + 2 < stat.size() &&
                          stat[close + 2] == 'Z');
}

// Checks that each of `pids` runs no more, and kills (SIGKILL) those that
// still do, so that a failing run leaves nothing behind either.
void expectEnded(const std::vector<std::string>& pids) {
  for (const std::string& pid : pids) {
    EXPECT_TRUE(ended(pid)) << "process " << pid << " still runs";
    if (!ended(pid)) ::kill(static_cast<pid_t>(std::stol(pid)), SIGKILL);
  }
}

// The process ids named by the files `prefix`<id> in `folder`.
std::vector<std::string> markedProcesses(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> pids;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) pids.push_back(name.substr(prefix.size()));
  }
  return pids;
}

// A checker that leaves a process of its own outside its process group, on
// every run: nothing of it is left running once the tool is done, and the
// run is judged as the sound comparison it otherwise is. The input names
// the folder where the checker leaves its marks.
TEST(VerifyTool, LeavesNothingRunning) {
  TempDir files, marks, temporary;
  const Verification verification =
      verify({"--output-limit", "1", builtProgram("faulty_escapes"),
              files.write("input.txt", marks.path() + "\n"), files.write("answer.txt", "5\n")},
             temporary);
  expectWholeRun(verification, "native", 0, 0, temporary);
  EXPECT_EQ(verification.outcomes("FAIL"), Names{});
  EXPECT_EQ(verification.outcomes("WARN"), Names{});
  const std::vector<std::string> escaped = markedProcesses(marks.path(), "escaped-");
  EXPECT_FALSE(escaped.empty()) << "the checker left no process behind to look for";
  expectEnded(escaped);
}

// An interrupt while a checker hangs ends the tool with status 2: the
// checker is killed and the tool's temporary folder removed.
TEST(VerifyTool, InterruptStopsTheRun) {
  TempDir files, marks, temporary;
  RunSetup setup;
  // The right output holds a byte above 127, so the first probe hangs.
  setup.arguments = {"--json", "--time-limit", "60", builtProgram("faulty_hangs"),
                     files.write("input.txt", marks.path() + "\n"),
                     files.write("answer.txt", "é\n")};
  setup.environment = {"TMPDIR=" + temporary.path()};
  setup.interruptAfterMs = 1000;
  setup.hangGuardMs = 30000;
  const RunResult run = intcheck::testing::runProgram(kVerify, setup);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_TRUE(fs::is_empty(temporary.path())) << "the tool left files in its TMPDIR";
  const std::vector<std::string> hung = markedProcesses(marks.path(), "hung-");
  EXPECT_FALSE(hung.empty()) << "the interrupt came before the checker hung";
  expectEnded(hung);
}

// A checker that cannot be started, a script whose interpreter is not
// there: the tool's own error, with the reason, and no probe listed.
TEST(VerifyTool, CheckerThatCannotStartEndsWithStatusTwo) {
  TempDir files;
  const std::string script = files.write("checker.sh", "#!/nonexistent/interpreter\n");
  ASSERT_EQ(::chmod(script.c_str(), 0755), 0);
  for (const bool json : {false, true}) {
    RunSetup setup;
    setup.arguments = {script, files.write("input.txt", "2 3\n"),
                       files.write("answer.txt", "5\n")};
    if (json) setup.arguments.insert(setup.arguments.begin(), "--json");
    setup.hangGuardMs = 60000;
    const RunResult run = intcheck::testing::runProgram(kVerify, setup);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.standardOutput, "");
    EXPECT_NE(run.standardError.find("its interpreter /nonexistent/interpreter: No such file"),
              std::string::npos)
        << run.standardError;
  }
}

// A Kattis folder without an executable `build`, which problemtools does
// not take for a validator: a WARN, but not for DOMjudge, which needs none,
// and not once the folder has one. --strict makes the WARN end the tool
// with status 1.
TEST(VerifyTool, KattisFolderWithoutBuildWarns) {
  TempDir files;
  const std::string folder = files.file("validator");
  ASSERT_TRUE(fs::create_directory(folder));
  const std::string run = folder + "/run";
  {
    std::ofstream script(run);
    script << "#!/bin/sh\nexec " << builtProgram("sound_tokens-kattis") << " \"$@\"\n";
  }
  ASSERT_EQ(::chmod(run.c_str(), 0755), 0);
  const std::string input = files.write("input.txt", "2 3\n");
  const std::string answer = files.write("answer.txt", "5\n");
  const struct {
    std::string protocol;
    bool build;
    Names warns;
  } rows[] = {
      {"kattis", false, {"protocol:no-build"}},
      {"domjudge", false, {}},
      {"kattis", true, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.protocol + (row.build ? " with build" : " without build"));
    const std::string build = folder + "/build";
    if (row.build) {
      files.write("validator/build", "#!/bin/sh\n");
      ASSERT_EQ(::chmod(build.c_str(), 0755), 0);
    }
    for (const bool strict : {false, true}) {
      TempDir temporary;
      std::vector<std::string> arguments = {"--output-limit", "1", "--protocol", row.protocol};
      if (strict) arguments.emplace_back("--strict");
      arguments.insert(arguments.end(), {folder, input, answer});
      const Verification verification = verify(arguments, temporary);
      ASSERT_TRUE(verification.read) << verification.run.standardError;
      EXPECT_EQ(verification.protocol, "kattis");
      EXPECT_EQ(verification.outcomes("FAIL"), Names{});
      EXPECT_EQ(verification.outcomes("WARN"), row.warns);
      EXPECT_EQ(verification.run.exitStatus, strict && !row.warns.empty() ? 1 : 0);
      EXPECT_TRUE(fs::is_empty(temporary.path()));
    }
  }
}

// A checker that takes away, as the same user, the tool's folder, its
// feedback folder or its standard output's file, or the answer file: each
// such run is the checker's failure, the tool gets its files back and
// goes on, and ends with its folder removed. Run as nobody where it can
// be, so that the modes bind the tool too.
TEST(VerifyTool, CheckerThatTakesTheToolsFilesFails) {
  const bool asNobody = canRunAsNobody();
  for (const std::string& protocol : kProtocols) {
    SCOPED_TRACE(protocol);
    TempDir files, temporary;
    ASSERT_EQ(::chmod(temporary.path().c_str(), 01777), 0);
    std::vector<std::string> arguments = {"--output-limit", "1", "--protocol", protocol};
    const std::string checker = programFor("faulty_takes_folder", protocol);
    arguments.insert(arguments.end(),
                     {asNobody ? intcheck::testing::reachableByNobody(checker) : checker,
                      files.write("input.txt", "2 3\n"), files.write("answer.txt", "5\n")});
    const Verification verification = verify(arguments, temporary, asNobody);
    expectWholeRun(verification, protocol, 0, 0, temporary);
    const Names taken = {"reject:empty", "reject:whitespace", "reject:random"};
    EXPECT_EQ(verification.outcomes("FAIL"), taken);
    EXPECT_EQ(verification.outcomes("WARN"), Names{});
    for (const std::string& name : taken) {
      const Probe* probe = verification.find(name);
      ASSERT_NE(probe, nullptr);
      EXPECT_EQ(probe->verdict, "failed") << name;
    }
  }
}

// The tool started by hand, for the signals that the harness does not send:
// every signal at its default and none blocked, a hang-up's included,
// standard output and error in the files `output` and `error`, the tool's
// folder under `temporary`. Returns its process id, or -1.
pid_t startTool(const std::vector<std::string>& arguments, const TempDir& temporary,
                const std::string& output, const std::string& error) {
  std::vector<std::string> words = {kVerify};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"TMPDIR=" + temporary.path()};
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (text.rfind("TMPDIR=", 0) != 0 && text.rfind("INTCHECK_OPTIONS=", 0) != 0)
      environment.push_back(text);
  }
  std::vector<char*> envp;
  envp.reserve(environment.size() + 1);
  for (std::string& text : environment) envp.push_back(text.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, error.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int failed =
      posix_spawn(&pid, kVerify.c_str(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed == 0 ? pid : -1;
}

// Waits, a minute at the most, for `done` to hold; false when it never did.
template <typename Done>
bool waitFor(Done done) {
  for (int round = 0; round < 3000; ++round) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

// Every signal that ends the tool, a hang-up from a closed terminal or
// session among them, ends the checker, which runs in a process group of
// its own, and removes the tool's folder: status 2, and the signal named.
// Killed outright, the tool takes the checker with it.
TEST(VerifyTool, SignalsThatEndTheToolEndTheChecker) {
  for (const int signal : {SIGHUP, SIGQUIT, SIGTERM, SIGUSR1, SIGALRM, SIGKILL}) {
    SCOPED_TRACE(std::string("SIG") + ::sigabbrev_np(signal));
    TempDir files, marks, temporary;
    const std::string error = files.file("error.txt");
    // The right output holds a byte above 127, so the first probe hangs.
    const pid_t tool = startTool({"--time-limit", "60", builtProgram("faulty_hangs"),
                                  files.write("input.txt", marks.path() + "\n"),
                                  files.write("answer.txt", "é\n")},
                                 temporary, files.file("output.txt"), error);
    ASSERT_GT(tool, 0);
    int status = 0;
    const bool hung = waitFor([&] {
      return !markedProcesses(marks.path(), "hung-").empty() ||
             ::waitpid(tool, &status, WNOHANG) == tool;
    });
    const std::vector<std::string> checkers = markedProcesses(marks.path(), "hung-");
    if (!hung || checkers.empty()) {
      ::kill(tool, SIGKILL);
      ::waitpid(tool, &status, 0);
      FAIL() << "the checker never hung";
    }
    ::kill(tool, signal);
    const bool toolEnded = waitFor([&] { return ::waitpid(tool, &status, WNOHANG) == tool; });
    if (!toolEnded) {
      ::kill(tool, SIGKILL);
      ::waitpid(tool, &status, 0);
      FAIL() << "the tool did not end";
    }
    if (signal == SIGKILL) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      EXPECT_TRUE(waitFor([&] { return ::ended(checkers.front()); }))
          << "the checker outlived the tool";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status;
      const std::string said = readFile(error);
      EXPECT_NE(said.find("stopped by " + std::string("SIG") + ::sigabbrev_np(signal)),
                std::string::npos)
          << said;
      EXPECT_TRUE(fs::is_empty(temporary.path())) << "the tool left files in its TMPDIR";
    }
    expectEnded(checkers);
  }
}

// The examples of intcheck-verify(1) say what the tool gives: each command
// with a summary line, run on the bundled example as the page names its
// files, gives that summary, lists the probes the page lists after its
// filter, and ends with the status the page shows.
TEST(VerifyTool, ManualPageExamplesShowWhatTheToolGives) {
  if (kProgramsSanitized) GTEST_SKIP() << "sanitized programs do not start under a memory limit";
  std::vector<std::string> lines;
  {
    std::ifstream page(std::string(INTCHECK_SOURCE_DIR) + "/docs/man/intcheck-verify.1");
    bool inExample = false;
    for (std::string line; std::getline(page, line);) {
      if (line == ".EX" || line == ".EE") {
        inExample = line == ".EX";
        lines.emplace_back();  // the end of an example
        continue;
      }
      if (!inExample) continue;
      for (const auto& [escape, plain] : {std::pair<std::string, std::string>{"\\-", "-"},
                                          {"\\e", "\\"},
                                          {"\\&", ""}})
        for (std::size_t at; (at = line.find(escape)) != std::string::npos;)
          line.replace(at, escape.size(), plain);
      // A command continued on the next line.
      if (!lines.empty() && !lines.back().empty() && lines.back().back() == '\\') {
        lines.back().pop_back();
        lines.back() += line;
      } else {
        lines.push_back(line);
      }
    }
  }
  TempDir files;
  std::map<std::string, std::string> named = {{"input.txt", kExamples + "/input.txt"},
                                              {"answer.txt", kExamples + "/answer.txt"}};
  const std::regex summary("[0-9]+ FAIL, [0-9]+ WARN");
  const std::regex probeLine("([a-z]+:[a-z0-9:-]+) .*");
  int checked = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("$ cat ", 0) == 0 && i + 1 < lines.size()) {
      const std::string name = lines[i].substr(6);
      named[name] = files.write(name, lines[i + 1] + "\n");
      continue;
    }
    // The --validator example is verify_validator_tests' to run.
    if (lines[i].rfind("$ intcheck-verify ", 0) != 0 ||
        lines[i].find("--json") != std::string::npos ||
        lines[i].find("--validator") != std::string::npos)
      continue;
    const std::string command = lines[i].substr(2);
    const std::size_t bar = command.find(" | ");
    const std::string filter = bar == std::string::npos ? "" : command.substr(bar + 3);
    std::istringstream words(command.substr(0, bar));
    RunSetup setup;
    std::string word;
    words >> word;  // intcheck-verify
    while (words >> word) {
      const std::string judges = "/usr/lib/intcheck/judges/";
      if (named.count(word))
        word = named[word];
      else if (word.rfind(judges, 0) == 0)
        word = kJudges + "/" + word.substr(judges.size());
      else if (word.rfind("intcheck", 0) == 0)
        word = builtProgram(word);
      setup.arguments.push_back(word);
    }
    // What the page shows after the command, up to the next one.
    std::string shownSummary;
    Names shownProbes;
    int shownStatus = 0;
    for (std::size_t j = i + 1; j < lines.size() && !lines[j].empty(); ++j) {
      std::smatch match;
      if (lines[j].rfind("$ intcheck-verify", 0) == 0) break;
      if (lines[j] == "$ echo $?" && j + 1 < lines.size()) shownStatus = std::stoi(lines[j + 1]);
      if (std::regex_match(lines[j], summary)) shownSummary = lines[j];
      if (std::regex_match(lines[j], match, probeLine)) shownProbes.insert(match[1]);
    }
    if (shownSummary.empty()) continue;
    SCOPED_TRACE(command);
    TempDir temporary;
    setup.environment = {"TMPDIR=" + temporary.path()};
    setup.hangGuardMs = 120000;
    const RunResult run = intcheck::testing::runProgram(kVerify, setup);
    std::vector<std::string> listed;
    std::istringstream text(run.standardOutput);
    for (std::string line; std::getline(text, line);) listed.push_back(line);
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(listed.back(), shownSummary);
    Names probes;
    for (const std::string& line : listed) {
      const bool kept = filter == "grep -v PASS" ? line.find("PASS") == std::string::npos
                        : filter == "grep FAIL"  ? line.find("FAIL") != std::string::npos
                                                 : false;
      std::smatch match;
      if (kept && std::regex_match(line, match, probeLine)) probes.insert(match[1]);
    }
    EXPECT_EQ(probes, shownProbes);
    const bool fails = listed.back().rfind("0 FAIL", 0) != 0;
    EXPECT_EQ(run.exitStatus, shownStatus != 0 ? shownStatus : fails ? 1 : 0);
    ++checked;
  }
  EXPECT_EQ(checked, 3) << "the page's examples with a summary line";
}

}  // namespace
