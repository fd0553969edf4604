// SPDX-License-Identifier: MIT
#include "verify/session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/child_process.h"
#include "verify/findings.h"
#include "verify/judge_run.h"
#include "verify/probe_files.h"
#include "verify/probe_making.h"
#include "verify/probes.h"
#include "verify/report.h"
#include "verify/tool_failure.h"
#include "verify/validator_session.h"

namespace intcheck::verify {
namespace {

constexpr char toolName[] = "intcheck-verify";

// The width the list is laid out for when standard output is no terminal.
constexpr std::size_t fileWidth = 120;

// Writes all of `text` to a standard stream; a stream nobody reads is
// ignored (SIGPIPE is).
void writeTo(std::FILE* stream, const std::string& text) {
  static_cast<void>(std::fwrite(text.data(), 1, text.size(), stream));
  static_cast<void>(std::fflush(stream));
}

// The line on standard error that says what the tool is doing, shown only
// on a terminal and always taken away before another line is written.
class Progress {
 public:
  Progress() : columns_(platform::terminalColumns(platform::ToolStream::Error)) {}

  void show(const std::string& text) {
    if (columns_ == 0) return;
    writeTo(stderr, "\r\x1b[K" + shownReport(text, static_cast<std::size_t>(columns_) - 1));
    shown_ = true;
  }

  void clear() {
    if (!shown_) return;
    writeTo(stderr, "\r\x1b[K");
    shown_ = false;
  }

 private:
  int columns_;
  bool shown_ = false;
};

// The program a CHECKER (or a validator's PROGRAM) names: the file itself,
// the `run` of a folder, or a name without a slash that is no file here
// looked up on PATH. Absolute, as the runs start in folders of their own.
// `isFolder` tells whether it named a folder; `role` ("checker",
// "validator") is what the faults call it.
std::string findChecker(const std::string& named, const std::string& role, bool& isFolder) {
  namespace fs = std::filesystem;
  std::error_code error;
  std::string path = named;
  if (named.empty()) throw ToolFailure("no such " + role + ": \"\"");
  if (named.find('/') == std::string::npos && !fs::exists(named, error)) {
    const char* folders = std::getenv("PATH");
    std::istringstream list(folders == nullptr ? "" : folders);
    for (std::string folder; std::getline(list, folder, ':');) {
      const std::string candidate = (folder.empty() ? "." : folder) + "/" + named;
      if (platform::isExecutableFile(candidate)) {
        path = candidate;
        break;
      }
    }
  }
  isFolder = fs::is_directory(path, error);
  if (isFolder) {
    path += "/run";
    if (!platform::isExecutableFile(path))
      throw ToolFailure(named + " is a folder without an executable run");
  } else if (!fs::exists(path, error)) {
    throw ToolFailure("no such " + role + ": " + named);
  } else if (!platform::isExecutableFile(path)) {
    throw ToolFailure(named + " is no program that can be executed");
  }
  return fs::absolute(path, error).lexically_normal().string();
}

ProbeResult skipped(const Probe& probe, std::string why) {
  ProbeResult result;
  result.name = probe.name;
  result.expected = expectedOf(probe.family);
  result.outcome = Outcome::Skip;
  result.report = std::move(why);
  return result;
}

ProbeResult listed(const std::string& name, Expected expected, const JudgeRunResult& run,
                   Outcome outcome) {
  ProbeResult result;
  result.name = name;
  result.expected = expected;
  result.verdict = run.decoded.verdict;
  result.outcome = outcome;
  result.seconds = run.seconds;
  result.peakKib = run.peakKib;
  result.report = run.report.text;
  result.note = run.decoded.note;
  return result;
}

// What `steady` expects: what the right output got.
Expected expectedAfter(Verdict right) {
  if (right == Verdict::Accepted) return Expected::Accepted;
  if (isRejection(right)) return Expected::Rejected;
  return Expected::Either;
}

// The copies of the files the command line names, in the tool's folder.
struct TestFiles {
  std::string input;
  std::string answer;
  std::vector<std::string> accepted;
  std::vector<std::string> rejected;
  std::string right;  // the right output the probes are made from
};

// Copies every named file at the start, so that a missing one stops the
// tool before any probe, and nothing the checker does reaches the jury's
// own files.
TestFiles copyTestFiles(const Settings& settings, const std::string& folder) {
  TestFiles files{folder + "/input", folder + "/answer", {}, {}, folder + "/right"};
  copyFile(settings.input, files.input);
  copyFile(settings.answer, files.answer);
  for (std::size_t i = 0; i < settings.acceptedFiles.size(); ++i) {
    files.accepted.push_back(folder + "/accepted-" + std::to_string(i + 1));
    copyFile(settings.acceptedFiles[i], files.accepted.back());
  }
  for (std::size_t i = 0; i < settings.rejectedFiles.size(); ++i) {
    files.rejected.push_back(folder + "/rejected-" + std::to_string(i + 1));
    copyFile(settings.rejectedFiles[i], files.rejected.back());
  }
  copyFile(files.accepted.empty() ? files.answer : files.accepted.front(), files.right);
  return files;
}

// The probes' run, over the tool's private folder.
class Session {
 public:
  Session(const Settings& settings, std::string folder)
      : settings_(settings),
        folder_(std::move(folder)),
        findings_(settings.protocol, settings.timeLimitSeconds) {
    const int columns = platform::terminalColumns(platform::ToolStream::Output);
    width_ = columns > 0 ? static_cast<std::size_t>(columns) : fileWidth;
  }

  // Runs every probe, the checker's or the validator's, and writes the list
  // or the document; returns 1 when something FAILs (or WARNs, with
  // --strict), else 0.
  int probeAll() {
    bool folder = false;
    const std::string program =
        findChecker(settings_.checker, settings_.validator ? "validator" : "checker", folder);
    if (settings_.validator)
      probeValidator(settings_, program, folder_,
                     ValidatorListing{[this](const std::string& step) { progress_.show(step); },
                                      [this](const ProbeResult& result) { emit(result); }});
    else
      probeChecker(program, folder);

    for (const ProbeResult& finding : findings_.results()) emit(finding);
    progress_.clear();
    const Tally counts = tally(results_);
    if (settings_.json)
      writeTo(stdout, jsonDocument(settings_.checker, settings_.protocol, results_,
                                   settings_.validator
                                       ? std::optional<std::uint64_t>(validatorSeed(settings_))
                                       : std::nullopt));
    else
      writeTo(stdout, summaryLine(counts) + "\n");
    return counts.fail > 0 || (settings_.strict && counts.warn > 0) ? 1 : 0;
  }

  Progress& progress() { return progress_; }

 private:
  // Runs every probe of the checker `program` (a folder's `run` when
  // `folder`), listing each as it is done.
  void probeChecker(const std::string& program, bool folder) {
    // problemtools takes a folder for a program only with a `build` in it;
    // DOMjudge needs none.
    const bool withoutBuild =
        folder && settings_.protocol == Protocol::Kattis && !settings_.domjudge &&
        !platform::isExecutableFile(program.substr(0, program.size() - 3) + "build");
    if (withoutBuild) findings_.noteWithoutBuild();
    const TestFiles files = copyTestFiles(settings_, folder_);
    const RightShape shape = shapeOfFile(files.right);
    if (settings_.protocol == Protocol::Cms && !settings_.optionWords.empty())
      writeTo(stderr, std::string(toolName) +
                          ": CMS passes a checker no option words; --option is not passed on\n");

    const JudgeRun judge(settings_, program, folder_, files.input, files.answer);
    const std::vector<Probe> probes = probeList(settings_.acceptedFiles, settings_.rejectedFiles);
    std::size_t accepted = 0;
    std::size_t rejected = 0;
    for (std::size_t index = 0; index < probes.size(); ++index) {
      const Probe& probe = probes[index];
      const std::string step = std::string(toolName) + ": [" + std::to_string(index + 1) + "/" +
                               std::to_string(probes.size()) + "] " + probe.name;
      if (probe.making == Making::Again) {
        progress_.show(step + ", running");
        runSteady(judge, files.right);
        continue;
      }
      std::string path = files.right;
      if (probe.making == Making::File) {
        path = probe.family == Family::MustAccept ? files.accepted[accepted++]
                                                  : files.rejected[rejected++];
      } else if (probe.making != Making::Right) {
        const Recipe recipe =
            recipeFor(probe.making, shape, settings_.outputLimitMib << 20);
        if (!recipe.notApplicable.empty()) {
          emit(skipped(probe, recipe.notApplicable));
          continue;
        }
        path = folder_ + "/probe-" + std::to_string(index + 1);
        if (probe.big)
          progress_.show(step + ", making " + std::to_string(settings_.outputLimitMib) + " MiB");
        writeProbeFile(recipe, files.right, shape.size, path);
      }
      progress_.show(step + ", running");
      runProbe(judge, probe, path);
    }
  }

  void emit(const ProbeResult& result) {
    results_.push_back(result);
    if (settings_.json) return;
    progress_.clear();
    writeTo(stdout, probeLine(result, width_) + "\n");
  }

  // Runs one probe whose file is `path`, unless an earlier probe had its
  // bytes; a probe file of the tool's own that is not kept for later
  // comparisons (a big one, a skipped one) is removed.
  void runProbe(const JudgeRun& judge, const Probe& probe, const std::string& path) {
    const bool own = probe.making != Making::File && probe.making != Making::Right;
    const std::uint64_t size = fileSize(path);
    const std::optional<std::string> same = ledger_.earlierSame(
        size, [&](const std::string& earlier) { return sameBytes(earlier, path); });
    if (same) {
      emit(skipped(probe, "same bytes as " + *same));
      if (own) removeTree(path);
      return;
    }
    const JudgeRunResult run = judge.run(path);
    const ProbeResult result =
        listed(probe.name, expectedOf(probe.family), run,
               outcomeOf(probe.family, run.decoded.verdict, settings_.oneAnswer));
    findings_.noteRun(result, run.decoded, run.report);
    if (probe.making == Making::Right) rightVerdict_ = run.decoded.verdict;
    emit(result);
    // A big probe's file goes at once, and later probes are not held
    // against it.
    if (probe.big)
      removeTree(path);
    else
      ledger_.add(probe.name, path, size);
  }

  // The right output twice more: listed with the first run that differs
  // from the right output's verdict, or else the last, with the longer time
  // and the larger memory of the two.
  void runSteady(const JudgeRun& judge, const std::string& right) {
    std::optional<ProbeResult> shown;
    double seconds = 0;
    std::int64_t peakKib = 0;
    for (int again = 0; again < 2; ++again) {
      const JudgeRunResult run = judge.run(right);
      const ProbeResult result = listed("steady", expectedAfter(rightVerdict_), run,
                                        steadyOutcome(rightVerdict_, run.decoded.verdict));
      findings_.noteRun(result, run.decoded, run.report);
      seconds = std::max(seconds, run.seconds);
      peakKib = std::max(peakKib, run.peakKib);
      if (!shown || shown->outcome != Outcome::Fail) shown = result;
    }
    shown->seconds = seconds;
    shown->peakKib = peakKib;
    emit(*shown);
  }

  const Settings& settings_;
  std::string folder_;
  ProtocolFindings findings_;
  ProbeLedger ledger_;
  Verdict rightVerdict_ = Verdict::Failed;  // what accept:right got
  std::vector<ProbeResult> results_;
  Progress progress_;
  std::size_t width_ = fileWidth;
};

}  // namespace

int runSession(const Settings& settings) {
  std::string folder;
  std::string fault;
  int status = 2;
  try {
    std::string error;
    folder = platform::makePrivateFolder("intcheck-verify-", error);
    if (folder.empty()) throw ToolFailure("cannot make a folder of its own: " + error);
    Session session(settings, folder);
    try {
      status = session.probeAll();
    } catch (...) {
      session.progress().clear();
      throw;
    }
  } catch (const ToolFailure& failure) {
    fault = failure.what();
  } catch (const StopRequest&) {
    fault = "stopped by " + platform::stopSignalName() + "; no run of the checker is left";
  } catch (const std::exception& failure) {
    fault = failure.what();
  }
  if (!folder.empty()) {
    try {
      removeTree(folder);
    } catch (const ToolFailure& failure) {
      // The verdicts stand; only the folder is left behind.
      writeTo(stderr, std::string(toolName) + ": " + failure.what() + "\n");
    }
  }
  if (fault.empty()) return status;
  writeTo(stderr, std::string(toolName) + ": " + fault + "\n");
  return 2;
}

}  // namespace intcheck::verify
