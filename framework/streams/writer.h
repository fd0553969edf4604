// SPDX-License-Identifier: MIT
// Writer: text, integers and decimals gathered in a buffer of its own and
// handed on in large pieces to where it writes (the contestant's program in
// an interactive run, a file of the judge's). Nothing is allocated.
#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace intcheck {

class Writer {
 public:
  // Where a writer's bytes go when it flushes: all `count` of them, or as the
  // sink decides (a sink may end the run, or drop what can no longer go out).
  using Sink = void (*)(const char* bytes, std::size_t count);

  // The buffer's size: a piece never larger than this reaches the sink.
  static constexpr std::size_t bufferSize = 65536;

  constexpr Writer() = default;
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Sends what the writer holds to `sink` from now on. A writer with no sink
  // drops what it is given.
  void attach(Sink sink) { sink_ = sink; }

  // Adds the bytes of `text` as they are.
  void write(std::string_view text);
  // Adds one byte.
  void write(char c) {
    if (size_ == bufferSize) flush();
    buffer_[size_++] = c;
  }
  // Adds an integer in decimal: a "-" before a negative value, no plus sign,
  // no leading zeros. (A char is a byte, a bool no number: neither is taken.)
  template <std::integral T>
    requires(!std::same_as<T, char> && !std::same_as<T, bool>)
  void write(T value) {
    if constexpr (std::is_signed_v<T>) {
      writeSigned(static_cast<long long>(value));
    } else {
      writeUnsigned(static_cast<unsigned long long>(value));
    }
  }
  // Adds `value` in fixed notation with exactly `digitsAfterPoint` digits
  // after the point (none and no point for 0), rounded to nearest; from 0
  // to 100 digits, a number outside that range taken as its nearest end. An
  // infinity or NaN is written as "inf", "-inf" or "nan".
  void writeDecimal(double value, int digitsAfterPoint);
  // Adds `text` and a line feed.
  void writeLine(std::string_view text = {}) {
    write(text);
    write('\n');
  }

  // Hands everything held to the sink; nothing when the writer holds nothing.
  void flush();
  // Forgets what the writer holds, handing nothing on.
  void discard() { size_ = 0; }
  // True when the writer holds bytes not yet handed on.
  bool holdsBytes() const { return size_ != 0; }

 private:
  void writeSigned(long long value);
  void writeUnsigned(unsigned long long value);

  Sink sink_ = nullptr;
  std::size_t size_ = 0;
  char buffer_[bufferSize] = {};
};

}  // namespace intcheck
