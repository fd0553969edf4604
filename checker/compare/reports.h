// SPDX-License-Identifier: MIT
// The reports the comparator's modes share: the numbers they name, the texts
// more than one mode says, and the ends of the runs that go token by token.
// Each is said once per run, so none of it is inline.
#pragma once

#include <cstdint>

#include "checker/compare/reader.h"
#include "framework/framework.h"

namespace intcheck::comparator {

// A decimal number in a text of its own.
Text decimal(std::uint64_t value);

// Texts of the reports.
inline constexpr Phrase tokenDiffers = {
    "Токен {1} (строка {2} ответа, строка {3} вывода): ожидалось \"{4}\", получено \"{5}\""_cp866,
    "Token {1} (answer line {2}, output line {3}): expected \"{4}\", got \"{5}\""_cp866};
inline constexpr Phrase outputEmpty = {"Вывод пуст: ожидалось \"{1}\""_cp866,
                                       "The output is empty: expected \"{1}\""_cp866};
inline constexpr Phrase outputBlank = {
    "В выводе одни пробельные символы: ожидалось \"{1}\""_cp866,
    "The output holds only whitespace: expected \"{1}\""_cp866};
inline constexpr Phrase notAnInteger = {
    "Токен {1} (строка {2} вывода): ожидалось целое число, получено \"{3}\""_cp866,
    "Token {1} (output line {2}): expected an integer, got \"{3}\""_cp866};
inline constexpr Phrase answerTooLong = {
    "Число в токене {1} ответа (строка {2}) длиннее 65536 байт"_cp866,
    "The number of answer token {1} (line {2}) is longer than 65536 bytes"_cp866};

// The output at its end where the answer's token `token` was expected: a
// wrong answer that says how the output ended.
[[noreturn]] void outputEnded(Places& at);

// The answer is over: the output must be too, but for whitespace; anything
// else is extra data, quoted.
[[noreturn]] void finishAfterLastToken(Places& at);

}  // namespace intcheck::comparator
