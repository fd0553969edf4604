// SPDX-License-Identifier: MIT
#include "verify/validator_session.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "verify/judge_run.h"
#include "verify/probe_files.h"
#include "verify/probes.h"
#include "verify/tool_failure.h"
#include "verify/validator_probes.h"
#include "verify/validator_run.h"

namespace intcheck::verify {
namespace {

constexpr std::size_t blockSize = 1 << 16;

// The shape of the valid file `path` (a copy of the tool's own), read in
// blocks.
InputShape shapeOfInput(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw ToolFailure("cannot read " + path + ": " + std::strerror(errno));
  InputScanner scanner;
  std::string buffer(blockSize, '\0');
  for (;;) {
    const std::size_t got = std::fread(buffer.data(), 1, buffer.size(), file);
    scanner.feed(buffer.data(), got);
    if (got == buffer.size()) continue;
    const bool failed = std::ferror(file) != 0;
    static_cast<void>(std::fclose(file));
    if (failed) throw ToolFailure("cannot read " + path + ": " + std::strerror(EIO));
    return scanner.finish();
  }
}

// True for the probes whose bytes come from the seed, which say it.
bool seeded(InputMaking making) {
  return making == InputMaking::Random || making == InputMaking::Printable ||
         making == InputMaking::JunkAfter;
}

// The probing of one run of the tool.
class ValidatorProbing {
 public:
  ValidatorProbing(const Settings& settings, const std::string& program,
                   const std::string& folder, const ValidatorListing& listing)
      : settings_(settings),
        folder_(folder),
        listing_(listing),
        validator_(settings, program, folder),
        findings_(settings.protocol, settings.timeLimitSeconds),
        seed_(validatorSeed(settings)) {}

  void probeAll() {
    // Every valid file copied and read at the start, so that a missing one
    // stops the tool before any probe.
    for (std::size_t i = 0; i < settings_.validFiles.size(); ++i) {
      valid_.push_back(folder_ + "/valid-" + std::to_string(i + 1));
      copyFile(settings_.validFiles[i], valid_.back());
      shapes_.push_back(shapeOfInput(valid_.back()));
    }
    const std::vector<InputProbe> probes = validatorProbeList(valid_.size());
    for (std::size_t index = 0; index < probes.size(); ++index) {
      const InputProbe& probe = probes[index];
      const std::string step = "intcheck-verify: [" + std::to_string(index + 1) + "/" +
                               std::to_string(probes.size()) + "] " + probe.name;
      const std::string path = folder_ + "/probe-" + std::to_string(index + 1);
      if (probe.making == InputMaking::Again) {
        listing_.progress(step + ", running");
        runSteady();
      } else if (probe.making == InputMaking::File) {
        listing_.progress(step + ", running");
        runProbe(probe, valid_[probe.file], false);
      } else if (probe.making == InputMaking::Huge) {
        runHuge(probe, step, path);
      } else {
        const InputShape& shape = shapes_[probe.file];
        const Recipe recipe = inputRecipeFor(probe.making, shape, seed_);
        if (!recipe.notApplicable.empty()) {
          listing_.emit(skipped(probe, recipe.notApplicable));
          continue;
        }
        writeProbeFile(recipe, valid_[probe.file], shape.size, path);
        listing_.progress(step + ", running");
        runProbe(probe, path, true);
      }
    }
    for (const ProbeResult& finding : findings_.results()) listing_.emit(finding);
  }

 private:
  static ProbeResult skipped(const InputProbe& probe, std::string why) {
    ProbeResult result;
    result.name = probe.name;
    result.expected = expectedOf(probe.family);
    result.outcome = Outcome::Skip;
    result.report = std::move(why);
    return result;
  }

  // The list entry of one run, which findings_ takes in.
  ProbeResult listed(const InputProbe& probe, Expected expected, const JudgeRunResult& run,
                     Outcome outcome) {
    ProbeResult result;
    result.name = probe.name;
    result.expected = expected;
    result.verdict = run.decoded.verdict;
    result.outcome = outcome;
    result.seconds = run.seconds;
    result.peakKib = run.peakKib;
    result.report = run.report.text;
    result.note = run.decoded.note;
    if (seeded(probe.making))
      result.note = "seed " + std::to_string(seed_) +
                    (result.note.empty() ? std::string() : ", " + result.note);
    findings_.noteRun(result, run.decoded, run.report);
    return result;
  }

  // Runs one probe whose file is `path`, unless a valid file or an earlier
  // probe had its bytes; a probe file of the tool's own that is skipped is
  // removed.
  void runProbe(const InputProbe& probe, const std::string& path, bool own) {
    const std::uint64_t size = fileSize(path);
    const std::optional<std::string> same = ledger_.earlierSame(
        size, [&](const std::string& earlier) { return sameBytes(earlier, path); });
    if (same) {
      listing_.emit(skipped(probe, "same bytes as " + *same));
      if (own) removeTree(path);
      return;
    }
    const JudgeRunResult run = validator_.run(path);
    const ProbeResult result = listed(probe, expectedOf(probe.family), run,
                                      outcomeOf(probe.family, run.decoded.verdict, false));
    if (probe.making == InputMaking::File && probe.file == 0) firstVerdict_ = result.verdict;
    listing_.emit(result);
    ledger_.add(probe.name, path, size);
  }

  // survive:huge, made just before its run and removed after it. Its bytes
  // are those of an earlier file's survive:huge when the first tokens are
  // the same.
  void runHuge(const InputProbe& probe, const std::string& step, const std::string& path) {
    const InputShape& shape = shapes_[probe.file];
    if (!shape.firstToken) {
      listing_.emit(skipped(probe, "the file has no token"));
      return;
    }
    const std::string unit = hugeUnit(shape);
    if (!unit.empty()) {
      for (const auto& [name, token] : hugeTokens_)
        if (token == shape.firstTokenBytes) {
          listing_.emit(skipped(probe, "same bytes as " + name));
          return;
        }
      hugeTokens_.emplace_back(probe.name, shape.firstTokenBytes);
    }
    listing_.progress(step + ", making " + std::to_string(hugeSize >> 20) + " MiB");
    if (unit.empty()) {
      writeProbeFile(repeatedRange(*shape.firstToken, hugeSize), valid_[probe.file], shape.size,
                     path);
    } else {
      // The token repeated once into a file of its own, then that file
      // repeated, so that the recipe has few pieces.
      const std::string unitPath = folder_ + "/huge-unit";
      writeProbeFile(Recipe{{Piece::text(unit)}, ""}, valid_[probe.file], shape.size, unitPath);
      writeProbeFile(repeatedRange(Span{0, unit.size()}, hugeSize), unitPath, unit.size(), path);
      removeTree(unitPath);
    }
    listing_.progress(step + ", running");
    const JudgeRunResult run = validator_.run(path);
    listing_.emit(listed(probe, expectedOf(probe.family), run,
                         outcomeOf(probe.family, run.decoded.verdict, false)));
    removeTree(path);
  }

  // The first valid file twice more: listed with the first run whose
  // verdict differs from accept:file:1's, or else the last, with the longer
  // time and the larger memory of the two.
  void runSteady() {
    const Verdict first = firstVerdict_.value_or(Verdict::Failed);
    const Expected expected = first == Verdict::Accepted ? Expected::Accepted
                              : isRejection(first)       ? Expected::Rejected
                                                         : Expected::Either;
    const InputProbe steady{"steady", Family::Steady, InputMaking::Again, 0};
    std::optional<ProbeResult> shown;
    double seconds = 0;
    std::int64_t peakKib = 0;
    for (int again = 0; again < 2; ++again) {
      const JudgeRunResult run = validator_.run(valid_.front());
      const ProbeResult result =
          listed(steady, expected, run, steadyOutcome(first, run.decoded.verdict));
      seconds = std::max(seconds, run.seconds);
      peakKib = std::max(peakKib, run.peakKib);
      if (!shown || shown->outcome != Outcome::Fail) shown = result;
    }
    shown->seconds = seconds;
    shown->peakKib = peakKib;
    listing_.emit(*shown);
  }

  const Settings& settings_;
  const std::string& folder_;
  const ValidatorListing& listing_;
  ValidatorRun validator_;
  ProtocolFindings findings_;
  std::uint64_t seed_;
  std::vector<std::string> valid_;   // the copies of the valid files
  std::vector<InputShape> shapes_;   // and their shapes
  ProbeLedger ledger_;
  std::optional<Verdict> firstVerdict_;  // what accept:file:1 got
  // The first tokens survive:huge repeated so far, by probe name.
  std::vector<std::pair<std::string, std::string>> hugeTokens_;
};

}  // namespace

std::uint64_t validatorSeed(const Settings& settings) {
  return settings.seed.value_or(randomSeed);
}

void probeValidator(const Settings& settings, const std::string& program,
                    const std::string& folder, const ValidatorListing& listing) {
  ValidatorProbing probing(settings, program, folder, listing);
  probing.probeAll();
}

}  // namespace intcheck::verify
