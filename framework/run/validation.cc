// SPDX-License-Identifier: MIT
// A validator's words, its input, and its verdict settled for the report.

#include "framework/run/validation.h"

#include <algorithm>

#include "framework/run/options.h"
#include "framework/run/report_line.h"
#include "framework/run/start_up.h"
#include "framework/streams/bounds_table.h"
#include "framework/streams/read_place.h"
#include "framework/streams/stream_closing.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/texts/value_name.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/standard_streams.h"

namespace intcheck {
namespace {

// The name of the bounds file, NUL-terminated for the file system (a word
// of INTCHECK_OPTIONS is not): as long as any system's names may be.
char boundsPath[platform::longestFileName + 1];

Text decimalText(std::int64_t value) {
  Text text;
  appendInteger(text, value);
  return text;
}

// Where the input's next byte is, as the strict readers' reports name a
// place: the line feeds they took, the characters of UTF-8 on the line
// before it, the byte offset.
Text nextBytePlace() {
  const LineCount& line = inputStream.place.line;
  const std::int64_t characters =
      charactersUpTo(line, inputStream.heldSince(line.countedTo + line.carryLength));
  return sayWith({"строка {1}, столбец {2} (байт {3})"_cp866,
                  "line {1}, column {2} (byte {3})"_cp866},
                 decimalText(inputStream.place.lineFeeds + 1), decimalText(characters + 1),
                 decimalText(inputStream.offset()));
}

// Appends the bounds table to the file the word `bounds` names; false when
// the file cannot be opened or written (a name too long for any system
// among them).
bool appendBoundsTable(std::string_view name) {
  if (name.size() >= sizeof boundsPath) return false;
  std::copy(name.begin(), name.end(), boundsPath);
  boundsPath[name.size()] = '\0';
  platform::WrittenFile file;
  file.append(boundsPath, platform::Links::Follow);
  writeBoundsTable(file);
  file.close();
  return !file.failed();
}

// What an Ok needs: the whole input read and, with `bounds`, the table
// appended. The first that does not hold is the validator's failure.
Decision settledValid() {
  if (!inputStream.atEnd())
    return failureWith(sayWith({"Правило прекратило чтение до конца входного файла: {1}"_cp866,
                                "The rule stopped reading before the end of the input: {1}"_cp866},
                               nextBytePlace()));
  const OptionValue& bounds = frameworkOption(validatorBoundsWord);
  if (bounds.given && !appendBoundsTable(bounds.value))
    return failureWith(sayWith({"Невозможно дописать таблицу границ в файл {1}"_cp866,
                                "Cannot append the bounds table to the file {1}"_cp866},
                               spelledName(bounds.value)));
  return {Ok, Text("ok"), Text(), lightGreen};
}

}  // namespace

void takeValidatorOptions(const OptionWords& runTime) {
  programOptions = validatorOptions;
  takeOptions(runTime);
  if (frameworkOption(validatorBoundsWord).given) startRecordingBounds();
}

void openValidatedInput(const char* name) {
  if (name == nullptr)
    inputStream.openStandardInput("stdin", StreamRole::Validated, StreamData::EveryByte);
  else
    inputStream.open(name, StreamRole::Validated, StreamData::EveryByte);
  if (!inputStream.opened)
    finish(Fail, sayWith({"Невозможно открыть входной файл {1}"_cp866,
                          "Cannot open the input file {1}"_cp866},
                         inputStream.name));
}

Decision settledDecision(const Decision& decision) {
  switch (decision.code) {
    case Ok:
      return settledValid();
    case WA:
    case PE:
      return {WA, say({"Неверные входные данные"_cp866, "Invalid input"_cp866}),
              decision.comment, lightRed};
    case Fail:
      return decision;
    default:
      return failureWith(say({"Проверка входных данных не выносит частичных вердиктов"_cp866,
                              "A validator gives no partial verdict"_cp866}));
  }
}

Validity validityOf(const Decision& settled) {
  switch (settled.code) {
    case Ok: return Validity::Valid;
    case Fail: return Validity::Failed;
    default: return Validity::Invalid;
  }
}

void endValidation(const Decision& decision, ValidatorStatuses statuses, bool reportValid) {
  const Decision settled = settledDecision(decision);
  const Validity validity = validityOf(settled);
  if (validity != Validity::Valid || reportValid)
    static_cast<void>(ReportLine(settled).writeTo(platform::StandardStream::Error));
  switch (validity) {
    case Validity::Valid:
      closeStream(inputStream);
      platform::endProcess(statuses.valid);
    case Validity::Invalid:
      closeStream(inputStream);
      platform::endProcess(statuses.invalid);
    case Validity::Failed:
      break;
  }
  platform::endProcess(statuses.failed);
}

}  // namespace intcheck
