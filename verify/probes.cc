// SPDX-License-Identifier: MIT
#include "verify/probes.h"

#include <initializer_list>
#include <utility>

namespace intcheck::verify {

// Lays out the probes as descriptions: a name, a family and a making, without producing any of
// their bytes. A probe's family is what expectedOf turns into the verdict to hold it against, and
// expectedName gives that verdict its printed word. ProbeLedger is separate state, filled through
// add as probes run and searched through earlierSame, so its answer depends on the order of the
// add calls.
std::vector<Probe> probeList(const std::vector<std::string>& acceptedFiles,
                             const std::vector<std::string>& rejectedFiles) {
  std::vector<Probe> probes;
  // Covers the probes that need neither a file name nor the big flag; the others are pushed
  // directly because they set one of those.
  const auto add = [&](std::string name, Family family, Making making) {
    probes.push_back(Probe{std::move(name), family, making, "", false});
  };
  add("accept:right", Family::MustAccept, Making::Right);
  // Numbers start at 1, so acceptedFiles[1] becomes "accept:file:2"; an empty list adds nothing.
  for (std::size_t i = 0; i < acceptedFiles.size(); ++i)
    probes.push_back(Probe{"accept:file:" + std::to_string(i + 1), Family::MustAccept,
                           Making::File, acceptedFiles[i], false});

  add("lenient:no-final-newline", Family::Lenient, Making::NoFinalNewline);
  add("lenient:extra-newline", Family::Lenient, Making::ExtraNewline);
  add("lenient:crlf", Family::Lenient, Making::Crlf);
  add("lenient:trailing-spaces", Family::Lenient, Making::TrailingSpaces);
  add("lenient:blank-line", Family::Lenient, Making::BlankLine);

  add("reject:empty", Family::MustReject, Making::Empty);
  add("reject:whitespace", Family::MustReject, Making::Whitespace);
  add("reject:random", Family::MustReject, Making::Random);
  add("reject:nul", Family::MustReject, Making::Nul);
  add("reject:nul-last", Family::MustReject, Making::NulLast);
  for (std::size_t i = 0; i < rejectedFiles.size(); ++i)
    probes.push_back(Probe{"reject:file:" + std::to_string(i + 1), Family::MustReject,
                           Making::File, rejectedFiles[i], false});

  add("should:last-removed", Family::ShouldReject, Making::LastRemoved);
  add("should:extra-token", Family::ShouldReject, Making::ExtraToken);
  add("should:glued", Family::ShouldReject, Making::Glued);
  add("should:first-changed", Family::ShouldReject, Making::FirstChanged);
  add("should:doubled", Family::ShouldReject, Making::Doubled);
  add("should:overflow", Family::ShouldReject, Making::Overflow);

  // These alone get big set to true; survive:bom below shares their family but keeps the flag
  // false.
  for (const auto& [name, making] : {std::pair{"survive:digits", Making::Digits},
                                     std::pair{"survive:whitespace", Making::Blanks},
                                     std::pair{"survive:tokens", Making::Tokens},
                                     std::pair{"survive:bytes", Making::Bytes},
                                     std::pair{"survive:line", Making::Line}})
    probes.push_back(Probe{name, Family::MustSurvive, making, "", true});
  add("survive:bom", Family::MustSurvive, Making::Bom);

  add("steady", Family::Steady, Making::Again);
  return probes;
}

Expected expectedOf(Family family) {
  switch (family) {
    case Family::MustAccept:
    case Family::Lenient: return Expected::Accepted;
    case Family::MustReject:
    case Family::ShouldReject: return Expected::Rejected;
    // MustSurvive and Steady land here, and a new family left out of the cases above would
    // silently expect either verdict too.
    default: return Expected::Either;
  }
}

std::string_view expectedName(Expected expected) {
  switch (expected) {
    case Expected::Accepted: return "accepted";
    case Expected::Rejected: return "rejected";
    default: return "either";
  }
}

void ProbeLedger::add(std::string name, std::string path, std::uint64_t size) {
  entries_.push_back(Entry{std::move(name), std::move(path), size});
}

std::optional<std::string> ProbeLedger::earlierSame(
    std::uint64_t size, const std::function<bool(const std::string& path)>& sameBytesAs) const {
  // Walks in the order of recording, so the earliest match is named. The length test
  // short-circuits: with entries of 5 and 7 bytes and a size of 7, sameBytesAs is called for the
  // second alone.
  for (const Entry& entry : entries_)
    if (entry.size == size && sameBytesAs(entry.path)) return entry.name;
  return std::nullopt;
}

}  // namespace intcheck::verify
