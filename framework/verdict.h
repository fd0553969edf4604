// The verdict routine: the one place where every run reports and ends.
#pragma once

#include <cstdint>
#include <string_view>

namespace intcheck {

// The verdict a checker gives. Every value from -128 to 127 is accepted by
// finish: 0 accepted, 1 wrong answer, 2 presentation error, 5 checker
// failure, 6 and every other value partially correct; 3 and 4 are invalid
// and become a checker failure. Write a partial verdict as VerdictCode(n).
enum VerdictCode : std::int8_t {
  Ok = 0,
  WA = 1,
  PE = 2,
  Fail = 5,
  PCBase = 6,
};

// Reports the verdict and ends the process; never returns. Ok stands only
// when nothing but blanks is left in the contestant's output, else it is PE.
// The report goes to the console (exit status: the code's low 8 bits) or,
// when a result file was named, into that file (exit status 0). A checker
// failure always goes to the console with status 5 and writes no file.
// The comment is cut to 255 characters.
[[noreturn]] void finish(VerdictCode code, std::string_view comment);

}  // namespace intcheck
