// SPDX-License-Identifier: MIT
// The verdict routine: the one place where every run decides its verdict.
// How the verdict then leaves the process is the protocol's (see protocol.h).
#pragma once

#include <cstdint>
#include <string_view>

#include "framework/texts/text.h"

namespace intcheck {

// The verdict a checker gives. Every value from -128 to 127 is accepted by
// finish: 0 accepted, 1 wrong answer, 2 presentation error, 5 checker
// failure, 6 and every other value partially correct; 3 and 4 are invalid
// and become a checker failure. A partial verdict computed from data is best
// given through finishPartial, which sees the whole value.
enum VerdictCode : std::int8_t {
  Ok = 0,
  WA = 1,
  PE = 2,
  Fail = 5,
  PCBase = 6,
};

// Palette indices of the console report.
inline constexpr int lightGray = 7;
inline constexpr int lightGreen = 10;
inline constexpr int lightCyan = 11;
inline constexpr int lightRed = 12;
inline constexpr int yellow = 14;

// A verdict as finish decided it: the final code (never 3 or 4), its verdict
// text ("ok", "WA Неверный ответ", ...), the comment, and the palette index
// the console shows the verdict text in.
struct Decision {
  VerdictCode code = Fail;
  Text description;
  Text comment;
  int colour = lightRed;
  // The grade finishScore gave, from 0 to 1; negative for every other
  // verdict. A judge that takes grades records it (Kattis and DOMjudge in
  // score.txt with an accepted verdict, CMS as its outcome); every other
  // protocol reads the code, which is Ok for 1 and WA below it.
  double score = -1;
};

// The decision of a checker failure with `comment`: "ОШИБКА" in light red.
Decision failureWith(std::string_view comment);

// Decides the verdict and hands it to the program's protocol, which reports
// it and ends the process; never returns. Ok stands only when nothing but
// blanks is left in the contestant's output, else it is PE "Лишняя
// информация в выходном файле". The comment is cut to 255 characters. In the
// native protocol the report goes to the console (exit status: the code's low
// 8 bits) or, when a result file was named, into that file (exit status 0); a
// checker failure always goes to the console with status 5 and writes no file.
[[noreturn]] void finish(VerdictCode code, std::string_view comment);

// The partial verdicts' PC numbers: code - 6 for the codes 6 to 127 and -128
// to -1.
inline constexpr int lowestPartialNumber = -128 - PCBase;
inline constexpr int highestPartialNumber = 127 - PCBase;

// finish with the partial verdict whose PC number is `number` (the verdict
// text "PC<number> Частично верный ответ"; 0 is PCBase, shown as "PC"). The
// whole int is judged, never its low 8 bits: a number that names no partial
// verdict (below -134, -6 to -1, above 121) is a checker failure "Неверный
// код результата проверки", so that a grade computed wrongly can never pass
// for an accept or another verdict.
[[noreturn]] void finishPartial(int number, std::string_view comment);

// finish with a grade from 0 to 1 (a scoring problem's partial credit): an
// accepted verdict with the grade where the judge takes grades, elsewhere Ok
// for 1 and a wrong answer below it, with the grade shown before the
// comment. Like Ok, it needs the contestant's output to hold nothing more
// (else PE). A grade outside [0, 1], or no number, is a checker failure
// "Неверная оценка".
[[noreturn]] void finishScore(double value, std::string_view comment);

}  // namespace intcheck
