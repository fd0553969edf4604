// SPDX-License-Identifier: MIT
// The bytes mode: the files as they are, nothing skipped or refused; the
// report names the first differing offset, its line and column, and both
// bytes.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "checker/compare/modes.h"
#include "checker/compare/reports.h"
#include "framework/framework.h"
#include "framework/scans/run_scan.h"

namespace intcheck::comparator {
namespace {

// A byte as a report names it: 0x41, say.
Text hexByte(unsigned char c) {
  constexpr char hex[] = "0123456789ABCDEF";
  Text text("0x");
  text.append(static_cast<unsigned char>(hex[c >> 4]));
  text.append(static_cast<unsigned char>(hex[c & 15]));
  return text;
}

constexpr Phrase byteDiffers = {
    "Байт {1} (строка {2}, столбец {3}) различается: ожидалось {4}, получено {5}"_cp866,
    "Byte {1} (line {2}, column {3}) differs: expected {4}, got {5}"_cp866};
constexpr Phrase outputEndsAtByte = {
    "Вывод закончился на байте {1} (строка {2}, столбец {3}): ожидалось {4}"_cp866,
    "The output ends at byte {1} (line {2}, column {3}): expected {4}"_cp866};
constexpr Phrase extraBytes = {
    "Лишние данные с байта {1} (строка {2}, столбец {3}): {4}"_cp866,
    "Extra data from byte {1} (line {2}, column {3}): {4}"_cp866};
constexpr Phrase bytesMatch = {"Совпадают все байты: {1}"_cp866, "Bytes matched: {1}"_cp866};

}  // namespace

[[noreturn]] void compareBytes() {
  std::uint64_t offset = 0;  // of the next byte, from 1 in reports
  std::uint64_t line = 1;
  std::uint64_t column = 1;
  for (;;) {
    if (answerStream.atEnd()) {
      if (outputStream.atEnd()) finish(Ok, sayWith(bytesMatch, decimal(offset)));
      finish(PE, sayWith(extraBytes, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(outputStream.lookahead)));
    }
    if (outputStream.atEnd()) {
      if (offset == 0) finish(WA, sayWith(outputEmpty, hexByte(answerStream.lookahead)));
      finish(WA, sayWith(outputEndsAtByte, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(answerStream.lookahead)));
    }
    // Equal runs in the buffers' wide steps, then the byte that differs.
    const std::string_view a = answerStream.buffered();
    const std::string_view o = outputStream.buffered();
    if (answerStream.lookahead != outputStream.lookahead)
      finish(WA, sayWith(byteDiffers, decimal(offset + 1), decimal(line), decimal(column),
                         hexByte(answerStream.lookahead), hexByte(outputStream.lookahead)));
    const std::size_t most = a.size() < o.size() ? a.size() : o.size();
    const std::size_t same = equalLength(a.data(), o.data(), most);
    // The lookahead and `same` more bytes are equal: count their lines.
    if (answerStream.lookahead == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    const std::size_t lineStart = lastLineEnd(a.data(), same);
    if (lineStart > 0) {
      line += countRun(a.data(), lineStart, true).lineFeeds;
      column = 1;
    }
    column += same - lineStart;
    offset += same + 1;
    answerStream.takeBuffered(same);
    outputStream.takeBuffered(same);
  }
}


}  // namespace intcheck::comparator
