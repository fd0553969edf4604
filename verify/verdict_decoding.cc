// SPDX-License-Identifier: MIT
#include "verify/verdict_decoding.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "framework/judges/judge_interface.h"
#include "verify/utf8.h"

namespace intcheck::verify {

// Decodes how a run ended into a verdict and builds the report shown with it. decodeVerdict first
// looks at the kind of end; for a normal exit it picks the protocol's own function, and CMS alone
// also reads standard output. A fault after high memory use then becomes the memory limit.
// composeReport is separate: it joins the protocol's sources in order through append, which keeps
// the text, the full length and the UTF-8 flag in step. Nothing is kept between calls.
std::string_view verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::Accepted: return "accepted";
    case Verdict::WrongAnswer: return "wrong answer";
    case Verdict::PresentationError: return "presentation error";
    case Verdict::Partial: return "partial";
    case Verdict::Rejected: return "rejected";
    case Verdict::Failed: return "failed";
    case Verdict::Crashed: return "crashed";
    case Verdict::Timeout: return "timeout";
    case Verdict::MemoryLimit: return "memory limit";
    case Verdict::OutputLimit: return "output limit";
    default: return "undefined status";
  }
}

bool isRejection(Verdict verdict) {
  return verdict == Verdict::WrongAnswer || verdict == Verdict::PresentationError ||
         verdict == Verdict::Partial || verdict == Verdict::Rejected;
}

// Defined by exclusion, so a verdict added to the enum counts as a fault until isRejection names
// it.
bool isFault(Verdict verdict) { return verdict != Verdict::Accepted && !isRejection(verdict); }

namespace {

Decoded plain(Verdict verdict) { return Decoded{verdict, false, ""}; }

Decoded undefinedExit(int status) {
  return Decoded{Verdict::UndefinedStatus, true, "exit status " + std::to_string(status)};
}

Decoded nativeVerdict(int status) {
  namespace native = judge::native;
  if (status == native::accepted) return plain(Verdict::Accepted);
  if (status == native::wrongAnswer) return plain(Verdict::WrongAnswer);
  if (status == native::presentationError) return plain(Verdict::PresentationError);
  if (status == native::failed) return Decoded{Verdict::Failed, false, "exit status 5"};
  // Tested after the named statuses and without an upper bound; a status below firstPartial that
  // matched none of them is undefined.
  if (status >= native::firstPartial)
    return Decoded{Verdict::Partial, false, "exit status " + std::to_string(status)};
  return undefinedExit(status);
}

Decoded kattisVerdict(int status) {
  if (status == judge::kattis::accepted) return plain(Verdict::Accepted);
  if (status == judge::kattis::rejected) return plain(Verdict::Rejected);
  // Any other status is the judge error, and none that the protocol names.
  return Decoded{Verdict::Failed, true, "exit status " + std::to_string(status)};
}

Decoded ejudgeVerdict(int status) {
  namespace ejudge = judge::ejudge;
  // ejudge also reads the native protocol's 1 and 2 as WA and PE.
  if (status == ejudge::accepted) return plain(Verdict::Accepted);
  if (status == ejudge::wrongAnswer || status == 1) return plain(Verdict::WrongAnswer);
  if (status == ejudge::presentationError || status == 2)
    return plain(Verdict::PresentationError);
  if (status == ejudge::checkFailed) return Decoded{Verdict::Failed, false, "exit status 6"};
  return undefinedExit(status);
}

// The first line of CMS's standard output as its number: blanks around it
// are dropped, a plus sign is allowed; none when it is no finite number.
std::optional<double> cmsOutcome(std::string_view output) {
  // Without a line feed, find gives npos and substr takes the whole output. With CRLF line ends
  // the carriage return is dropped as a blank below.
  std::string_view line = output.substr(0, output.find('\n'));
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!line.empty() && blank(line.front())) line.remove_prefix(1);
  while (!line.empty() && blank(line.back())) line.remove_suffix(1);
  // from_chars takes a minus sign but no plus, so one plus is removed by hand. A lone "+" is then
  // empty, and "++1" still starts with a plus; both give no number.
  if (!line.empty() && line.front() == '+') line.remove_prefix(1);
  if (line.empty() || line.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  // The end must be reached, so "0.5 points" is no number. from_chars also parses "inf" and "nan",
  // which isfinite refuses; the range test in cmsVerdict relies on that, since a NaN would pass
  // both its comparisons.
  if (error != std::errc() || end != line.data() + line.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

Decoded cmsVerdict(int status, std::string_view output) {
  // A non-zero status decides alone: even a valid outcome on standard output is not read.
  if (status != 0) return Decoded{Verdict::Failed, false, "exit status " + std::to_string(status)};
  const std::optional<double> outcome = cmsOutcome(output);
  if (!outcome) {
    // Looks at the whole output, not only the first line: a blank line followed by "1" gives "no
    // number", not "no outcome".
    const bool silent = output.find_first_not_of(" \t\r\n") == std::string_view::npos;
    return Decoded{Verdict::UndefinedStatus, true,
                   silent ? "no outcome on standard output" : "no number on standard output"};
  }
  if (*outcome < 0 || *outcome > 1)
    return Decoded{Verdict::UndefinedStatus, true, "outcome out of 0 to 1"};
  // Only exactly 1 is accepted; 0.5 is rejected and does not become Partial.
  return plain(*outcome == 1 ? Verdict::Accepted : Verdict::Rejected);
}

}  // namespace

// A timeout and the file limit return from inside the switch, so the memory test below sees only
// signals and exits.
Decoded decodeVerdict(Protocol protocol, const RunEnding& ending,
                      std::string_view standardOutput, std::int64_t memoryLimitKib) {
  Decoded decoded;
  switch (ending.end) {
    case RunEnding::End::OutOfTime:
      return plain(Verdict::Timeout);
    case RunEnding::End::FileLimit:
      return Decoded{Verdict::OutputLimit, false,
                     "a file of " + std::to_string(ending.fileLimitBytes >> 20) +
                         " MiB, the file-size limit"};
    case RunEnding::End::Signalled:
      decoded = Decoded{Verdict::Crashed, false, ending.signalName};
      break;
    case RunEnding::End::Exited:
      switch (protocol) {
        case Protocol::Kattis: decoded = kattisVerdict(ending.exitStatus); break;
        case Protocol::Cms: decoded = cmsVerdict(ending.exitStatus, standardOutput); break;
        case Protocol::Ejudge: decoded = ejudgeVerdict(ending.exitStatus); break;
        default: decoded = nativeVerdict(ending.exitStatus); break;
      }
      break;
  }
  // A limit of 0 turns the test off. With a limit of 262144 KiB, a crash at a peak of 131072 KiB
  // becomes the memory limit, with the note "SIGSEGV, peak 128 MiB"; at 131071 it stays a crash.
  // undefinedStatus is left as it was.
  if (isFault(decoded.verdict) && memoryLimitKib > 0 && ending.peakKib * 2 >= memoryLimitKib) {
    decoded.verdict = Verdict::MemoryLimit;
    const std::string peak = "peak " + std::to_string(ending.peakKib / 1024) + " MiB";
    decoded.note = decoded.note.empty() ? peak : decoded.note + ", " + peak;
  }
  return decoded;
}

namespace {

// The first line of a source, without its line end.
ReportSource firstLine(const ReportSource& source) {
  const std::size_t end = source.head.find('\n');
  if (end == std::string::npos) return source;
  std::string line = source.head.substr(0, end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The size becomes that of the line, so the rest of standard error does not count in the
  // report's length. An empty first line has size 0, and append then skips it.
  const std::uint64_t size = line.size();
  return ReportSource{std::move(line), size};
}

void append(RunReport& report, const ReportSource& source) {
  if (source.size == 0) return;
  // The head may hold lookahead bytes past the limit. They are left out of the text, but
  // startsAsUtf8 gets the whole head, so that it can judge a character the limit cuts.
  const std::size_t read = std::min(source.head.size(), reportLimit);
  const std::string_view head(source.head.data(), read);
  // Once false, the flag stays false for the sources after it. The last argument says whether the
  // file goes on beyond the head.
  report.utf8 = report.utf8 && startsAsUtf8(source.head, read, source.size > source.head.size());
  if (report.length > 0 && !report.text.empty() && report.text.back() != '\n') {
    report.text += '\n';
    ++report.length;
  }
  // Counts the whole file, not the part kept: a first source of 100000 bytes gives a length of
  // 100000 and a text of 65536.
  report.length += source.size;
  // Takes only the room left: after 65000 bytes, at most 536 more. The test also keeps the
  // unsigned subtraction from wrapping.
  if (report.text.size() < reportLimit)
    report.text.append(head.substr(0, reportLimit - report.text.size()));
}

}  // namespace

// An empty source adds nothing, not even a line feed, so ValidatorRun::run passes two empty ones
// to get standard error alone.
RunReport composeReport(Protocol protocol, const ReportSource& messageFile,
                        const ReportSource& standardOutput, const ReportSource& standardError) {
  RunReport report;
  if (protocol == Protocol::Cms) {
    append(report, firstLine(standardError));
    return report;
  }
  if (protocol == Protocol::Kattis) append(report, messageFile);
  append(report, standardOutput);
  append(report, standardError);
  return report;
}

}  // namespace intcheck::verify
