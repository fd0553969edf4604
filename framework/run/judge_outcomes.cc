// SPDX-License-Identifier: MIT
#include "framework/run/judge_outcomes.h"

#include <charconv>

#include "framework/judges/judge_interface.h"
#include "framework/run/report_line.h"
#include "platform/process.h"

namespace intcheck {

// The grade and its line feed are built in one static buffer. A grade from cmsOutcome lies there
// too, so calling either function overwrites what the other returned.
std::string_view gradeLine(double score) {
  static char digits[32];
  // One byte is held back from the conversion so that the line feed fits after the longest text:
  // 0.5 gives eight characters, and the view covers nine.
  const std::to_chars_result written =
      std::to_chars(digits, digits + sizeof digits - 1, score, std::chars_format::fixed, 6);
  char* end = written.ptr;
  *end++ = '\n';
  return {digits, static_cast<std::size_t>(end - digits)};
}

std::string_view cmsOutcome(const Decision& decision) {
  // The score is tested before the code, and only a negative one means no grade. A score of 0
  // therefore gives "0.000000" and a line feed, not the rejected outcome.
  if (decision.score >= 0) return gradeLine(decision.score);
  return decision.code == Ok ? judge::cms::acceptedOutcome : judge::cms::rejectedOutcome;
}

int ejudgeStatus(VerdictCode code) {
  switch (code) {
    case Ok: return judge::ejudge::accepted;
    case PE: return judge::ejudge::presentationError;
    case Fail: return judge::ejudge::checkFailed;
    default: return judge::ejudge::wrongAnswer;  // WA, and every partial code
  }
}

void failUnrecordedKattis(const Decision& failure) {
  // A failed write is ignored because the exit status alone still tells the judge of the error.
  static_cast<void>(ReportLine(failure).writeTo(platform::StandardStream::Error));
  platform::endProcess(judge::kattis::judgeError);
}

}  // namespace intcheck
