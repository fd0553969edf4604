// SPDX-License-Identifier: MIT
// libFuzzer target: the strict readers of integers and decimals
// (framework/streams/strict_reading.h) against a plain reference written
// here, a whole-token check of the strict grammar and an exact comparison
// of digit strings, for bounds and tokens from the input.
//
// The input is a mode byte, a byte that places the token, then the lower
// bound, the upper bound and the token, separated by line feeds (a missing
// part is empty). Mode (first byte % 4): 0 integers with 64-bit bounds,
// 1 integers with bounds as text, 2 decimals with 0 to 3 digits after the
// point (the byte's next bits choose), 3 decimals with an exponent allowed.
// The token is written after as many spaces as the second byte chooses
// (from 4096 less 0 to 63, so that it lies across the end of the stream's
// first read, or from 0 to 63), read one by one, and followed by a space, a
// line feed (and 64 more of it) or the end. The reader must accept exactly
// the tokens the reference accepts, and give their value.

#include <unistd.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include <fcntl.h>

#include "framework/streams/stream_closing.h"
#include "framework/streams/strict_reading.h"
#include "tests/fuzz/finding.h"

namespace {

// Thrown by endProcess: the run's status.
struct ProcessEnd {
  int status;
};

}  // namespace

namespace intcheck::platform {

// The end of a read: thrown back to the driver.
void endProcess(int status) { throw ProcessEnd{status}; }

}  // namespace intcheck::platform

namespace {

using intcheck::fuzz::printable;

// A strict number taken apart: its sign, its integer digits (no leading
// zero but for "0"), its fraction digits and its exponent.
struct Parts {
  bool negative = false;
  std::string integer;
  std::string fraction;
  long long exponent = 0;
};

bool allDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The reference grammar: the whole token checked at once. `point` allows a
// fraction, `exponent` an exponent (of at most 6 digits, so that the
// reference can expand it; longer ones are left out by the caller).
std::optional<Parts> strictParts(std::string_view token, bool point, bool exponent) {
  Parts parts;
  if (!token.empty() && token[0] == '-') {
    parts.negative = true;
    token.remove_prefix(1);
  }
  const std::size_t mark = token.find_first_of("eE");
  std::string_view mantissa = token.substr(0, mark);
  if (mark != std::string_view::npos) {
    if (!exponent) return std::nullopt;
    std::string_view written = token.substr(mark + 1);
    bool negativeExponent = false;
    if (!written.empty() && (written[0] == '+' || written[0] == '-')) {
      negativeExponent = written[0] == '-';
      written.remove_prefix(1);
    }
    if (!allDigits(written)) return std::nullopt;
    long long value = 0;
    for (const char c : written) value = value > 100000000 ? value : value * 10 + (c - '0');
    parts.exponent = negativeExponent ? -value : value;
  }
  const std::size_t dot = mantissa.find('.');
  std::string_view integer = mantissa.substr(0, dot);
  if (dot != std::string_view::npos) {
    if (!point) return std::nullopt;
    const std::string_view fraction = mantissa.substr(dot + 1);
    if (!allDigits(fraction)) return std::nullopt;
    parts.fraction = std::string(fraction);
  }
  if (!allDigits(integer) || (integer.size() > 1 && integer[0] == '0')) return std::nullopt;
  parts.integer = std::string(integer);
  const bool zero = parts.integer == "0" && parts.fraction.find_first_not_of('0') ==
                                               std::string::npos;
  if (parts.negative && zero) return std::nullopt;
  return parts;
}

// The exact value of `parts` as a sign and a digit string with the point at
// `scale` digits from its end, for a common scale: 0 digits when zero.
struct Exact {
  bool negative = false;
  std::string digits;  // no leading zero; empty for zero
};

Exact exactAt(const Parts& parts, long long scale) {
  std::string digits = parts.integer + parts.fraction;
  // value = digits x 10^(exponent - fraction digits); at `scale`: append
  // exponent - fraction + scale zeros (never negative for the scale used).
  const long long zeros = parts.exponent - static_cast<long long>(parts.fraction.size()) + scale;
  digits.append(static_cast<std::size_t>(zeros), '0');
  const std::size_t first = digits.find_first_not_of('0');
  Exact exact;
  exact.digits = first == std::string::npos ? "" : digits.substr(first);
  exact.negative = parts.negative && !exact.digits.empty();
  return exact;
}

int compareExact(const Exact& a, const Exact& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int order = 0;
  if (a.digits.size() != b.digits.size())
    order = a.digits.size() < b.digits.size() ? -1 : 1;
  else
    order = a.digits.compare(b.digits) < 0 ? -1 : (a.digits == b.digits ? 0 : 1);
  return a.negative ? -order : order;
}

// The scale at which all of `values` are integers.
long long commonScale(const Parts* const* values, int count) {
  long long scale = 0;
  for (int i = 0; i < count; ++i) {
    const long long need =
        static_cast<long long>(values[i]->fraction.size()) - values[i]->exponent;
    if (need > scale) scale = need;
  }
  return scale;
}

std::string inputAccount;

[[noreturn]] void finding(const std::string& what, const std::string& details) {
  intcheck::fuzz::reportFinding(what, inputAccount + details);
}

std::string fileName;
int quietError = -1;  // /dev/null, where a read's report goes
int fuzzerError = -1;

// What one read gave: accepted with a value's text, or the run's status.
struct Outcome {
  bool accepted = false;
  int status = 0;
  std::string value;
};

template <typename Read>
Outcome readOnce(const std::string& content, std::size_t spaces, Read read) {
  std::FILE* file = std::fopen(fileName.c_str(), "wb");
  if (file == nullptr || std::fwrite(content.data(), 1, content.size(), file) != content.size())
    finding("cannot write the token's file", "");
  if (std::fclose(file) != 0) finding("cannot write the token's file", "");
  static intcheck::TokenStream stream;
  stream.open(fileName.c_str(), intcheck::StreamRole::Output, intcheck::StreamData::EveryByte);
  Outcome outcome;
  ::dup2(quietError, 2);
  try {
    for (std::size_t i = 0; i < spaces; ++i) intcheck::readSpace(stream);
    outcome.value = read(stream);
    outcome.accepted = true;
  } catch (const ProcessEnd& end) {
    outcome.status = end.status;
  }
  ::dup2(fuzzerError, 2);
  intcheck::closeStream(stream);
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/strict-reading-fuzz-XXXXXX";
  const int descriptor = ::mkstemp(pattern);
  if (descriptor < 0) std::abort();
  ::close(descriptor);
  fileName = pattern;
  quietError = ::open("/dev/null", O_WRONLY);
  fuzzerError = ::dup(2);
  static_cast<void>(std::atexit([] { static_cast<void>(std::remove(fileName.c_str())); }));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int mode = data[0] % 4;
  const std::uint32_t digitChoice = (data[0] >> 2) % 4;
  const std::size_t spaces = (data[1] & 64) != 0 ? 4096 - (data[1] % 64) : data[1] % 64;
  const std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::size_t first = rest.find('\n');
  const std::size_t second = first == std::string_view::npos ? first : rest.find('\n', first + 1);
  if (second == std::string_view::npos) return 0;
  const std::string lowText(rest.substr(0, first));
  const std::string highText(rest.substr(first + 1, second - first - 1));
  std::string_view token = rest.substr(second + 1);
  // The token's end: what follows the last byte of the input, if it ends one.
  std::string end;
  if (!token.empty() && (token.back() == ' ' || token.back() == '\n')) {
    end = std::string(1, token.back());
    token.remove_suffix(1);
  }
  if (token.find_first_of(" \n\r") != std::string_view::npos) return 0;
  inputAccount = "  mode " + std::to_string(mode) + ", bounds " + printable(lowText) + " " +
                 printable(highText) + ", token " + printable(token) + ", end " +
                 printable(end) + ", after " + std::to_string(spaces) + " spaces\n";

  const bool decimal = mode >= 2;
  const bool scientific = mode == 3;
  // The bounds must be strict numbers (decimals may carry an exponent) that
  // the reference can expand, lower not above upper.
  const std::optional<Parts> low = strictParts(lowText, decimal, decimal);
  const std::optional<Parts> high = strictParts(highText, decimal, decimal);
  if (!low || !high || low->exponent < -300 || low->exponent > 300 || high->exponent < -300 ||
      high->exponent > 300 || lowText.size() > 200 || highText.size() > 200)
    return 0;
  long long exponentLimit = scientific ? 300 : 0;
  const std::optional<Parts> value = strictParts(token, decimal, scientific);
  const bool expandable =
      !value || (value->exponent >= -exponentLimit && value->exponent <= exponentLimit);
  if (!expandable || token.size() > 5000) return 0;
  const intcheck::PointDigits digits =
      mode == 3 ? intcheck::PointDigits(0, 3, true) : intcheck::PointDigits(digitChoice);
  bool expected = value.has_value();
  if (expected && decimal) {
    const std::size_t count = value->fraction.size();
    expected = count >= digits.least && count <= digits.most;
  }
  if (expected) {
    const Parts* const all[3] = {&*low, &*high, &*value};
    const long long scale = commonScale(all, 3);
    const Exact v = exactAt(*value, scale);
    expected = compareExact(exactAt(*low, scale), v) <= 0 &&
               compareExact(v, exactAt(*high, scale)) <= 0;
  }
  {
    const Parts* const both[2] = {&*low, &*high};
    const long long scale = commonScale(both, 2);
    if (compareExact(exactAt(*low, scale), exactAt(*high, scale)) > 0) return 0;
  }

  // After a token's end, blanks that let the readers' one-pass steps (which
  // need a window of bytes) run as they do inside a large file.
  const std::string content = std::string(spaces, ' ') + std::string(token) + end +
                              (end.empty() ? "" : std::string(64, end[0]));
  Outcome outcome;
  if (mode == 0) {
    std::int64_t lowValue = 0;
    std::int64_t highValue = 0;
    if (std::from_chars(lowText.data(), lowText.data() + lowText.size(), lowValue).ec !=
            std::errc() ||
        std::from_chars(highText.data(), highText.data() + highText.size(), highValue).ec !=
            std::errc())
      return 0;
    outcome = readOnce(content, spaces, [&](intcheck::TokenStream& s) {
      return std::to_string(intcheck::readInteger(s, lowValue, highValue, "v"));
    });
  } else if (mode == 1) {
    outcome = readOnce(content, spaces, [&](intcheck::TokenStream& s) {
      const intcheck::IntegerText read = intcheck::readInteger(s, lowText, highText, "v");
      if (read.length != token.size()) finding("the value's length is not the token's", "");
      return std::string(read.text.view());
    });
  } else {
    outcome = readOnce(content, spaces, [&](intcheck::TokenStream& s) {
      const double read = intcheck::readDecimal(s, lowText, highText, "v", digits);
      return std::to_string(read);
    });
  }
  if (outcome.accepted != expected || (!outcome.accepted && outcome.status != 2))
    finding(outcome.accepted ? "a strict reader accepts what the reference refuses"
                             : "a strict reader refuses what the reference accepts",
            "  reader status " + std::to_string(outcome.status) + "\n");
  if (outcome.accepted && !decimal) {
    const std::string written(token.substr(0, 255));
    if (outcome.value != written)
      finding("a strict reader gives another value",
              "  value: " + printable(outcome.value) + "\n");
  }
  if (outcome.accepted && decimal && !scientific && token.size() < 20) {
    // The double of a short fixed value is the nearest one.
    const double nearest = std::strtod(std::string(token).c_str(), nullptr);
    if (std::to_string(nearest) != outcome.value)
      finding("a strict reader gives another double", "  value: " + outcome.value + "\n");
  }
  return 0;
}
