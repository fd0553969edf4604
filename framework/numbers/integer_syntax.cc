// SPDX-License-Identifier: MIT
#include "framework/numbers/integer_syntax.h"

namespace intcheck {

namespace {

// The value of a hexadecimal digit of either case, or -1.
int hexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The two's-complement value of a 32-bit pattern, negated modulo 2^32 first
// when `negative`.
std::int32_t signedValue(std::uint32_t pattern, bool negative) {
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

}  // namespace

std::optional<std::int32_t> parseLongint(std::string_view token) {
  std::string_view digits = token;
  bool negative = false;
  if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
    negative = digits.front() == '-';
    digits.remove_prefix(1);
  }

  if (!digits.empty() && digits.front() == '$') {
    digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t pattern = 0;
    for (char c : digits) {
      const int value = hexDigitValue(c);
      // A digit is refused once the top four bits are in use: shifting it in
      // would push them out.
      if (value < 0 || (pattern >> 28) != 0) return std::nullopt;
      pattern = pattern << 4 | static_cast<std::uint32_t>(value);
    }
    return signedValue(pattern, negative);
  }

  if (digits.empty()) return std::nullopt;
  // The magnitude never passes the limit, so it cannot overflow: each digit
  // is checked to fit before it is taken in.
  const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
  std::uint32_t magnitude = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint32_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  return signedValue(magnitude, negative);
}

}  // namespace intcheck
