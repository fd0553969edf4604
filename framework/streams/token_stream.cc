// SPDX-License-Identifier: MIT
#include "framework/streams/token_stream.h"

#include <cstring>

#include "framework/scans/blank_scan.h"
#include "framework/streams/stream_closing.h"
#include "framework/texts/file_name.h"
#include "framework/texts/language.h"
#include "framework/verdict/verdict.h"
#include "platform/files.h"

namespace intcheck {
namespace {

constexpr Phrase cannotOpen = {"Ошибка открытия файла {1}"_cp866,
                               "Cannot open the file {1}"_cp866};

}  // namespace

bool allowReadPastEnd = false;

void TokenStream::reset(const Text& shownName, StreamRole streamRole, StreamData data) {
  close();  // a second open lets go of the earlier file
  name = shownName;
  role = streamRole;
  data_ = data;
  file.position = 0;
  file.count = 0;
  file.before = 0;
  file.readBefore = false;
  fastLimit_ = 0;
  place.reset();
  opened = false;
  size = 0;
  source_ = nullptr;
  pending_ = false;
}

void TokenStream::load(platform::Opening opening, std::int64_t measured) {
  switch (opening) {
    case platform::Opening::Opened:
      opened = true;
      if (measured < 0) finish(Fail, sayWith(cannotOpen, name));
      size = measured;
      setEnd(false);  // so that the current() inside next() finds no end
      next();
      return;
    case platform::Opening::Failed:
      finish(Fail, sayWith(cannotOpen, name));
    case platform::Opening::Refused:
      break;
  }
  if (role == StreamRole::Output)
    streamError(PE, sayWith({"Отсутствует файл {1}"_cp866, "Missing file {1}"_cp866}, name));
  setEnd(true);
}

void TokenStream::open(const char* wholeName, StreamRole streamRole, StreamData data) {
  reset(spelledName(wholeName), streamRole, data);
  std::int64_t measured = -1;
  const platform::Opening opening = platform::openForReading(wholeName, file.handle, measured);
  load(opening, measured);
}

void TokenStream::openStandardInput(std::string_view shownName, StreamRole streamRole,
                                    StreamData data) {
  reset(Text(shownName), streamRole, data);
  std::int64_t measured = -1;
  const platform::Opening opening = platform::openStandardInput(file.handle, measured);
  if (opening != platform::Opening::Opened)
    finish(Fail, sayWith(cannotOpen, name));
  load(opening, measured);
}

void TokenStream::openSource(std::string_view shownName, StreamRole streamRole,
                             StreamData data, ByteSource source) {
  reset(Text(shownName), streamRole, data);
  source_ = source;
  opened = true;
  setEnd(true);
  pending_ = true;
}

bool TokenStream::loadPending() {
  pending_ = false;
  if (file.position == file.count) refill();
  if (file.position == file.count ||
      (file.buffer[file.position] == EndMarker && data_ == StreamData::EndsAt26))
    return false;  // the end marker stays
  lookahead = file.buffer[file.position++];
  holds26_ = lookahead == EndMarker;
  return true;
}

void TokenStream::close() {
  if (opened && source_ == nullptr) platform::closeFile(file.handle);
  opened = false;
  fastLimit_ = 0;
}

void closeStream(TokenStream& stream) { stream.close(); }

unsigned char TokenStream::current() {
  if (atEnd() && !allowReadPastEnd)
    streamError(Fail,
                say({"Чтение после конца файла"_cp866, "Read past the end of the file"_cp866}));
  return lookahead;
}

unsigned char TokenStream::next() {
  const unsigned char result = current();
  // Only allowReadPastEnd gets here at the end; the stream then stays there,
  // so a terminal or pipe is never asked again after its end.
  if (!opened || atEnd()) return result;
  if (source_ != nullptr && file.position == file.count) {
    // The byte after this one is read only when it is asked for.
    setEnd(true);
    pending_ = true;
    return result;
  }
  if (file.position == file.count) refill();
  if (file.position == file.count ||
      (file.buffer[file.position] == EndMarker && data_ == StreamData::EndsAt26)) {
    setEnd(true);  // a byte 26 stays unread, so the stream stays at its end
  } else {
    lookahead = file.buffer[file.position++];
    holds26_ = lookahead == EndMarker;
  }
  return result;
}

std::string_view TokenStream::buffered() const {
  if (!opened || (lookahead == EndMarker && !holds26_)) return {};
  const char* const from = reinterpret_cast<const char*>(file.buffer + file.position);
  std::size_t count = file.count - file.position;
  if (data_ == StreamData::EndsAt26) {
    const void* const stop = std::memchr(from, EndMarker, count);
    if (stop != nullptr) count = static_cast<std::size_t>(static_cast<const char*>(stop) - from);
  }
  return {from, count};
}

std::string_view TokenStream::ahead() const {
  if (!opened || (lookahead == EndMarker && !holds26_)) return {};
  // The lookahead is always the buffer's byte before `position`.
  const std::string_view after = buffered();
  return {after.data() - 1, after.size() + 1};
}

void TokenStream::takeBuffered(std::size_t count) {
  file.position += count;
  next();
}

void TokenStream::refill() {
  // Fresh pages of the buffer are most of what a short run on a large file
  // costs, so the first read asks for one page only.
  const std::size_t wanted = file.readBefore ? sizeof file.buffer : firstReadSize;
  file.readBefore = true;
  // The bytes leaving the buffer end the strict readers' view of them, once
  // those have read on this stream.
  if (place.marked || place.lineFeeds != 0)
    place.leaveBuffer(file.buffer, file.count, file.before);
  file.before += static_cast<std::int64_t>(file.count);
  file.position = 0;
  file.count = 0;
  fastLimit_ = 0;
  const std::ptrdiff_t got = source_ != nullptr
                                ? source_(file.buffer, sizeof file.buffer)
                                : platform::readFile(file.handle, file.buffer, wanted);
  if (got < 0)
    streamError(Fail, say({"Ошибка чтения файла"_cp866, "Cannot read the file"_cp866}));
  file.position = 0;
  file.count = static_cast<std::size_t>(got);
}

void TokenStream::prepareFastSteps() {
  if (fastLimit_ != 0 || !opened || file.position == 0 || (lookahead == EndMarker && !holds26_))
    return;
  // The inline steps stop short of the first 26 from the lookahead on, which
  // next() alone judges, and of the buffer's end.
  const unsigned char* const from = file.buffer + file.position - 1;
  const std::size_t held = file.count - (file.position - 1);
  const void* const stop26 = std::memchr(from, EndMarker, held);
  const std::size_t stop =
      stop26 == nullptr ? file.count
                        : static_cast<std::size_t>(static_cast<const unsigned char*>(stop26) -
                                                   file.buffer);
  // From a position p below the limit the window [p - 1, p - 1 + size) lies
  // before `stop`; 1 stands for none, as p is at least 1 here.
  fastLimit_ = stop >= fastWindowSize ? stop - fastWindowSize + 2 : 1;
}

void TokenStream::streamError(VerdictCode code, std::string_view message) {
  if (role == StreamRole::Output) {
    if (source_ != nullptr && code != Fail && !pending_ && lookahead == EndMarker && !holds26_)
      finish(WA, sayWith({"Программа завершила вывод: {1}"_cp866,
                          "The program ended its output: {1}"_cp866},
                         message));
    finish(code, message);
  }
  if (role == StreamRole::Validated && code != Fail) finish(WA, message);
  finish(Fail, Text(message) + " (" + name + ")");
}

void TokenStream::skip(const CharSet& chars) {
  while (!atEnd() && chars.contains(lookahead)) next();
}

void TokenStream::skipBlanks() {
  // While the lookahead is a blank, the blanks that follow it in the buffer
  // are passed over at once; each of them would only have replaced it with
  // another blank. next() then takes the byte after them, refilling the
  // buffer or reaching the end as it always does. A closed stream holds no
  // buffer, and its lookahead stays as it is.
  if (!opened) {
    skip(BlankChars);
    return;
  }
  while (!atEnd() && BlankChars.contains(lookahead)) {
    file.position +=
        blankRunLength(file.buffer + file.position, file.count - file.position);
    next();
  }
}

bool TokenStream::onlyBlanksLeft() {
  skipBlanks();
  return atEnd();
}

}  // namespace intcheck
