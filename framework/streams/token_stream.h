// SPDX-License-Identifier: MIT
// TokenStream: one test file delivered as 8-bit characters with one
// character of lookahead, whose every problem ends the run with a verdict.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/streams/read_place.h"
#include "framework/texts/char_set.h"
#include "framework/texts/text.h"
#include "framework/verdict/verdict.h"
#include "platform/files.h"

namespace intcheck {

// Which test file a stream reads. An error about the contestant's output
// keeps the verdict its reporter chose; one about the input or the answer is
// a checker failure that names the file; one about the input a validator
// checks (Validated) is a wrong answer, which a validator reports as an
// invalid input, unless it is a failure of the run itself.
enum class StreamRole : std::uint8_t { Input = 0, Output = 1, Answer = 2, Validated = 3 };

// Held in the lookahead when a stream is at the end of its data: the
// physical end of the file or, unless every byte is data, its first byte 26,
// which is then never delivered.
inline constexpr unsigned char EndMarker = 26;

// How a stream takes its file's bytes.
enum class StreamData : std::uint8_t {
  EndsAt26,   // the data ends at the first byte 26 (Ctrl-Z): the default
  EveryByte,  // every byte is data, 26 too; the data ends at the file's end
};

// Where a stream whose bytes come from no file reads them (the program's
// output in an exchange): puts up to `capacity` bytes into `buffer` and
// returns how many, 0 at the end of the data, -1 when the read failed. It may
// wait for the bytes to come.
using ByteSource = std::ptrdiff_t (*)(unsigned char* buffer, std::size_t capacity);

// When true, asking a stream at its end for its character yields 26 instead
// of a checker failure. False unless a checker sets it before reading.
extern bool allowReadPastEnd;

// A test file opened for reading. A stream that was never opened is all zero:
// empty name, role Input, lookahead 0, not opened, size 0.
class TokenStream {
 public:
  // The stream reads its file in blocks of up to bufferSize bytes, the
  // platform's read unit, except that the first read of a file asks for
  // firstReadSize bytes (one page): a run that needs only the start of a
  // large file then touches one page of the buffer, not sixteen.
  static constexpr std::size_t bufferSize = 65536;
  static constexpr std::size_t firstReadSize = 4096;

 private:
  // The open file and its read buffer, statically placed with the stream.
  struct File {
    platform::FileHandle handle;
    std::size_t position = 0;  // of the next unread byte in `buffer`
    std::size_t count = 0;     // bytes that `buffer` holds
    std::int64_t before = 0;   // bytes of the data before `buffer`'s first
    bool readBefore = false;   // a read has been asked of this file
    unsigned char buffer[bufferSize] = {};
  };

 public:
  Text name;  // the file's name as comments quote it (see spelledName)
  StreamRole role = StreamRole::Input;
  unsigned char lookahead = 0;  // the next character not yet taken

 private:
  File file;
  StreamData data_ = StreamData::EndsAt26;
  bool holds26_ = false;  // the lookahead is a byte 26 of the data
  ByteSource source_ = nullptr;  // for a stream opened with openSource
  bool pending_ = false;  // the lookahead is not read yet (openSource only)
  // The strict readers' inline steps run while file.position is below this
  // (fastWindow); 0 until prepareFastSteps works it out for the buffer.
  std::size_t fastLimit_ = 0;

 public:
  bool opened = false;  // from a successful open until close
  std::int64_t size = 0;  // the file's length in bytes; 0 when the open failed
  ReadPlace place;  // where the strict readers stand (strict_reading.h)

  constexpr TokenStream() = default;
  TokenStream(const TokenStream&) = delete;
  TokenStream& operator=(const TokenStream&) = delete;

  // Opens the file named `wholeName` (handed whole to the file system) for
  // reading, its bytes taken as `data` says, and loads its first character. A
  // missing Output file ends the run as PE "Отсутствует файл <name>"; a
  // missing Input or Answer file leaves the stream at its end and reports
  // nothing. A file that the system could not open just now (no descriptor
  // left), or that cannot be measured, ends the run as Fail "Ошибка открытия
  // файла <name>", whatever its role.
  void open(const char* wholeName, StreamRole streamRole,
            StreamData data = StreamData::EndsAt26);

  // Opens a duplicate of the process's standard input (never reopened by a
  // name), quoted in comments as `shownName`, and loads its first character.
  // A standard input that cannot be read is the judge's setting, not the
  // contestant's doing: Fail "Ошибка открытия файла <name>" in every role.
  void openStandardInput(std::string_view shownName, StreamRole streamRole,
                         StreamData data = StreamData::EndsAt26);

  // Opens the stream on `source` rather than a file, reading nothing yet: a
  // character is read from the source only when it is asked for (by atEnd,
  // current, next or a reader), so a stream on a pipe never waits for a byte
  // that the other side will write only after it has been answered. Until
  // then the lookahead holds the end marker, and buffered() and ahead() are
  // empty. The size is 0; closing the stream leaves the source as it is.
  void openSource(std::string_view shownName, StreamRole streamRole, StreamData data,
                  ByteSource source);

  // The lookahead. At the end this is a checker failure "Чтение после конца
  // файла", unless allowReadPastEnd is true, when it is 26.
  unsigned char current();

  // Returns what current() returns, then advances an opened stream by one
  // character. A closed stream returns its lookahead and stays where it is;
  // a stream at its end stays at its end.
  unsigned char next();

  // True when the stream is at the end of its data: the lookahead is the end
  // marker, and not a byte 26 that is data (StreamData::EveryByte). A stream
  // on a source reads its next character here when it has not yet, and may
  // wait for it.
  bool atEnd() {
    return lookahead == EndMarker && !holds26_ && !(pending_ && loadPending());
  }

  // Sets the lookahead to the end marker, or to a space when `flag` is false.
  void setEnd(bool flag) {
    lookahead = flag ? EndMarker : ' ';
    holds26_ = false;
    fastLimit_ = 0;
  }

  // The characters that follow the lookahead in the buffer now, for a reader
  // that compares or scans in wide steps: as far as the buffer holds them,
  // and in StreamData::EndsAt26 not past a byte 26. Empty at the end, on a
  // closed stream and when the next character is not read yet. Valid until
  // the stream moves.
  std::string_view buffered() const;

  // The lookahead and buffered() as one view: the characters from the next
  // one on, as far as the buffer holds them. Empty at the end and on a
  // closed stream. Valid until the stream moves.
  std::string_view ahead() const;

  // Takes the lookahead and then the first `count` characters of
  // buffered(), exactly as count + 1 calls of next() would; `count` is at
  // most buffered().size().
  void takeBuffered(std::size_t count);

  // The byte offset of the lookahead in the data: the bytes taken so far.
  // At the end, the length of the data; 0 on a stream never opened.
  std::int64_t offset() const {
    return file.before + static_cast<std::int64_t>(file.position) -
           (lookahead == EndMarker && !holds26_ ? 0 : 1);
  }

  // For the strict readers' fast steps: the lookahead and the bytes after it
  // that the buffer holds, bytes 26 among them whatever the data's mode (a
  // reader stops on a 26 as on any byte it does not expect, and lets next()
  // judge it). Empty where ahead() is. Valid until the stream moves.
  std::string_view window() const {
    if (!opened || (lookahead == EndMarker && !holds26_)) return {};
    return {reinterpret_cast<const char*>(file.buffer) + file.position - 1,
            file.count - file.position + 1};
  }

  // The bytes from the lookahead on that the strict readers' inline steps
  // may look at: while the stream stands below fastLimit, the buffer holds
  // at least this many from the lookahead on, none of them 26.
  static constexpr std::size_t fastWindowSize = 48;

  // For the strict readers' inline steps: the lookahead and the
  // fastWindowSize bytes from it on, when the stream stands below the fast
  // limit that prepareFastSteps set for this buffer; null otherwise (a
  // closed stream, the end, a 26 near, a buffer that ends sooner, a limit
  // not worked out since the last refill), where a reader takes its slow
  // step.
  const char* fastWindow() const {
    if (file.position >= fastLimit_) return nullptr;
    return reinterpret_cast<const char*>(file.buffer) + file.position - 1;
  }

  // offset() where fastWindow() is not null: the lookahead's offset.
  std::int64_t windowOffset() const {
    return file.before + static_cast<std::int64_t>(file.position) - 1;
  }

  // Where fastWindow() is not null: takes `count` bytes from the lookahead
  // on, count below fastWindowSize, as `count` calls of next() would.
  void stepFrom(std::size_t count) {
    file.position += count;
    lookahead = file.buffer[file.position - 1];
  }

  // For the strict readers' one-byte steps: true when the lookahead is `c`
  // and fastWindow() is not null, so that stepFrom(1) takes `c`.
  bool fastNextIs(unsigned char c) const {
    return lookahead == c && file.position < fastLimit_;
  }

  // Works out the fast limit of the buffer as it stands, if it is not known
  // yet: the strict readers' slow steps call this, so that the inline steps
  // that follow run from the buffer. Nothing on a closed stream, at the end
  // or before the first character is read; a refill, an open, a close and
  // setEnd forget the limit.
  void prepareFastSteps();

  // Makes window()[count] the lookahead, taking the bytes before it, as
  // `count` calls of next() would: `count` is below window().size(), and
  // that byte is not 26.
  void stepInWindow(std::size_t count) {
    file.position += count;
    lookahead = file.buffer[file.position - 1];
    holds26_ = false;
  }

  // The bytes the buffer still holds from byte offset `from` up to the
  // lookahead (not included); empty when `from` is past the lookahead or
  // before the buffer's first byte.
  std::string_view heldSince(std::int64_t from) const {
    const std::int64_t here = offset();
    if (from < file.before || from > here) return {};
    return {reinterpret_cast<const char*>(file.buffer) + (from - file.before),
            static_cast<std::size_t>(here - from)};
  }

  // Ends the run with `code` and `message` for the Output stream; for Input
  // and Answer with Fail and "<message> (<name>)", cut to 255 characters; for
  // Validated with WA and `message`, or Fail with "<message> (<name>)". On
  // an Output stream on a source (the program's output in an exchange) that
  // is at its end, a presentation error or wrong answer is the wrong answer
  // "Программа завершила вывод: <message>": the program ended its output
  // where the rule expected more.
  [[noreturn]] void streamError(VerdictCode code, std::string_view message);

  // Takes every character at the front of the stream that is in `chars`;
  // the first one that is not stays in the lookahead.
  void skip(const CharSet& chars);

  // skip(BlankChars), taking the blanks that the buffer holds in wide steps
  // rather than one next() each: the same characters are taken, far faster
  // over a long run of blanks.
  void skipBlanks();

  // Takes the blanks at the front and tells whether the end follows them.
  // After false the lookahead is the first character that is not blank.
  bool onlyBlanksLeft();

  // Skips members of `skipChars`, then takes and returns the characters up to
  // the first member of `stopChars` or the end; the stop character stays in
  // the lookahead. The token is empty when the stream is at its end or on a
  // stop character after skipping. A 256th character ends the run through
  // streamError(PE, "Слишком длинная строка во входном файле").
  Text readToken(const CharSet& skipChars, const CharSet& stopChars);

  // Skips blanks and reads the next blank-separated token as an integer
  // (see parseLongint); the blank or end after it stays. Through
  // streamError(PE, ...): the end of data, "Неожиданный конец файла,
  // ожидалось целое число"; a token that is no integer, "Вместо "<token>"
  // ожидалось целое число" cut to 255 characters; a token that is too long.
  std::int32_t readLongint();

 private:
  friend void closeStream(TokenStream& stream);

  // Closes the file if it is opened (see closeStream).
  void close();

  // Forgets the file before an open: the stream is closed, empty, of `role`,
  // taking its bytes as `data` says.
  void reset(const Text& shownName, StreamRole streamRole, StreamData data);

  // Takes a file just opened (or not) and loads its first character, or
  // ends the run as open() describes.
  void load(platform::Opening opening, std::int64_t measured);

  // Refills the buffer; a read failure ends the run "Ошибка чтения файла".
  void refill();

  // Reads the lookahead of a stream on a source that has not read it yet;
  // true when there is one, false at the end (the lookahead then stays the
  // end marker).
  bool loadPending();
};

}  // namespace intcheck
