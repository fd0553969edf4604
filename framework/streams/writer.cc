// SPDX-License-Identifier: MIT
#include "framework/streams/writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace intcheck {

// Collects output in one fixed buffer and hands it to the sink when room runs out or flush is
// called. Integers and decimals are first spelled in a local array, then copied in, so bytes reach
// the sink in the order written.
void Writer::write(std::string_view text) {
  while (!text.empty()) {
    if (size_ == bufferSize) flush();
    const std::size_t take = std::min(text.size(), bufferSize - size_);
    std::memcpy(buffer_ + size_, text.data(), take);
    size_ += take;
    text.remove_prefix(take);
  }
}

void Writer::writeUnsigned(unsigned long long value) {
  char digits[20];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  // Makes room for the whole number first, because the copy below does not check; at most 20
  // digits always fit an emptied buffer.
  if (bufferSize - size_ < count) flush();
  while (count > 0) buffer_[size_++] = digits[--count];
}

void Writer::writeSigned(long long value) {
  if (value < 0) {
    write('-');
    // Subtracting as unsigned gives the magnitude even of the lowest long long, whose negation
    // would overflow.
    writeUnsigned(0ull - static_cast<unsigned long long>(value));
  } else {
    writeUnsigned(static_cast<unsigned long long>(value));
  }
}

void Writer::writeDecimal(double value, int digitsAfterPoint) {
  const int digits = std::clamp(digitsAfterPoint, 0, 100);
  // The largest double has 309 digits before the point.
  char text[310 + 1 + 100 + 1];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
  write(std::string_view(text, static_cast<std::size_t>(written.ptr - text)));
}

void Writer::flush() {
  if (size_ == 0) return;
  const std::size_t count = size_;
  // Emptied before the sink runs, so a flush from within it sends nothing twice.
  size_ = 0;
  if (sink_ != nullptr) sink_(buffer_, count);
}

}  // namespace intcheck
