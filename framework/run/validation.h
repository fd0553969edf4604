// SPDX-License-Identifier: MIT
// What the validator protocols share: a validator's words (`language` and
// `bounds FILE` beside the rule's own), its input opened as the validated
// stream, and its verdict settled and reported. A validator's verdict is one
// of three: the input is valid (the rule returned, or finished with Ok, and
// the whole input was read), invalid (a strict reader's fault, or the rule's
// own WA or PE), or the validator failed (Fail: the validator's own fault,
// never the input's).
#pragma once

#include <cstddef>

#include "framework/judges/judge_interface.h"
#include "framework/judges/validator_interface.h"
#include "framework/options/option_syntax.h"
#include "framework/options/option_words.h"
#include "framework/verdict/verdict.h"

namespace intcheck {

// The framework's words of a validator program: `language` first, then
// `bounds FILE`. Every other word is the rule's: an argument, or one of the
// options its declaration names.
inline constexpr OptionDeclaration validatorOptions[] = {
    {judge::languageWord, true}, {judge::validator::boundsWord, true}};
inline constexpr std::size_t validatorBoundsWord = 1;

// Reads the validator's words from `runTime` as takeOptions does (built-in
// words when it gives none; each fault the validator's failure), and when
// `bounds` is given has the strict readers record the bounds they reach.
void takeValidatorOptions(const OptionWords& runTime);

// Opens inputStream on the file `name` or, when it is null, on standard
// input (shown as "stdin"), in the role Validated, every byte data (a byte
// 26 too: nothing of an input goes unread). A file that cannot be opened,
// missing or unreadable, is the validator's failure "Невозможно открыть
// входной файл <name>": the judge named a wrong file, and the input says
// nothing. A standard input that cannot be read (a folder) is the failure
// "Ошибка открытия файла stdin".
void openValidatedInput(const char* name);

// A validator's verdict.
enum class Validity : unsigned char { Valid, Invalid, Failed };

// The decision a validator program reports for what finish decided. Ok
// holds only when the input is at its end (else the failure "Правило
// прекратило чтение до конца входного файла: <place>", the place of the
// first byte left) and, when `bounds` was given, the table could be
// appended to its file (else the failure that names the file); it then is
// "ok" with no comment. WA and PE are the invalid input, "Неверные входные
// данные" ("Invalid input") and the comment. Fail stays; a partial verdict,
// which no validator gives, is the failure "Проверка входных данных не
// выносит частичных вердиктов".
Decision settledDecision(const Decision& decision);

// The validity of a decision settledDecision gave.
Validity validityOf(const Decision& settled);

// The exit statuses of one validator protocol.
struct ValidatorStatuses {
  int valid;
  int invalid;
  int failed;
};

// Ends a validator program with what finish decided: the decision settled,
// its report line on standard error (for a valid input only when
// `reportValid`: the native "ok"), the input closed unless the validator
// failed, and the protocol's status. A console that cannot be written
// changes nothing: the status is the verdict.
[[noreturn]] void endValidation(const Decision& decision, ValidatorStatuses statuses,
                                bool reportValid);

}  // namespace intcheck
